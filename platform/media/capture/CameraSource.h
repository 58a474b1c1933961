#pragma once

#include <functional>
#include <memory>

#include "platform/gfx/Bitmap.h"

namespace media {

// Where frames of the anchor's picture come from: the synthetic pattern or a
// real device. Frames arrive on the source's own thread.
class CameraSource {
public:
    enum class Position { Back = 1, Front = 2 };
    using FrameHandler = std::function<void(std::shared_ptr<gfx::Bitmap> frame)>;

    virtual ~CameraSource() = default;

    // Set before start.
    virtual void setFrameHandler(FrameHandler handler) = 0;
    virtual void setFrameRate(int frameRate) = 0;
    virtual void setPosition(Position position) = 0;
    virtual Position position() const = 0;

    virtual void start() = 0;
    // Returns once the source's thread has ended (never call it from a handler).
    virtual void stop() = 0;
    // Paused: time goes on, no frames come.
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual bool isRunning() const = 0;
};

}  // namespace media
