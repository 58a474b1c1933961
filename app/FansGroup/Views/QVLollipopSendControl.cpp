#include "app/FansGroup/Views/QVLollipopSendControl.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Views/QVLollipopFrameCounts.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Recharge/InAppPurchasesViewController.h"
#include "app/Tools/Category/GestureRecognizerQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/QVAnimatedImageView.h"
#include "app/Tools/QVFrameImage.h"
#include "platform/base/Bundle.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Timer.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {

// One finger and one animation are on screen at a time, so these are shared.
struct SharedState {
    std::shared_ptr<ui::ImageView> popView;
    std::shared_ptr<QVAnimatedImageView> countingView;
    std::shared_ptr<ui::ImageView> tipView;
    bool tipDecided = false;
    bool showTip = false;
};

SharedState& shared() {
    static SharedState state;
    return state;
}

std::shared_ptr<ui::Window> firstWindow() {
    auto windows = ui::Window::applicationWindows();
    return windows.empty() ? nullptr : windows.front();
}

void takeOff(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    view->removeAllAnimations();
    view->removeFromSuperview();
}

// 0.6 s after a 0.6 s pause: a little larger and gone, then off the screen.
void fadeOutAndRemove(const std::shared_ptr<ui::View>& view) {
    ui::View::animate(
        0.6, 0.6, ui::AnimationOptions::CurveLinear,
        [view] {
            view->setTransform(gfx::AffineTransform::scale(1.1, 1.1));
            view->setAlpha(0);
        },
        [view](bool) { view->removeFromSuperview(); });
}

std::vector<std::filesystem::path> countingFramePaths() {
    std::vector<std::filesystem::path> paths;
    auto bundle = base::Bundle::named("skin_common");
    if (!bundle) return paths;
    const auto folder = bundle->resourcePath() / "Images";
    for (int i = 0; i < QVLollipopSendControl::kFrameCount; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "lollipop_send_frame_%d@2x.png", i);
        paths.push_back(folder / name);
    }
    return paths;
}

} // namespace

std::shared_ptr<QVLollipopSendControl> QVLollipopSendControl::create(const gfx::Rect& frame) {
    return std::make_shared<QVLollipopSendControl>(frame);
}

QVLollipopSendControl::QVLollipopSendControl(const gfx::Rect& frame) : ui::View(frame) {
    setMultipleTouchEnabled(false);
}

QVLollipopSendControl::~QVLollipopSendControl() { endTimer(); }

std::shared_ptr<QVLollipopSendControl> QVLollipopSendControl::sharedControl() {
    return std::static_pointer_cast<QVLollipopSendControl>(sharedView());
}

bool QVLollipopSendControl::isLogin() {
    auto user = QVApp::sharedApp().currentUser();
    return user && user->isLogined();
}

std::int64_t QVLollipopSendControl::currentUserCoins() {
    auto user = QVApp::sharedApp().currentUser();
    return user ? user->coins() : 0;
}

std::uint64_t QVLollipopSendControl::maxAllowCount() {
    const std::int64_t coins = currentUserCoins();
    return coins <= 0 ? 0 : static_cast<std::uint64_t>(coins / kCoinsPerLollipop);
}

std::uint64_t QVLollipopSendControl::getCountFromFrameIndex(std::uint64_t index) {
    return lollipopCountForFrame(index);
}

std::shared_ptr<QVAnimatedImageView> QVLollipopSendControl::countingView() { return shared().countingView; }
std::shared_ptr<ui::ImageView> QVLollipopSendControl::popView() { return shared().popView; }
std::shared_ptr<ui::ImageView> QVLollipopSendControl::tipView() { return shared().tipView; }

void QVLollipopSendControl::resetForTesting() {
    auto& state = shared();
    if (state.countingView) state.countingView->stopAnimating();
    takeOff(state.countingView);
    takeOff(state.popView);
    takeOff(state.tipView);
    state = SharedState{};
}

void QVLollipopSendControl::showHUD(const std::string& text) {
    if (text.empty()) return;
    if (auto window = firstWindow()) showTimedHUDAndHideAfter(window, true, text, 1.0);
}

void QVLollipopSendControl::showRechargeAlert() {
    ui::AlertContent content;
    content.title = "剩余星币不足，100星币/棒棒糖";
    content.buttons = {{"取消", ui::AlertActionStyle::Cancel}, {"去充值", ui::AlertActionStyle::Default}};
    auto entryHolder = std::make_shared<std::weak_ptr<ui::AlertCenter::Entry>>();
    content.tapped = [entryHolder](int index) {
        if (auto entry = entryHolder->lock()) ui::AlertCenter::shared().dismiss(entry, index, true);
        if (index != 1) return;
        auto navigator = QVApp::sharedApp().navigator();
        auto navigation = navigator ? navigator->currentContentNav() : nullptr;
        if (navigation) navigation->pushViewController(std::make_shared<InAppPurchasesViewController>(), true);
    };
    *entryHolder = ui::AlertCenter::shared().show(std::move(content));
}

void QVLollipopSendControl::showTip() {
    endTimer();
    touching_ = false;
    auto window = firstWindow();
    if (!window) return;
    auto& state = shared();
    takeOff(state.tipView);
    auto tip = ui::ImageView::create(ImageResource::imageForKey("zanzhu_tip_mask"));
    tip->setFrame(window->bounds());
    tip->setContentMode(ui::ContentMode::Center);
    tip->setBackgroundColor(gfx::Color(0, 0, 0, 0.6));
    tip->setUserInteractionEnabled(true);
    std::weak_ptr<ui::ImageView> weakTip = tip;
    tip->addGestureRecognizer(initWithActionBlock<ui::TapGestureRecognizer>([weakTip](const base::ObjectPtr&) {
        auto view = weakTip.lock();
        if (!view || !view->userInteractionEnabled()) return;
        view->setUserInteractionEnabled(false);
        ui::View::animate(
            0.3, 0, ui::AnimationOptions::CurveLinear, [view] { view->setAlpha(0); },
            [view](bool) {
                view->removeFromSuperview();
                if (shared().tipView == view) shared().tipView = nullptr;
            });
        auto& defaults = base::UserDefaults::standard();
        defaults.setBool(true, kTipShownKey);
        defaults.synchronize();
        shared().showTip = false;
    }));
    window->addSubview(tip);
    state.tipView = tip;
}

void QVLollipopSendControl::didChoice(std::uint64_t count, bool isBreak) {
    const std::uint64_t n = std::min(count, kMaxCount);
    if (n == 0 || n > maxAllowCount()) {
        showRechargeAlert();
        return;
    }
    if (isBreak) {
        showHUD("余额不足，只能赠送" + std::to_string(n) + "棒棒糖！");
        return;
    }
    if (didChoice_) didChoice_(n, false);
}

void QVLollipopSendControl::playSingleAnimation() {
    auto& state = shared();
    takeOff(state.popView);
    state.popView = nullptr;
    auto window = firstWindow();
    if (!window) return;
    auto pop = ui::ImageView::create(ImageResource::imageForKey("lollipop_send_one"));
    pop->sizeToFit();
    pop->setUserInteractionEnabled(false);
    pop->setCenter(window->bounds().center());
    ui::View::performWithoutAnimation([&] { pop->setTransform(gfx::AffineTransform::scale(0, 0)); });
    window->addSubview(pop);
    state.popView = pop;
    // Each step goes on only when the one before ran to its end.
    auto step = [](const std::shared_ptr<ui::ImageView>& view, double duration, double delay, double scale,
                   std::function<void()> next) {
        ui::View::animate(
            duration, delay, ui::AnimationOptions::None,
            [view, scale] { view->setTransform(gfx::AffineTransform::scale(scale, scale)); },
            [view, next](bool finished) {
                if (!finished) {
                    view->removeFromSuperview();
                    return;
                }
                next();
            });
    };
    step(pop, 0.2, 0, 1.3, [pop, step] {
        step(pop, 0.2, 0, 0.9, [pop, step] {
            // 1.0, then held for 0.2 s before the fade's own 0.6 s pause.
            step(pop, 0.2, 0, 1.0, [pop] {
                ui::View::animate(
                    0.6, 0.8, ui::AnimationOptions::CurveLinear,
                    [pop] {
                        pop->setTransform(gfx::AffineTransform::scale(1.1, 1.1));
                        pop->setAlpha(0);
                    },
                    [pop](bool) { pop->removeFromSuperview(); });
            });
        });
    });
}

void QVLollipopSendControl::playFrameAnimation() {
    auto& state = shared();
    if (auto previous = state.countingView) {
        previous->frameChanged = nullptr;
        previous->loopEndAction = nullptr;
        previous->stopAnimating();
        takeOff(previous);
        state.countingView = nullptr;
    }
    auto window = firstWindow();
    if (!window) return;
    const double side = QVFGLayout::screenWidth() / 320.0 * 275.0;
    auto view = std::make_shared<QVAnimatedImageView>(gfx::Rect{0, 0, side, side});
    view->setUserInteractionEnabled(false);
    // The frame shown is the count paid for: it follows the time held.
    view->setKeepsToClock(true);
    view->setCenter(window->bounds().center());
    auto frames = QVFrameImage::create(countingFramePaths(), kFrameSeconds);
    if (frames) frames->setRepeat(false);
    std::weak_ptr<QVAnimatedImageView> weakView = view;
    view->loopEndAction = [weakView] {
        if (auto v = weakView.lock()) v->removeFromSuperview();
    };
    std::weak_ptr<QVLollipopSendControl> weakSelf = sharedControl();
    view->frameChanged = [weakSelf](std::uint64_t index) {
        if (auto self = weakSelf.lock()) self->frameChanged(index);
    };
    view->setImage(frames);
    window->addSubview(view);
    state.countingView = view;
    view->startAnimating();
    // Gone after its length and a second, whatever happened.
    const double lifetime = kFrameCount * kFrameSeconds + 1;
    base::DispatchQueue::main().after(base::fromSeconds(lifetime), [weakView] {
        if (auto v = weakView.lock()) v->removeFromSuperview();
    });
}

void QVLollipopSendControl::frameChanged(std::uint64_t index) {
    auto view = shared().countingView;
    const std::uint64_t count = getCountFromFrameIndex(index);
    const std::uint64_t affordable = maxAllowCount();
    if (count > affordable) {
        if (view) {
            view->stopAnimating();
            view->frameChanged = nullptr;
            fadeOutAndRemove(view);
        }
        touching_ = false;
        endTimer();
        didChoice(affordable, true);
        return;
    }
    if (index >= 41 && touching_) {
        touching_ = false;
        endTimer();
        didChoice(kMaxCount, false);
    }
}

std::uint64_t QVLollipopSendControl::stopFrameAnimationAndGetCount() {
    auto& state = shared();
    auto view = state.countingView;
    if (!view) return 0;
    state.countingView = nullptr;
    const std::uint64_t index = view->curIndex();
    if (index <= 39) {
        view->stopAnimating();
        view->frameChanged = nullptr;
        fadeOutAndRemove(view);
    }
    return getCountFromFrameIndex(index);
}

void QVLollipopSendControl::startTimer() {
    endTimer();
    auto self = sharedControl();
    shortTimer_ = base::Timer::scheduled(base::fromSeconds(kShortSeconds), false, self,
                                         &QVLollipopSendControl::shortTimerTicked, base::RunLoopMode::Common);
    longTimer_ = base::Timer::scheduled(base::fromSeconds(kLongSeconds), false, self,
                                        &QVLollipopSendControl::longTimerTicked, base::RunLoopMode::Common);
}

void QVLollipopSendControl::endTimer() {
    if (shortTimer_) shortTimer_->invalidate();
    if (longTimer_) longTimer_->invalidate();
    shortTimer_ = nullptr;
    longTimer_ = nullptr;
}

void QVLollipopSendControl::shortTimerTicked(base::Timer&) {
    if (!touching_) return;
    if (shortTimer_) shortTimer_->invalidate();
    shortTimer_ = nullptr;
    playFrameAnimation();
}

void QVLollipopSendControl::longTimerTicked(base::Timer&) {
    endTimer();
    if (!touching_) return;
    touching_ = false;
    didChoice(kMaxCount, false);
}

void QVLollipopSendControl::touchesBegan(const ui::TouchSet&, const ui::Event&) {
    auto& state = shared();
    if (!state.tipDecided) {
        state.tipDecided = true;
        state.showTip = !base::UserDefaults::standard().boolForKey(kTipShownKey);
    }
    if (state.showTip) {
        showTip();
        return;
    }
    if (!isLogin()) {
        touching_ = false;
        goLogin();
        return;
    }
    if (maxAllowCount() >= 1) {
        touching_ = true;
        startTimer();
    } else {
        touching_ = false;
        didChoice(0, false);
    }
}

void QVLollipopSendControl::touchesMoved(const ui::TouchSet&, const ui::Event&) {}

void QVLollipopSendControl::touchesEnded(const ui::TouchSet&, const ui::Event&) {
    if (!touching_) {
        endTimer();
        return;
    }
    std::uint64_t count;
    if (shortTimer_ && shortTimer_->isValid()) {
        endTimer();
        playSingleAnimation();
        count = 1;
    } else {
        count = stopFrameAnimationAndGetCount();
        if (count == 0) count = kMaxCount;
    }
    didChoice(count, false);
    touching_ = false;
}

void QVLollipopSendControl::touchesCancelled(const ui::TouchSet&, const ui::Event&) {
    if (!touching_) return;
    touching_ = false;
    endTimer();
    auto& state = shared();
    if (auto view = state.countingView) {
        view->frameChanged = nullptr;
        view->stopAnimating();
        takeOff(view);
        state.countingView = nullptr;
    }
}
