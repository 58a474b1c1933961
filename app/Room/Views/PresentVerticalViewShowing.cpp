// The portrait gift panel sliding in and out of the room, its send bar
// sliding in and out, and the send bar riding on the keyboard.
#include <cmath>

#include "app/Room/Views/CountCardPopView.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "app/Room/Views/PresentVerticalView.h"
#include "app/Room/Views/QVPresentTextField.h"
#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/Notification.h"
#include "platform/base/Value.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

void PresentVerticalView::show(bool shown) {
    if (!shown) {
        hidePresentWithtype(0);
        return;
    }
    if (isShow_) return;
    floatToolBarView_->setHidden(false);
    const auto size = screen();
    const double h = bounds().height();
    auto weak = std::weak_ptr<PresentVerticalView>(sharedPanel());
    ui::View::animate(
        kSlideSeconds,
        [weak, size, h] {
            auto panel = weak.lock();
            if (!panel) return;
            auto frame = panel->frame();
            frame.origin.y = size.height - h;
            panel->setFrame(frame);
        },
        [weak](bool) {
            auto panel = weak.lock();
            if (!panel) return;
            panel->isShow_ = true;
            panel->showFloatTooBar(nullptr);
            auto host = panel->suViewOfOwner();
            if (!host) return;
            if (!panel->selfMaskingView_) {
                panel->selfMaskingView_ = ui::View::create(host->bounds());
                panel->selfMaskingView_->setBackgroundColor(gfx::Color::clearColor());
                auto hide = [weak](ui::GestureRecognizer& r) {
                    auto strong = weak.lock();
                    if (!strong) return;
                    const auto state = r.state();
                    if (state == ui::GestureRecognizerState::Ended || state == ui::GestureRecognizerState::Began)
                        strong->hideBackMasking();
                };
                auto tap = std::make_shared<ui::TapGestureRecognizer>();
                tap->addHandler(hide);
                auto swipe = std::make_shared<ui::SwipeGestureRecognizer>();
                swipe->addHandler(hide);
                auto pan = std::make_shared<ui::PanGestureRecognizer>();
                pan->addHandler(hide);
                panel->selfMaskingView_->addGestureRecognizer(tap);
                panel->selfMaskingView_->addGestureRecognizer(swipe);
                panel->selfMaskingView_->addGestureRecognizer(pan);
            }
            panel->selfMaskingView_->setFrame(host->bounds());
            if (panel->superview() == host)
                host->insertSubviewBelow(panel->selfMaskingView_, panel);
            else
                host->insertSubview(panel->selfMaskingView_, 0);
        });
}

void PresentVerticalView::hidePresentWithtype(std::int64_t type) {
    if (!isShow_) return;
    if (presentCountField_->isFirstResponder()) {
        hideKeyBoard();
        if (type == 0) return;
    }
    isShow_ = false;
    floatToolBarView_->setHidden(true);
    hideFloatToolBar(nullptr);
    const auto size = screen();
    const double h = bounds().height();
    auto weak = std::weak_ptr<PresentVerticalView>(sharedPanel());
    ui::View::animate(kSlideSeconds, [weak, size, h] {
        if (auto panel = weak.lock()) panel->setFrame({0, size.height, size.width, h});
    });
    if (presentPopView_) presentPopView_->dismiss();
    hideMultiPopType(1);
    if (selfMaskingView_) selfMaskingView_->removeFromSuperview();
}

void PresentVerticalView::showFloatTooBar(std::function<void()> completion) {
    if (isFloatBarShow_ || !isShow_) return;
    if (presentCountField_->isFirstResponder()) {
        hideKeyBoard();
        return;
    }
    slideFloatBarIn(std::move(completion));
}

void PresentVerticalView::slideFloatBarIn(std::function<void()> completion) {
    const auto size = screen();
    auto weak = std::weak_ptr<PresentVerticalView>(sharedPanel());
    ui::View::animate(
        kSlideSeconds, 0, ui::AnimationOptions::CurveEaseIn,
        [weak, size] {
            if (auto panel = weak.lock()) panel->floatToolBarView_->setFrame({0, size.height - kBarHeight, size.width, kBarHeight});
        },
        [weak, completion = std::move(completion)](bool) {
            auto panel = weak.lock();
            if (!panel) return;
            panel->isFloatBarShow_ = true;
            if (completion) completion();
        });
}

void PresentVerticalView::hideFloatToolBar(std::function<void()>) {
    if (presentCountField_->isFirstResponder()) {
        hideKeyBoard();
        return;
    }
    slideFloatBarOut();
}

void PresentVerticalView::slideFloatBarOut() {
    const auto size = screen();
    auto weak = std::weak_ptr<PresentVerticalView>(sharedPanel());
    ui::View::animate(
        kSlideSeconds, 0, ui::AnimationOptions::CurveEaseIn,
        [weak, size] {
            if (auto panel = weak.lock()) panel->floatToolBarView_->setFrame({0, size.height, size.width, kBarHeight});
        },
        [weak](bool) {
            if (auto panel = weak.lock()) panel->isFloatBarShow_ = false;
        });
}

void PresentVerticalView::scrollViewDraggingWithDirection(const std::string& direction) {
    if (direction == "up") {
        hideFloatToolBar(nullptr);
        return;
    }
    if (isFloatBarShow_) return;
    if (!canMultiPresent_) {
        if (contentViews_.empty()) return;
        if (activeTabIndex_ < contentViews_.size() && contentViews_[activeTabIndex_]->showEmptyTip()) return;
    }
    showFloatTooBar(nullptr);
}

void PresentVerticalView::hideKeyBoard() {
    if (presentCountField_->isFirstResponder()) presentCountField_->resignFirstResponder();
}

namespace {

struct PanelKeyboardChange {
    gfx::Rect end;
    double duration = 0;
    std::int64_t curve = 0;
};

std::optional<PanelKeyboardChange> panelKeyboardChange(const base::Notification& notification) {
    const auto& info = notification.userInfo;
    if (!info) return std::nullopt;
    auto endValue = info->objectForKeyAs<base::Value>(ui::kKeyboardFrameEndUserInfoKey);
    if (!endValue) return std::nullopt;
    auto end = endValue->get<gfx::Rect>();
    if (!end) return std::nullopt;
    PanelKeyboardChange change;
    change.end = *end;
    if (auto duration = info->objectForKeyAs<base::Number>(ui::kKeyboardAnimationDurationUserInfoKey))
        change.duration = duration->doubleValue();
    if (auto curve = info->objectForKeyAs<base::Number>(ui::kKeyboardAnimationCurveUserInfoKey))
        change.curve = curve->longLongValue();
    return change;
}

} // namespace

void PresentVerticalView::keyBoardWillChangeFrame(const base::Notification& notification) {
    if (!isShow_) return;
    auto change = panelKeyboardChange(notification);
    if (!change || change->end.origin.y == 0) return;
    if (!std::isfinite(change->end.origin.y) || !std::isfinite(change->end.height())) return;
    const double bottom = change->end.origin.y;
    auto weak = std::weak_ptr<PresentVerticalView>(sharedPanel());
    const auto options = static_cast<ui::AnimationOptions>(static_cast<std::uint32_t>(change->curve & 0xf) << 16);
    ui::View::animate(change->duration, 0, options, [weak, bottom] {
        auto panel = weak.lock();
        if (!panel) return;
        auto frame = panel->floatToolBarView_->frame();
        frame.origin.y = bottom - frame.height();
        panel->floatToolBarView_->setFrame(frame);
    });
}

void PresentVerticalView::keyBoardDidChangeFrame(const base::Notification& notification) {
    if (!isShow_) return;
    auto change = panelKeyboardChange(notification);
    if (!change) return;
    auto frame = floatToolBarView_->frame();
    frame.origin.y = change->end.origin.y - frame.height();
    floatToolBarView_->setFrame(frame);
}
