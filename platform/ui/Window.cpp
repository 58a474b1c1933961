#include "platform/ui/Window.h"

#include <algorithm>
#include <spdlog/spdlog.h>

#include "platform/base/Clock.h"
#include "platform/base/NoDestructor.h"
#include "platform/ui/Event.h"
#include "platform/ui/InteractionEvents.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Touch.h"

namespace ui {

std::shared_ptr<Window> Window::create(const gfx::Rect& frame) { return std::make_shared<Window>(frame); }

namespace {

struct WindowList {
    std::vector<std::weak_ptr<Window>> shown;
    std::weak_ptr<Window> key;
    // Windows that were key, the latest last: where the key status goes back to.
    std::vector<std::weak_ptr<Window>> formerKeys;
    std::uint64_t counter = 0;
};

// Never torn down: windows may belong to process-wide objects (the alert
// presenter) that are destroyed at exit after this list would have been, and
// a window's destructor still takes itself off it.
WindowList& windowList() {
    static base::NoDestructor<WindowList> list;
    return *list;
}

} // namespace

Window::Window(const gfx::Rect& frame) : View(frame) { dirty_.push_back(bounds()); }

Window::~Window() {
    std::erase_if(windowList().formerKeys, [](const std::weak_ptr<Window>& w) { return w.expired(); });
    if (key_) resignKeyToPrevious(false);
    deliver(touchTracker_.cancelAll(base::Clock::now()));
    firstResponderWindowGone();
}

void Window::setWindowLevel(double level) {
    if (level == level_) return;
    level_ = level;
    addDirtyRect(bounds());
}

void Window::makeKeyAndVisible() {
    makeVisible();
    makeKeyWindow();
}

void Window::makeVisible() {
    auto& list = windowList();
    auto self = std::static_pointer_cast<Window>(this->self());
    std::erase_if(list.shown, [&](const std::weak_ptr<Window>& w) { return w.expired() || w.lock() == self; });
    list.shown.push_back(self);
    shownOrder_ = ++list.counter;
    setHidden(false);
    addDirtyRect(bounds());
}

void Window::makeKeyWindow() {
    auto& list = windowList();
    auto self = std::static_pointer_cast<Window>(this->self());
    auto previous = list.key.lock();
    if (previous == self) return;
    std::erase_if(list.formerKeys, [&](const std::weak_ptr<Window>& w) { return w.expired() || w.lock() == self; });
    list.formerKeys.push_back(self);
    list.key = self;
    key_ = true;
    if (previous) {
        previous->key_ = false;
        previous->resignKeyWindow();
    }
    becomeKeyWindow();
    keyWindowChanged();
}

void Window::resignKeyToPrevious(bool notify) {
    auto& list = windowList();
    list.key.reset();
    key_ = false;
    if (notify) resignKeyWindow();
    for (auto it = list.formerKeys.rbegin(); it != list.formerKeys.rend(); ++it) {
        auto candidate = it->lock();
        if (!candidate || candidate.get() == this || candidate->hidden() || candidate->shownOrder_ == 0) continue;
        candidate->makeKeyWindow();
        return;
    }
    keyWindowChanged();
}

bool Window::isKeyWindow() const { return windowList().key.lock().get() == this; }

std::shared_ptr<Window> Window::keyWindow() { return windowList().key.lock(); }

std::vector<std::shared_ptr<Window>> Window::visibleWindows() {
    std::vector<std::shared_ptr<Window>> windows;
    for (const auto& weak : windowList().shown)
        if (auto window = weak.lock(); window && !window->hidden()) windows.push_back(window);
    std::stable_sort(windows.begin(), windows.end(), [](const auto& a, const auto& b) {
        return a->level_ != b->level_ ? a->level_ < b->level_ : a->shownOrder_ < b->shownOrder_;
    });
    return windows;
}

std::vector<std::shared_ptr<Window>> Window::applicationWindows() {
    std::vector<std::shared_ptr<Window>> windows;
    for (const auto& weak : windowList().shown)
        if (auto window = weak.lock(); window && !window->servesKeyboard_) windows.push_back(window);
    std::stable_sort(windows.begin(), windows.end(), [](const auto& a, const auto& b) {
        return a->level_ != b->level_ ? a->level_ < b->level_ : a->shownOrder_ < b->shownOrder_;
    });
    return windows;
}

std::vector<std::shared_ptr<Window>> Window::windowsOnScreen(const std::shared_ptr<Window>& screenWindow) {
    auto shown = visibleWindows();
    if (screenWindow && std::find(shown.begin(), shown.end(), screenWindow) == shown.end()) {
        auto at = std::find_if(shown.begin(), shown.end(),
                               [&](const auto& w) { return w->windowLevel() > screenWindow->windowLevel(); });
        shown.insert(at, screenWindow);
    }
    return shown;
}

void Window::setHidden(bool hidden) {
    if (hidden == this->hidden()) return;
    View::setHidden(hidden);
    if (!hidden) return;
    cancelAllTouches();
    if (isKeyWindow()) resignKeyToPrevious(true);
}

void Window::setRootView(std::shared_ptr<View> view) {
    if (view == rootView_) return;
    if (rootView_) rootView_->removeFromSuperview();
    rootView_ = std::move(view);
    if (!rootView_) return;
    rootView_->setFrame(bounds());
    insertSubview(rootView_, 0);
    setNeedsLayout();
}

void Window::layoutSubviews() { layoutControllerViews(); }

void Window::sendEvent(const Event& event) { gestureRouter_.dispatch(event); }

void Window::deliver(const TouchDelivery& delivery) {
    for (const Event& event : delivery.events) sendEvent(event);
}

void Window::handlePointerEvent(const PointerEvent& pointer) {
    if (pointer.kind == PointerEvent::Kind::Down && isIgnoringInteractionEvents()) return;
    deliver(touchTracker_.track(pointer, *this));
}

void Window::cancelAllTouches() { deliver(touchTracker_.cancelAll(base::Clock::now())); }

void Window::cancelTouchesInside(const View& view) {
    deliver(touchTracker_.cancelTouchesInside(view, base::Clock::now()));
}

void Window::addDirtyRect(const gfx::Rect& rect) {
    constexpr std::size_t kMaxAreas = 8;
    gfx::Rect area = rect.intersection(bounds().insetBy(-1, -1));
    if (area.isEmpty()) return;
    // Overlapping areas merge, so that no pixel is painted twice in a frame.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = dirty_.begin(); it != dirty_.end(); ++it)
            if (it->intersects(area)) {
                area = area.unionWith(*it);
                dirty_.erase(it);
                merged = true;
                break;
            }
    }
    dirty_.push_back(area);
    if (dirty_.size() > kMaxAreas) {
        gfx::Rect all;
        for (const auto& r : dirty_) all = all.unionWith(r);
        dirty_ = {all};
    }
}

gfx::Rect Window::dirtyRect() const {
    gfx::Rect all;
    for (const auto& r : dirty_) all = all.unionWith(r);
    return all;
}

std::vector<gfx::Rect> Window::takeDirtyRegion() { return std::exchange(dirty_, {}); }

gfx::Rect Window::takeDirtyRect() {
    gfx::Rect all = dirtyRect();
    dirty_.clear();
    return all;
}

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
