#include "app/LaunchScreen/QVLRootView.h"

#include <chrono>

#include "platform/base/DispatchQueue.h"

std::shared_ptr<QVLRootView> QVLRootView::create(const gfx::Rect& frame) {
    return std::make_shared<QVLRootView>(frame);
}

QVLRootView::QVLRootView(const gfx::Rect& frame) : ui::View(frame) {}

void QVLRootView::showView(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    auto shown = displayedView();
    if (view == shown) return;
    view->setFrame(bounds());
    if (!shown) {
        addSubview(view);
        displayedView_ = view;
        return;
    }
    insertSubviewBelow(view, shown);
    std::weak_ptr<QVLRootView> weakSelf = std::static_pointer_cast<QVLRootView>(self());
    std::weak_ptr<ui::View> weakOld = shown;
    std::weak_ptr<ui::View> weakNew = view;
    ui::View::animate(
        kCrossFadeSeconds, [shown] { shown->setAlpha(0); },
        [weakSelf, weakOld, weakNew](bool) {
            if (auto old = weakOld.lock()) old->removeFromSuperview();
            auto strong = weakSelf.lock();
            if (strong) strong->displayedView_ = weakNew;
        });
}

void QVLRootView::showViewDelay(const std::shared_ptr<ui::View>& view, double seconds) {
    std::weak_ptr<QVLRootView> weakSelf = std::static_pointer_cast<QVLRootView>(self());
    auto delay = std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(seconds));
    base::DispatchQueue::main().after(delay, [weakSelf, view] {
        if (auto strong = weakSelf.lock()) strong->showView(view);
    });
}
