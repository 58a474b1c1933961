#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/Size.h"
#include "platform/ui/View.h"

namespace gfx {
class Bitmap;
}

namespace ui {

// Shows the latest frame of a video source (a player, a camera preview) as its
// contents, fitted by the content mode (aspect fit unless set otherwise). Each
// frame is wrapped once as an image; the compositor draws it. Main thread only.
class Window;

class FrameView : public View {
public:
    static std::shared_ptr<FrameView> create(const gfx::Rect& frame = {});
    explicit FrameView(const gfx::Rect& frame = {});

    // Shows `bitmap` from now on; nullptr clears the view.
    void showFrame(std::shared_ptr<const gfx::Bitmap> bitmap);
    const std::shared_ptr<const gfx::Bitmap>& currentFrame() const { return current_; }
    // The pixel size of the frame shown; empty before the first.
    gfx::Size frameSize() const;
    // Frames shown since the view was made.
    long framesShown() const { return framesShown_; }

    // Calls `handler` once, after a host has presented the first frame that
    // composites a picture given from now on (not the preparation of a
    // player: the moment the picture is on the screen). A new handler
    // replaces one still waiting.
    void setFirstFrameCompositedHandler(std::function<void()> handler);
    // Told by the host after it presented a frame of `windows`.
    static void framePresented(const std::vector<std::shared_ptr<Window>>& windows);
    static bool picturesAwaitPresent();

private:
    std::shared_ptr<const gfx::Bitmap> current_;
    long framesShown_ = 0;
    std::function<void()> firstFrameComposited_;
    bool pictureWaits_ = false;  // a picture came after the handler was set
};

} // namespace ui
