#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The platform's FLV-over-TCP upload messages. Every message starts with
// 0xFF 0x01, a 16-bit type and the 32-bit length of the whole message;
// numbers are big-endian.
inline constexpr std::uint16_t kFlvUploadHandshakeType = 0x015E;
inline constexpr std::uint16_t kFlvUploadReplyType = 0x015F;
inline constexpr std::uint16_t kFlvUploadDataType = 0x0160;
inline constexpr std::size_t kFlvUploadHandshakeSize = 57;
inline constexpr std::size_t kFlvUploadReplySize = 14;
inline constexpr std::size_t kFlvUploadDataHeaderSize = 17;
inline constexpr std::size_t kFlvUploadTokenFieldSize = 33;

// The 57-byte handshake. The token must fit its 33-byte field (checked at
// the lookup); a longer one is cut rather than written past it.
std::array<std::uint8_t, kFlvUploadHandshakeSize> FlvUploadHandshake(std::uint32_t streamId, std::uint64_t userId,
                                                                      std::string_view token);
// The 17-byte header of a data message carrying `payloadLength` bytes.
std::size_t FlvUploadWriteDataHeader(std::uint8_t* destination, std::uint32_t streamId, std::uint32_t payloadLength);

// A decimal stream id below 2^32 as the lookup must give it.
std::optional<std::uint32_t> FlvUploadStreamId(std::string_view text);
// The user id of the handshake: a decimal 64-bit number (0 when it is none).
std::uint64_t FlvUploadUserId(std::string_view text);

// Collects the handshake reply from whatever reads bring: judged as soon as
// 14 bytes are there (later bytes are ignored); a flood of 1024 bytes or more
// before that is a bad reply.
class FlvUploadReplyReader {
public:
    enum class Outcome { NeedMore, Accepted, Refused, Garbage };

    explicit FlvUploadReplyReader(std::uint32_t expectedStreamId = 0) : expected_(expectedStreamId) {}

    // Empties the buffer for a new connection.
    void reset(std::uint32_t expectedStreamId);
    Outcome add(const std::uint8_t* bytes, std::size_t length);
    Outcome outcome() const { return outcome_; }

private:
    std::uint32_t expected_;
    std::array<std::uint8_t, kFlvUploadReplySize> reply_{};
    std::size_t fill_ = 0;
    Outcome outcome_ = Outcome::NeedMore;
};
