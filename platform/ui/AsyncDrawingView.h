#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace gfx {
class Context;
}

namespace ui {

// A view whose picture is drawn on a background queue and handed back to the
// main thread as its contents image, so that heavy drawing (text, images)
// never holds up a frame. setNeedsDisplay() asks for a new picture: on the
// next run-loop pass the view takes a snapshot of what to draw
// (drawingForDisplay(), on the main thread) and draws it on a global queue.
// A picture that has gone stale on the way (a newer one was asked for, or the
// view was freed) is dropped. Drawing can also be made synchronous. The
// picture replaces draw(), which such a view does not use.
class AsyncDrawingView : public View {
public:
    // Paints into `context` in bounds coordinates. Runs on a background thread:
    // it must hold, by value, everything it needs, and never the view.
    using Drawing = std::function<void(gfx::Context& context, const gfx::Rect& bounds)>;
    // Runs on the main thread each time a picture comes back: shown or dropped as stale.
    using DisplayCompletion = std::function<void(bool shown)>;

    explicit AsyncDrawingView(const gfx::Rect& frame = {});
    ~AsyncDrawingView() override;

    // False: the picture is drawn on the main thread when the display comes.
    bool drawsAsynchronously() const { return asynchronous_; }
    void setDrawsAsynchronously(bool asynchronous) { asynchronous_ = asynchronous; }
    void setDisplayCompletion(DisplayCompletion completion) { completion_ = std::move(completion); }

    // Starts the display asked for now rather than on the next pass.
    void displayIfNeeded();
    // Whether a picture is asked for and not yet shown.
    bool isDisplayPending() const { return pendingGeneration_ != shownGeneration_; }

protected:
    // The snapshot to draw from, taken on the main thread; empty shows no picture.
    virtual Drawing drawingForDisplay() { return {}; }

    void displayRequested() override;
    void didMoveToWindow() override;

private:
    void scheduleDisplay();
    void display();
    void show(std::shared_ptr<gfx::Image> image, std::uint64_t generation);

    bool asynchronous_ = true;
    bool scheduled_ = false;
    bool started_ = false;  // the pending generation went to be drawn
    DisplayCompletion completion_;
    std::uint64_t pendingGeneration_ = 1;  // a new view needs its first picture
    std::uint64_t shownGeneration_ = 0;
};

} // namespace ui
