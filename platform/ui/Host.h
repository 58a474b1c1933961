#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/gfx/Rect.h"
#include "platform/ui/PointerRouter.h"

namespace base {
class DisplayLink;
}
namespace gfx {
class Bitmap;
}

namespace ui {

class Compositor;
struct PointerEvent;
class Window;

// Puts a window on a screen: owns the compositor and, once started, renders a
// frame on every display-link tick that finds something changed, handing it
// to present(). Lives on the main thread.
class Host : public std::enable_shared_from_this<Host> {
public:
    using FrameCallback = std::function<void(const gfx::Bitmap&)>;

    // Continuous change (an endless animation) still settles after this many frames.
    static constexpr std::uint64_t kMaxFramesBeforeSettled = 120;

    virtual ~Host();

    // Shows `window` at the screen's scale.
    virtual void setWindow(std::shared_ptr<Window> window);
    const std::shared_ptr<Window>& window() const { return window_; }
    Compositor* compositor() const { return compositor_.get(); }

    // Pointer input in screen points, for the window it reaches (see PointerRouter).
    void handlePointerEvent(const PointerEvent& pointer);
    // The host lost the pointer: every touch in progress is cancelled.
    void cancelPointers();

    // Renders if something changed and presents it; true when a frame was made.
    bool renderFrame();

    // Calls `callback` once with the first frame after which a tick finds
    // nothing left to draw: what a screenshot of the started app should show.
    void onSettled(FrameCallback callback);

    // Calls `callback` once, after the next frame any host presents (what a
    // view changed before it is then on the screen). Main thread only.
    static void afterNextPresent(std::function<void()> callback);

    // Drives renderFrame() from a display link on the main run loop.
    void start();
    void stop();
    bool isStarted() const;

protected:
    Host();
    // Shows a rendered frame; `damage` is the part of the bitmap that changed (pixels).
    virtual void present(const gfx::Bitmap& frame, const gfx::Rect& damage) = 0;

private:
    void tick();

    std::shared_ptr<Window> window_;
    std::unique_ptr<Compositor> compositor_;
    std::shared_ptr<base::DisplayLink> displayLink_;
    FrameCallback settledCallback_;
    PointerRouter pointerRouter_;
};

} // namespace ui
