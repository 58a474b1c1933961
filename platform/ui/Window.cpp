#include "platform/ui/Window.h"

#include <spdlog/spdlog.h>

#include "platform/ui/Event.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Touch.h"

namespace ui {

std::shared_ptr<Window> Window::create(const gfx::Rect& frame) { return std::make_shared<Window>(frame); }

Window::Window(const gfx::Rect& frame) : View(frame) { dirtyRect_ = bounds(); }

Window::~Window() = default;

void Window::setRootView(std::shared_ptr<View> view) {
    if (view == rootView_) return;
    if (rootView_) rootView_->removeFromSuperview();
    rootView_ = std::move(view);
    if (!rootView_) return;
    rootView_->setFrame(bounds());
    insertSubview(rootView_, 0);
    setNeedsLayout();
}

void Window::layoutSubviews() {
    if (rootView_) rootView_->setFrame(bounds());
}

void Window::sendEvent(const Event& event) {
    for (const auto& touch : event.allTouches()) {
        auto view = touch->view();
        if (!view) continue;
        TouchSet touches{touch};
        switch (touch->phase()) {
        case TouchPhase::Began: view->touchesBegan(touches, event); break;
        case TouchPhase::Moved: view->touchesMoved(touches, event); break;
        case TouchPhase::Ended: view->touchesEnded(touches, event); break;
        case TouchPhase::Cancelled: view->touchesCancelled(touches, event); break;
        case TouchPhase::Stationary: break;
        }
    }
}

void Window::handlePointerEvent(const PointerEvent& pointer) {
    // A touch that ends here still reaches its view, even one taken out of the tree meanwhile.
    auto activeView = touchTracker_.activeView();
    for (const Event& event : touchTracker_.track(pointer, *this)) sendEvent(event);
}

void Window::addDirtyRect(const gfx::Rect& rect) { dirtyRect_ = dirtyRect_.unionWith(rect); }

gfx::Rect Window::takeDirtyRect() { return std::exchange(dirtyRect_, gfx::Rect::zero()); }

void Window::subtreeNeedsLayout() { layoutPending_ = true; }

void Window::layoutTree() {
    constexpr int kMaxPasses = 8;
    for (int pass = 0; layoutPending_; ++pass) {
        if (pass == kMaxPasses) {
            spdlog::warn("layout keeps asking for more layout; giving up for this frame");
            layoutPending_ = false;
            break;
        }
        layoutPending_ = false;
        layoutIfNeeded();
    }
}

} // namespace ui
