#include "app/Broadcast/FlvPackage.h"

#include <cstring>

#include <spdlog/spdlog.h>

#include "app/Broadcast/FlvAmfValue.h"
#include "app/Broadcast/FlvByteOrder.h"

namespace {

constexpr std::uint8_t kFlvFileHeader[13] = {'F', 'L', 'V', 0x01, 0x05, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00};
constexpr std::size_t kFlvVideoTagOverhead = 24;  // header 11, 5 bytes of AVC packet, NAL length 4, size 4
constexpr std::size_t kFlvAudioTagOverhead = 17;  // header 11, 2 bytes of AAC packet, size 4

struct FlvAmfCursor {
    std::uint8_t* destination;
    std::size_t capacity;
    std::size_t offset;
};

std::size_t flvAmfAppend(const std::uint8_t* bytes, std::size_t length, void* userData) {
    auto& cursor = *static_cast<FlvAmfCursor*>(userData);
    if (length > cursor.capacity - cursor.offset) return 0;
    std::memcpy(cursor.destination + cursor.offset, bytes, length);
    cursor.offset += length;
    return length;
}

// The picture size as the whole number onMetaData carries; 0 for what no
// 32-bit size can be.
double flvWholeDimension(double value) {
    if (!(value >= 0) || value > 2147483647.0) return 0;
    return static_cast<double>(static_cast<std::int64_t>(value));
}

} // namespace

FlvPackage::FlvPackage() : scratch_(kMaxPacketSize) {}

bool FlvPackage::initVideoInfo(const std::uint8_t* sps, std::int32_t spslen, const std::uint8_t* pps,
                               std::int32_t ppslen) {
    if (spslen < 0 || ppslen < 0 || spslen > kMaxSpsLength || ppslen > kMaxPpsLength || (spslen && !sps) ||
        (ppslen && !pps)) {
        spdlog::warn("FLV writer: refused video parameters (SPS {} bytes, PPS {} bytes)", spslen, ppslen);
        return false;
    }
    std::lock_guard guard(lock_);
    if (spslen) std::memcpy(sps_, sps, static_cast<std::size_t>(spslen));
    if (ppslen) std::memcpy(pps_, pps, static_cast<std::size_t>(ppslen));
    spslen_ = spslen;
    ppslen_ = ppslen;
    initedVideoInfo_.store(true, std::memory_order_release);
    return true;
}

bool FlvPackage::initAudioInfo(const std::uint8_t* audioConfig, std::int32_t configLength) {
    if (configLength < 0 || configLength > kMaxAudioConfigLength || (configLength && !audioConfig)) {
        spdlog::warn("FLV writer: refused an AudioSpecificConfig of {} bytes", configLength);
        return false;
    }
    std::lock_guard guard(lock_);
    if (configLength) std::memcpy(audioConfig_, audioConfig, static_cast<std::size_t>(configLength));
    audioConfigLength_ = configLength;
    initedAudioInfo_.store(true, std::memory_order_release);
    return true;
}

void FlvPackage::reset() {
    std::lock_guard guard(lock_);
    writenHeadInfo_ = false;
    initedVideoInfo_.store(false, std::memory_order_release);
    initedAudioInfo_.store(false, std::memory_order_release);
}

gfx::Size FlvPackage::videoSize() const {
    std::lock_guard guard(lock_);
    return videoSize_;
}

void FlvPackage::setVideoSize(gfx::Size size) {
    std::lock_guard guard(lock_);
    videoSize_ = size;
}

template <class WriteTag>
void FlvPackage::writePacket(std::int32_t len, CompletionBlock completionBlock, WriteTag writeTag) {
    if (len < 0 || len > kMaxFrameLength) return;
    std::lock_guard guard(lock_);
    if (!isInitedVideoInfo() || !isInitedAudioInfo()) {
        completionBlock(nullptr, 0);
        return;
    }
    std::uint8_t* buffer = scratch_.data();
    std::size_t length = 0;
    if (!writenHeadInfo_) {
        writenHeadInfo_ = true;
        length = writeHeaderBlock(buffer);
    }
    length += writeTag(buffer + length);
    completionBlock(buffer, length);
}

void FlvPackage::writeH264Packet(bool isKeyFrame, const std::uint8_t* data, std::int32_t len,
                                 std::uint64_t timestamp, CompletionBlock completionBlock) {
    if (len > 0 && !data) return;
    writePacket(len, completionBlock, [&](std::uint8_t* tag) {
        const auto size = static_cast<std::uint32_t>(len);
        std::size_t at = FlvWriteTagHeader(tag, kFlvTagVideo, size + 9, static_cast<std::uint32_t>(timestamp));
        tag[at++] = isKeyFrame ? 0x17 : 0x27;
        tag[at++] = 0x01;  // AVCPacketType 1: NAL units
        tag[at++] = 0x00;  // composition time 0
        tag[at++] = 0x00;
        tag[at++] = 0x00;
        FlvPutBE32(tag + at, size);
        at += 4;
        if (size) std::memcpy(tag + at, data, size);
        at += size;
        FlvPutBE32(tag + at, size + 20);
        return at + 4;
    });
    static_assert(kFlvVideoTagOverhead == 24);
}

void FlvPackage::writeAACPacket(const std::uint8_t* data, std::int32_t len, std::uint64_t timestamp,
                                CompletionBlock completionBlock) {
    if (len > 0 && !data) return;
    writePacket(len, completionBlock, [&](std::uint8_t* tag) {
        const auto size = static_cast<std::uint32_t>(len);
        std::size_t at = FlvWriteTagHeader(tag, kFlvTagAudio, size + 2, static_cast<std::uint32_t>(timestamp));
        tag[at++] = 0xAF;  // AAC, 44 kHz, 16-bit, stereo: FLV's fixed form for AAC
        tag[at++] = 0x01;  // raw AAC frame
        if (size) std::memcpy(tag + at, data, size);
        at += size;
        FlvPutBE32(tag + at, size + 13);
        return at + 4;
    });
    static_assert(kFlvAudioTagOverhead == 17);
}

std::size_t FlvPackage::writeHeaderBlock(std::uint8_t* destination) {
    std::size_t at = 0;
    std::memcpy(destination, kFlvFileHeader, sizeof kFlvFileHeader);
    at += sizeof kFlvFileHeader;
    at += writeMetaDataTag(destination + at);

    // AAC sequence header.
    const auto audioConfigLen = static_cast<std::uint32_t>(audioConfigLength_);
    at += FlvWriteTagHeader(destination + at, kFlvTagAudio, audioConfigLen + 2, 0);
    destination[at++] = 0xAF;
    destination[at++] = 0x00;
    if (audioConfigLen) std::memcpy(destination + at, audioConfig_, audioConfigLen);
    at += audioConfigLen;
    FlvPutBE32(destination + at, audioConfigLen + 13);
    at += 4;

    // AVC sequence header with its decoder configuration record.
    const auto spsLen = static_cast<std::uint32_t>(spslen_);
    const auto ppsLen = static_cast<std::uint32_t>(ppslen_);
    at += FlvWriteTagHeader(destination + at, kFlvTagVideo, spsLen + ppsLen + 16, 0);
    const std::uint8_t avcHead[5] = {0x17, 0x00, 0x00, 0x00, 0x00};
    std::memcpy(destination + at, avcHead, sizeof avcHead);
    at += sizeof avcHead;
    destination[at++] = 0x01;  // configurationVersion
    destination[at++] = spsLen > 1 ? sps_[1] : 0;
    destination[at++] = spsLen > 2 ? sps_[2] : 0;
    destination[at++] = spsLen > 3 ? sps_[3] : 0;
    destination[at++] = 0xFF;  // lengthSizeMinusOne 3
    destination[at++] = 0xE1;  // one SPS
    FlvPutBE16(destination + at, static_cast<std::uint16_t>(spsLen));
    at += 2;
    if (spsLen) std::memcpy(destination + at, sps_, spsLen);
    at += spsLen;
    destination[at++] = 0x01;  // one PPS
    FlvPutBE16(destination + at, static_cast<std::uint16_t>(ppsLen));
    at += 2;
    if (ppsLen) std::memcpy(destination + at, pps_, ppsLen);
    at += ppsLen;
    FlvPutBE32(destination + at, spsLen + ppsLen + 27);
    return at + 4;
}

std::size_t FlvPackage::writeMetaDataTag(std::uint8_t* destination) {
    // Built as an AMF0 tree once per header block; frame tags allocate nothing.
    auto name = FlvAmfString("onMetaData");
    auto metaData = FlvAmfEcmaArray();
    FlvAmfAddProperty(*metaData, "width", FlvAmfNumber(flvWholeDimension(videoSize_.width)));
    FlvAmfAddProperty(*metaData, "height", FlvAmfNumber(flvWholeDimension(videoSize_.height)));
    FlvAmfAddProperty(*metaData, "videocodecid", FlvAmfNumber(7));
    FlvAmfAddProperty(*metaData, "stereo", FlvAmfBoolean(true));
    FlvAmfAddProperty(*metaData, "audiocodecid", FlvAmfNumber(10));

    const std::size_t dataSize = FlvAmfValueSize(*name) + FlvAmfValueSize(*metaData);
    std::size_t at = FlvWriteTagHeader(destination, kFlvTagScript, static_cast<std::uint32_t>(dataSize), 0);
    FlvAmfCursor cursor{destination + at, dataSize, 0};
    FlvAmfWriteValue(*name, flvAmfAppend, &cursor);
    FlvAmfWriteValue(*metaData, flvAmfAppend, &cursor);
    at += cursor.offset;
    FlvPutBE32(destination + at, static_cast<std::uint32_t>(at));
    return at + 4;
}
