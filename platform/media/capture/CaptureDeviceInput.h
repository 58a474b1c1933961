#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Result.h"

struct AVCodecContext;
struct AVFormatContext;

namespace media {

// Where a device name points: an FFmpeg input device and its address.
// "v4l2:/dev/video0", "alsa:default", "pulse:default", "lavfi:<graph>", or a
// bare "/dev/videoN" (V4L2).
struct CaptureDeviceAddress {
    std::string format;
    std::string url;
};
base::Result<CaptureDeviceAddress> parseCaptureDeviceName(const std::string& name);

// An opened device: its demuxer and the decoder of its one stream of the
// wanted kind. Reads can be broken off from another thread.
class CaptureDeviceInput {
    struct Key {};

public:
    enum class Kind { Video, Audio };
    // Device options are FFmpeg's, e.g. {"framerate", "24"}.
    static base::Result<std::unique_ptr<CaptureDeviceInput>> open(
        const std::string& name, Kind kind, const std::vector<std::pair<std::string, std::string>>& options = {});
    ~CaptureDeviceInput();
    CaptureDeviceInput(const CaptureDeviceInput&) = delete;
    CaptureDeviceInput& operator=(const CaptureDeviceInput&) = delete;

    AVFormatContext* format() const { return format_; }
    AVCodecContext* decoder() const { return decoder_; }
    int streamIndex() const { return streamIndex_; }
    // Makes a blocked or later read return at once (any thread).
    void interrupt() { interrupted_ = true; }
    bool isInterrupted() const { return interrupted_; }

    explicit CaptureDeviceInput(Key) {}

private:
    static int interruptCallback(void* opaque);

    AVFormatContext* format_ = nullptr;
    AVCodecContext* decoder_ = nullptr;
    int streamIndex_ = -1;
    std::atomic<bool> interrupted_{false};
};

}  // namespace media
