#include "platform/ui/Host.h"

#include <vector>

#include "platform/base/DisplayLink.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/FrameView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

std::vector<std::function<void()>>& presentWaiters() {
    static std::vector<std::function<void()>> waiters;
    return waiters;
}

} // namespace

Host::Host() = default;

Host::~Host() {
    if (displayLink_) displayLink_->invalidate();
}

void Host::setWindow(std::shared_ptr<Window> window) {
    window_ = std::move(window);
    compositor_ = window_ ? std::make_unique<Compositor>(window_, Screen::main().scale()) : nullptr;
}

void Host::handlePointerEvent(const PointerEvent& pointer) { pointerRouter_.route(pointer, window_); }

void Host::cancelPointers() { pointerRouter_.cancelAll(); }

bool Host::renderFrame() {
    if (!compositor_ || !compositor_->renderIfNeeded()) return false;
    present(compositor_->bitmap(), compositor_->lastDamage());
    if (FrameView::picturesAwaitPresent()) FrameView::framePresented(Window::windowsOnScreen(window_));
    if (!presentWaiters().empty()) {
        // Taken first: a callback may wait for the next present again.
        auto due = std::move(presentWaiters());
        presentWaiters().clear();
        for (auto& callback : due) callback();
    }
    return true;
}

void Host::afterNextPresent(std::function<void()> callback) { presentWaiters().push_back(std::move(callback)); }

void Host::onSettled(FrameCallback callback) { settledCallback_ = std::move(callback); }

void Host::start() {
    if (displayLink_) return;
    std::weak_ptr<Host> weakSelf = weak_from_this();
    displayLink_ = base::DisplayLink::create([weakSelf](base::DisplayLink& link) {
        if (auto self = weakSelf.lock())
            self->tick();
        else
            link.invalidate();
    });
    // Frames go on while a finger holds the run loop in the tracking mode.
    displayLink_->add(base::RunLoop::main(), base::RunLoopMode::Default);
    displayLink_->add(base::RunLoop::main(), base::RunLoopMode::Tracking);
}

void Host::stop() {
    if (!displayLink_) return;
    displayLink_->invalidate();
    displayLink_.reset();
}

bool Host::isStarted() const { return displayLink_ != nullptr; }

void Host::tick() {
    bool drew = renderFrame();
    if (!settledCallback_ || !compositor_ || compositor_->framesRendered() == 0) return;
    if (!drew || compositor_->framesRendered() >= kMaxFramesBeforeSettled) {
        auto callback = std::move(settledCallback_);
        settledCallback_ = nullptr;
        callback(compositor_->bitmap());
    }
}

} // namespace ui
