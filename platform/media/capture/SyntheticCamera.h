#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "platform/base/ClockCondition.h"
#include "platform/base/TimePoint.h"
#include "platform/gfx/Bitmap.h"

namespace media {

// A camera without hardware: portrait frames of a moving pattern with a
// skin-coloured face-like oval, one pattern per camera position, and a white
// frame at each whole second of the pattern clock. Frames come on the
// camera's own thread, paced by the base clock (a virtual clock steps them).
class SyntheticCamera {
public:
    enum class Position { Back = 1, Front = 2 };
    using FrameHandler = std::function<void(std::shared_ptr<gfx::Bitmap> frame)>;

    SyntheticCamera(int width = 480, int height = 640, int frameRate = 24);
    ~SyntheticCamera();
    SyntheticCamera(const SyntheticCamera&) = delete;
    SyntheticCamera& operator=(const SyntheticCamera&) = delete;

    // Set before start.
    void setFrameHandler(FrameHandler handler);
    void setFrameRate(int frameRate);
    void setPosition(Position position) { position_ = position; }
    Position position() const { return position_; }

    void start();
    // Returns once the camera's thread has ended (never call it from a handler).
    void stop();
    // Paused: time goes on, no frames come.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isRunning() const { return running_; }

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
