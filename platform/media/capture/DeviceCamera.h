#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Result.h"
#include "platform/media/capture/CameraSource.h"

struct AVFrame;
struct SwsContext;

namespace media {

class CaptureDeviceInput;

// A real camera (V4L2, or any FFmpeg input device such as lavfi) whose
// frames are cropped to the wanted aspect and scaled to the wanted size.
// The device paces the frames; pausing drops them.
class DeviceCamera : public CameraSource {
    struct Key {};

public:
    // Opens the device at once, so a missing one is known before start.
    static base::Result<std::shared_ptr<DeviceCamera>> open(const std::string& name, int width, int height,
                                                            int frameRate);
    DeviceCamera(Key, std::string name, int width, int height, int frameRate);
    ~DeviceCamera() override;

    void setFrameHandler(FrameHandler handler) override { handler_ = std::move(handler); }
    // Asked of the device when it is next opened.
    void setFrameRate(int frameRate) override { frameRate_ = frameRate; }
    // One device looks one way: the position is only remembered.
    void setPosition(Position position) override { position_ = position; }
    Position position() const override { return position_; }

    void start() override;
    void stop() override;
    void pause() override { paused_ = true; }
    void resume() override { paused_ = false; }
    bool isRunning() const override { return running_; }

private:
    base::Result<void> openInput();
    void run();
    void deliver(const AVFrame& frame);

    const std::string name_;
    const int width_, height_;
    std::atomic<int> frameRate_;
    std::atomic<Position> position_{Position::Front};
    std::atomic<bool> running_{false};
    std::atomic<bool> paused_{false};
    FrameHandler handler_;
    std::unique_ptr<CaptureDeviceInput> input_;
    SwsContext* scaler_ = nullptr;  // camera thread only
    std::vector<std::uint8_t> staging_;  // camera thread only
    std::thread thread_;
};

}  // namespace media
