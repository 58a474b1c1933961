#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/base/FunctionRef.h"
#include "platform/gfx/Size.h"

// Turns encoded frames into FLV bytes. It keeps the codec parameters of the
// current connection and, in front of the first packet after a reset, writes
// the header block (file header, onMetaData, AAC and AVC sequence headers);
// then one tag per frame. Each packet is assembled in one scratch buffer and
// handed to the completion before the write returns.
class FlvPackage {
public:
    // (packet bytes, length); the bytes are valid only during the call.
    using CompletionBlock = base::FunctionRef<void(const std::uint8_t*, std::size_t)>;

    static constexpr std::int32_t kMaxFrameLength = 204800;
    static constexpr std::int32_t kMaxSpsLength = 1024;
    static constexpr std::int32_t kMaxPpsLength = 1024;
    static constexpr std::int32_t kMaxAudioConfigLength = 256;
    static constexpr std::size_t kMetaDataTagSize = 125;
    // The largest packet: a header block with the largest parameter sets and
    // a video tag of the largest frame.
    static constexpr std::size_t kMaxHeaderBlockSize =
        13 + kMetaDataTagSize + (17 + kMaxAudioConfigLength) + (31 + kMaxSpsLength + kMaxPpsLength);
    static constexpr std::size_t kMaxPacketSize = kMaxHeaderBlockSize + kMaxFrameLength + 24;

    FlvPackage();
    FlvPackage(const FlvPackage&) = delete;
    FlvPackage& operator=(const FlvPackage&) = delete;

    // Refused (false, logged, nothing changed) when a parameter set is
    // longer than its buffer or a length is negative.
    bool initVideoInfo(const std::uint8_t* sps, std::int32_t spslen, const std::uint8_t* pps, std::int32_t ppslen);
    bool initAudioInfo(const std::uint8_t* audioConfig, std::int32_t configLength);
    bool isInitedVideoInfo() const { return initedVideoInfo_.load(std::memory_order_acquire); }
    bool isInitedAudioInfo() const { return initedAudioInfo_.load(std::memory_order_acquire); }

    // A frame longer than kMaxFrameLength (or of negative length) is dropped
    // without a completion. Before both parameter sets are given the
    // completion gets (nullptr, 0).
    void writeH264Packet(bool isKeyFrame, const std::uint8_t* data, std::int32_t len, std::uint64_t timestamp,
                         CompletionBlock completionBlock);
    void writeAACPacket(const std::uint8_t* data, std::int32_t len, std::uint64_t timestamp,
                        CompletionBlock completionBlock);

    // Forgets the parameters; the next packet starts with a header block again.
    void reset();

    gfx::Size videoSize() const;
    void setVideoSize(gfx::Size size);

private:
    // Writes the header block at `destination`; answers its length.
    std::size_t writeHeaderBlock(std::uint8_t* destination);
    std::size_t writeMetaDataTag(std::uint8_t* destination);
    // Common steps of a write: parameters present, header block once,
    // then the tag that `writeTag` puts at the given place.
    template <class WriteTag>
    void writePacket(std::int32_t len, CompletionBlock completionBlock, WriteTag writeTag);

    mutable std::recursive_mutex lock_;
    bool writenHeadInfo_ = false;
    std::atomic<bool> initedVideoInfo_{false};
    std::atomic<bool> initedAudioInfo_{false};
    std::uint8_t sps_[kMaxSpsLength] = {};
    std::uint8_t pps_[kMaxPpsLength] = {};
    std::uint8_t audioConfig_[kMaxAudioConfigLength] = {};
    std::int32_t spslen_ = 0;
    std::int32_t ppslen_ = 0;
    std::int32_t audioConfigLength_ = 0;
    gfx::Size videoSize_;
    std::vector<std::uint8_t> scratch_;
};
