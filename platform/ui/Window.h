#pragma once

#include <memory>

#include "platform/ui/TouchTracker.h"
#include "platform/ui/View.h"

namespace ui {

struct PointerEvent;

// The root of a view tree, the size of the screen. It collects the area that
// needs redrawing for the compositor, lays the tree out before each frame and
// delivers touches to the views they began in.
class Window : public View {
public:
    static std::shared_ptr<Window> create(const gfx::Rect& frame);
    explicit Window(const gfx::Rect& frame);
    ~Window() override;

    // The view that fills the window; replaces the previous one.
    const std::shared_ptr<View>& rootView() const { return rootView_; }
    void setRootView(std::shared_ptr<View> view);

    // Delivers each touch of the event to the view it began in.
    virtual void sendEvent(const Event& event);
    // Mouse input from a host, turned into touches and delivered.
    void handlePointerEvent(const PointerEvent& pointer);
    TouchTracker& touchTracker() { return touchTracker_; }

    // What the compositor needs: the area to redraw (window coordinates) and
    // whether some view waits for layout.
    void addDirtyRect(const gfx::Rect& rect);
    gfx::Rect dirtyRect() const { return dirtyRect_; }
    gfx::Rect takeDirtyRect();
    bool layoutPending() const { return layoutPending_; }
    bool needsRender() const { return layoutPending_ || !dirtyRect_.isEmpty(); }
    // Lays out every view that asked; layout that asks for more layout repeats, a bounded number of times.
    void layoutTree();

    void layoutSubviews() override;

protected:
    Window* asWindow() override { return this; }
    void subtreeNeedsLayout() override;

private:
    std::shared_ptr<View> rootView_;
    TouchTracker touchTracker_;
    gfx::Rect dirtyRect_;
    bool layoutPending_ = true;
};

} // namespace ui
