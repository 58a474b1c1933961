#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "platform/base/ClockCondition.h"
#include "platform/base/TimePoint.h"
#include "platform/gfx/Bitmap.h"
#include "platform/media/capture/CameraSource.h"

namespace media {

// A camera without hardware: portrait frames of a moving pattern with a
// skin-coloured face-like oval, one pattern per camera position, and a white
// frame at each whole second of the pattern clock. Frames come on the
// camera's own thread, paced by the base clock (a virtual clock steps them).
class SyntheticCamera : public CameraSource {
public:

    SyntheticCamera(int width = 480, int height = 640, int frameRate = 24);
    ~SyntheticCamera() override;
    SyntheticCamera(const SyntheticCamera&) = delete;
    SyntheticCamera& operator=(const SyntheticCamera&) = delete;

    // Set before start.
    void setFrameHandler(FrameHandler handler) override;
    void setFrameRate(int frameRate) override;
    void setPosition(Position position) override { position_ = position; }
    Position position() const override { return position_; }

    void start() override;
    void stop() override;
    void pause() override { paused_ = true; }
    void resume() override { paused_ = false; }
    bool isRunning() const override { return running_; }

    // The picture at a moment of the pattern clock.
    static gfx::Bitmap drawFrame(Position position, base::Duration patternTime, int width, int height);

private:
    void run(base::TimePoint start);

    const int width_, height_;
    std::atomic<int> frameRate_;
    std::atomic<Position> position_{Position::Front};
    std::atomic<bool> running_{false};
    std::atomic<bool> paused_{false};
    bool stopping_ = false;  // under wake_'s lock
    FrameHandler handler_;
    base::ClockCondition wake_;
    std::thread thread_;
};

}  // namespace media
