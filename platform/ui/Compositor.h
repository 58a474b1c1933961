#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"

namespace gfx {
class Context;
}

namespace ui {

class View;
class Window;

// Draws the screen's windows (its own window and every window made visible, by
// level) into a bitmap at the screen scale. It keeps the bitmap between frames
// and repaints only the areas the windows collected as changed, so a frame
// with no change costs nothing; each view's drawing and shadow are cached.
class Compositor {
public:
    Compositor(std::shared_ptr<Window> window, double scale);

    // Lays the trees out and repaints what changed; true when it drew.
    bool renderIfNeeded();
    bool needsRender() const;

    const gfx::Bitmap& bitmap() const { return bitmap_; }
    double scale() const { return scale_; }
    // The pixels the last render changed (the box around every area).
    gfx::Rect lastDamage() const { return lastDamage_; }
    std::uint64_t framesRendered() const { return frames_; }

    // What shows where no view draws.
    static constexpr gfx::Color kBackdrop = gfx::Color::blackColor();

    // Makes a canvas for a window of `points` at `scale` on a shared thread and writes
    // to every page of it, for the first compositor that needs one of that size
    // (at launch, while the screens are built): a fresh canvas's first writes
    // fault its pages in one by one, which made the first frame the slowest.
    // A canvas still in the making is not waited for; the first compositor
    // that makes a canvas releases the prepared one either way.
    static void prepareCanvas(gfx::Size points, double scale);
    // The pixels of the prepared canvas waiting to be taken; null when none waits.
    static const std::uint8_t* preparedCanvasPixels();

private:
    std::vector<std::shared_ptr<Window>> windows() const;

    std::shared_ptr<Window> window_;
    double scale_;
    gfx::Bitmap bitmap_;
    gfx::Rect lastDamage_;
    std::uint64_t frames_ = 0;
    std::vector<std::weak_ptr<Window>> lastWindows_;
};

} // namespace ui
