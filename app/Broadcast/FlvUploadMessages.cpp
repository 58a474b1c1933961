#include "app/Broadcast/FlvUploadMessages.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "app/Broadcast/FlvByteOrder.h"

namespace {

constexpr std::size_t kFlvUploadReplyFlood = 1024;

void flvUploadWriteCommonHead(std::uint8_t* destination, std::uint16_t type, std::uint32_t length) {
    destination[0] = 0xFF;
    destination[1] = 0x01;
    FlvPutBE16(destination + 2, type);
    FlvPutBE32(destination + 4, length);
}

} // namespace

std::array<std::uint8_t, kFlvUploadHandshakeSize> FlvUploadHandshake(std::uint32_t streamId, std::uint64_t userId,
                                                                      std::string_view token) {
    std::array<std::uint8_t, kFlvUploadHandshakeSize> message{};
    flvUploadWriteCommonHead(message.data(), kFlvUploadHandshakeType, kFlvUploadHandshakeSize);
    FlvPutBE32(message.data() + 8, 1);
    FlvPutBE32(message.data() + 12, streamId);
    FlvPutBE64(message.data() + 16, userId);
    std::memcpy(message.data() + 24, token.data(), std::min(token.size(), kFlvUploadTokenFieldSize));
    return message;
}

std::size_t FlvUploadWriteDataHeader(std::uint8_t* destination, std::uint32_t streamId, std::uint32_t payloadLength) {
    flvUploadWriteCommonHead(destination, kFlvUploadDataType,
                             payloadLength + static_cast<std::uint32_t>(kFlvUploadDataHeaderSize));
    FlvPutBE32(destination + 8, streamId);
    FlvPutBE32(destination + 12, payloadLength);
    destination[16] = 0;
    return kFlvUploadDataHeaderSize;
}

std::optional<std::uint32_t> FlvUploadStreamId(std::string_view text) {
    std::uint64_t value = 0;
    if (text.empty() || text.size() > 10) return std::nullopt;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::uint64_t FlvUploadUserId(std::string_view text) {
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

void FlvUploadReplyReader::reset(std::uint32_t expectedStreamId) {
    expected_ = expectedStreamId;
    reply_.fill(0);
    fill_ = 0;
    outcome_ = Outcome::NeedMore;
}

FlvUploadReplyReader::Outcome FlvUploadReplyReader::add(const std::uint8_t* bytes, std::size_t length) {
    if (outcome_ != Outcome::NeedMore) return outcome_;
    if (fill_ + length >= kFlvUploadReplyFlood) return outcome_ = Outcome::Garbage;
    const std::size_t taken = std::min(length, kFlvUploadReplySize - fill_);
    if (taken) std::memcpy(reply_.data() + fill_, bytes, taken);
    fill_ += taken;
    if (fill_ < kFlvUploadReplySize) return outcome_;
    const bool accepted = FlvReadBE16(reply_.data() + 2) == kFlvUploadReplyType &&
                          FlvReadBE32(reply_.data() + 8) == expected_ && FlvReadBE16(reply_.data() + 12) == 0;
    return outcome_ = accepted ? Outcome::Accepted : Outcome::Refused;
}
