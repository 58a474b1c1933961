#include "app/Room/Views/QVSendStarView.h"

#include <cmath>
#include <numbers>

#include "app/NetWork/Reachability.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "app/Room/Views/QVLHStarSendView.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/QVWeakProxy.h"
#include "platform/base/Timer.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TimingFunction.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kStarGap = 10;
constexpr std::size_t kStarCacheLimit = 4;
constexpr double kStarStageSeconds = 0.5;
constexpr double kStarHudSeconds = 2.0;
constexpr const char* kStarTabContainerClass = "QVRoomTabContainerView";

ui::TimingFunctionPtr starCurve() { return ui::TimingFunction::withControlPoints(0.08, 0, 0, 1); }
ui::TimingFunctionPtr starEaseIn() { return ui::TimingFunction::named(ui::TimingFunction::Name::EaseIn); }

std::shared_ptr<ui::BasicAnimation> starMember(const char* keyPath, ui::AnimationValue from, ui::AnimationValue to,
                                               double begin, double duration, ui::TimingFunctionPtr curve) {
    auto animation = ui::BasicAnimation::create(keyPath);
    animation->fromValue = std::move(from);
    animation->toValue = std::move(to);
    animation->beginTime = begin;
    animation->duration = duration;
    animation->timingFunction = std::move(curve);
    animation->fillMode = ui::FillMode::Forwards;
    animation->removedOnCompletion = false;
    return animation;
}

} // namespace

std::shared_ptr<QVSendStarView> QVSendStarView::initWithFrame(const gfx::Rect& frame, std::int64_t type,
                                                              const std::shared_ptr<ui::View>& parentView,
                                                              const std::shared_ptr<ui::View>& fromView) {
    auto view = std::make_shared<QVSendStarView>(frame, type);
    view->parentView_ = parentView;
    view->fromView_ = fromView;
    view->initBtns();
    view->layoutByType();
    return view;
}

QVSendStarView::QVSendStarView(const gfx::Rect& frame, std::int64_t type) : ui::View(frame), type_(type) {}

QVSendStarView::~QVSendStarView() {
    for (auto* timer : {&timmer_, &stageTimer_, &dismissTimer_})
        if (*timer) (*timer)->invalidate();
}

std::shared_ptr<QVSendStarView> QVSendStarView::sharedStarView() {
    return std::static_pointer_cast<QVSendStarView>(sharedView());
}

void QVSendStarView::initBtns() {
    struct StarButton {
        std::shared_ptr<ui::Button>* button;
        const char* image;
        const char* disabled;
        std::int64_t count;
    } starButtons[] = {{&b_one_, "star_one", "star_one_disable", 1},
                 {&b_ten_, "star_ten", "star_ten_disable", 10},
                 {&b_fifty_, "star_fifty", "star_fifty_disable", 50}};
    std::weak_ptr<QVSendStarView> weak = sharedStarView();
    for (const auto& star : starButtons) {
        if (*star.button) continue;
        auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, kButtonSide, kButtonSide});
        button->setImage(gift_panel::skinImage(star.image));
        button->setImage(gift_panel::skinImage(star.disabled), ui::ControlState::Highlighted);
        button->setImage(gift_panel::skinImage(star.disabled), ui::ControlState::Disabled);
        const std::int64_t count = star.count;
        button->addHandler(ui::ControlEvent::TouchUpInside, [weak, count](ui::Control&) {
            if (auto view = weak.lock()) view->tapButton(count);
        });
        *star.button = button;
    }
}

void QVSendStarView::layoutByType() {
    if (type_ == 0) {
        setBackgroundColor(gfx::Color::whiteColor());
        // The inner shadow along the top, left and right edges.
        const double w = bounds().width();
        const double h = bounds().height();
        for (const gfx::Rect& edge : {gfx::Rect{0, 0, w, 1}, gfx::Rect{0, 0, 1, h}, gfx::Rect{w - 1, 0, 1, h}}) {
            auto line = ui::View::create(edge);
            line->setBackgroundColor(gfx::Color::fromRgb(0xE8E8E8));
            line->setUserInteractionEnabled(false);
            addSubview(line);
        }
        double y = kStarGap;
        for (const auto& button : {b_fifty_, b_ten_, b_one_}) {
            button->setFrame({(w - kButtonSide) / 2, y, kButtonSide, kButtonSide});
            addSubview(button);
            y += kButtonSide + kStarGap;
        }
        return;
    }
    setBackgroundColor(gfx::Color::clearColor());
    auto source = fromView();
    auto parent = parentView();
    if (!source || !parent) return;
    const gfx::Rect from = source->frame();
    double bottom = from.minY() - kStarGap;
    for (const auto& button : {b_one_, b_ten_, b_fifty_}) {
        button->setFrame({from.midX() - kButtonSide / 2, bottom - kButtonSide, kButtonSide, kButtonSide});
        button->setHidden(true);
        parent->addSubview(button);
        bottom -= kButtonSide + kStarGap;
    }
}

void QVSendStarView::updateBtnsState(std::int64_t count) {
    b_fifty_->setEnabled(count >= 50);
    b_ten_->setEnabled(count >= 10);
    b_one_->setEnabled(count >= 1);
}

void QVSendStarView::tapButton(std::int64_t count) {
    auto config = QVApp::sharedApp().config();
    auto monitor = config ? Reachability::reachabilityWithHostName(config->webHostName()) : nullptr;
    if (monitor && monitor->currentReachabilityStatus() == NotReachable) {
        popupMessage(kNoNetworkText, true);
        return;
    }
    auto d = delegate();
    if (!d) return;
    if (count == 1) {
        d->requestToSendStarWithCount(count, nullptr, nullptr);
        return;
    }
    std::weak_ptr<QVSendStarView> weak = sharedStarView();
    d->requestToSendStarWithCount(
        count,
        [weak, count] {
            if (auto view = weak.lock()) view->performAnimation(count);
        },
        [] {});
}

void QVSendStarView::showSendStarView() {
    isShow_ = true;
    updateBtnsState(starsCount_);
    auto parent = parentView();
    if (type_ == 0) {
        if (!parent) return;
        const double bottom = parent->bounds().height() - kBarHeight;
        ui::View::animate(kSlideSeconds, [&] {
            gfx::Rect f = frame();
            f.origin.y = bottom - f.height();
            setFrame(f);
        });
        return;
    }
    auto source = fromView();
    if (!source) return;
    const gfx::Point center = source->center();
    for (const auto& button : {b_one_, b_ten_, b_fifty_}) {
        button->setCenter(center);
        button->setHidden(false);
    }
    const double top = source->frame().minY();
    ui::View::animate(kSlideSeconds, [&] {
        double bottom = top - kStarGap;
        for (const auto& button : {b_one_, b_ten_, b_fifty_}) {
            button->setCenter({center.x, bottom - kButtonSide / 2});
            bottom -= kButtonSide + kStarGap;
        }
    });
}

void QVSendStarView::hideSendStarView() {
    std::weak_ptr<QVSendStarView> weak = sharedStarView();
    if (type_ != 0) {
        auto source = fromView();
        const gfx::Point center = source ? source->center() : b_one_->center();
        ui::View::animate(
            kSlideSeconds,
            [&] {
                for (const auto& button : {b_one_, b_ten_, b_fifty_}) button->setCenter(center);
            },
            [weak](bool) {
                auto view = weak.lock();
                if (!view) return;
                // Opened again meanwhile: the buttons stay.
                auto control = std::dynamic_pointer_cast<QVLHStarSendView>(view->fromView());
                if (control && control->sendBtn()->selected()) return;
                for (const auto& button : {view->b_one_, view->b_ten_, view->b_fifty_}) button->removeFromSuperview();
                if (auto block = view->hideBlock) block();
                view->isShow_ = false;
            });
        return;
    }
    auto parent = parentView();
    const double top = parent ? parent->bounds().height() - kBarHeight : frame().minY();
    ui::View::animate(
        kSlideSeconds,
        [&] {
            gfx::Rect f = frame();
            f.origin.y = top;
            setFrame(f);
        },
        [weak](bool) {
            auto view = weak.lock();
            if (!view) return;
            if (auto block = view->hideBlock) block();
            view->isShow_ = false;
        });
}

void QVSendStarView::performAnimation(std::int64_t count) {
    sendCount_ = count;
    isAnimating_ = true;
    if (timmer_) timmer_->invalidate();
    auto proxy = QVWeakProxy::proxyWithTarget(sharedStarView());
    timmer_ = base::Timer::scheduled(
        base::fromSeconds(kCleanUpSeconds), false,
        [proxy](base::Timer&) { proxy->forward(&QVSendStarView::handleTimer); }, base::RunLoopMode::Common);
    animation_1();
}

std::shared_ptr<ui::View> QVSendStarView::animationContainer() const {
    if (type_ != 0) return parentView();
    auto controller = viewController(*this);
    return controller ? controller->view() : nullptr;
}

std::vector<gfx::Point> QVSendStarView::animationPoints(int stage) const {
    auto container = animationContainer();
    if (!container) return {};
    if (type_ != 0) {
        const double w = container->bounds().width();
        auto source = fromView();
        const double y = source ? source->center().y : 0;
        if (stage == 1) return {{w - 53, y - 145}, {w - 53, y - 156}, {w - 53, y - 164}};
        return {{w - 23, y - 155}, {w - 27, y - 155}, {w - 27, y - 164}};
    }
    // The chat tab's points are the tab container's; without one, the container's own.
    std::shared_ptr<ui::View> tabs;
    for (auto view = superview(); view; view = view->superview())
        if (view->dumpClassName() == kStarTabContainerClass) {
            tabs = view;
            break;
        }
    const double w = container->bounds().width();
    std::vector<gfx::Point> points = stage == 1 ? std::vector<gfx::Point>{{w - 53, 56}, {w - 53, 23}, {w - 53, 15}}
                                                : std::vector<gfx::Point>{{w - 23, 24}, {w - 27, 24}, {w - 27, 15}};
    if (tabs)
        for (auto& point : points) point = tabs->convertPointToView(point, container.get());
    return points;
}

void QVSendStarView::animation_1() {
    auto container = animationContainer();
    const auto points = animationPoints(1);
    if (!container || points.size() != 3) return;
    if (star_) cache_star_.push_back(star_);
    auto image = gift_panel::skinImage("star_additional");
    star_ = ui::ImageView::create(image);
    star_->setUserInteractionEnabled(false);
    star_->setCenter(points[0]);
    container->addSubview(star_);

    auto group = ui::AnimationGroup::create();
    group->duration = 3.0;
    group->fillMode = ui::FillMode::Forwards;
    group->removedOnCompletion = false;
    group->animations = {
        starMember("transform.rotation.z", -3 * std::numbers::pi / 2, -2 * std::numbers::pi, 0, 0.8, starCurve()),
        starMember("position", points[0], points[1], 0, 0.6, starCurve()),
        starMember("position", points[1], points[2], 2.5, 0.5, starEaseIn()),
        starMember("opacity", 1.0, 0.0, 2.5, 0.5, starEaseIn()),
    };
    std::weak_ptr<QVSendStarView> weak = sharedStarView();
    group->completion = [weak](bool finished) {
        if (auto view = weak.lock()) view->animationDidStop(finished);
    };
    star_->addAnimation(*group, "group_1");

    if (stageTimer_) stageTimer_->invalidate();
    stageTimer_ = base::Timer::scheduled(base::fromSeconds(kStarStageSeconds), false, [weak](base::Timer&) {
        if (auto view = weak.lock()) view->animation_2();
    });
}

void QVSendStarView::animation_2() {
    auto container = animationContainer();
    const auto points = animationPoints(2);
    if (!container || points.size() != 3 || !star_) return;
    if (addition_) cathe_addition_.push_back(addition_);
    auto image = gift_panel::skinImage(sendCount_ == 10 ? "star_additional_10" : "star_additional_50");
    addition_ = ui::ImageView::create(image);
    addition_->setUserInteractionEnabled(false);
    gfx::Rect f = addition_->frame();
    f.origin.x = star_->frame().minX();
    f.origin.y = points[1].y - f.height() / 2;
    addition_->setFrame(f);
    container->insertSubviewBelow(addition_, star_);

    auto move = ui::KeyframeAnimation::create("position");
    move->values = {addition_->center(), points[0], points[1]};
    move->keyTimes = {0, 0.8, 1};
    move->duration = 1.0;
    move->fillMode = ui::FillMode::Forwards;
    move->removedOnCompletion = false;
    auto group = ui::AnimationGroup::create();
    group->duration = 2.5;
    group->fillMode = ui::FillMode::Forwards;
    group->removedOnCompletion = false;
    group->animations = {
        move,
        starMember("position", points[1], points[2], 2.0, 0.5, starEaseIn()),
        starMember("opacity", 1.0, 0.0, 2.0, 0.5, starEaseIn()),
    };
    std::weak_ptr<QVSendStarView> weak = sharedStarView();
    group->completion = [weak](bool finished) {
        if (auto view = weak.lock()) view->animationDidStop(finished);
    };
    addition_->addAnimation(*group, "group_2");
}

void QVSendStarView::animationDidStop(bool finished) {
    if (!finished) return;
    isAnimating_ = false;
    // At most three earlier stars and marks wait for the clean-up.
    for (auto* cache : {&cache_star_, &cathe_addition_}) {
        if (cache->size() >= kStarCacheLimit && cache->front()) {
            cache->front()->removeFromSuperview();
            cache->erase(cache->begin());
        }
    }
}

void QVSendStarView::handleTimer() {
    if (!isAnimating_) clearCache();
}

void QVSendStarView::clearCache() {
    for (auto* cache : {&cache_star_, &cathe_addition_}) {
        for (const auto& view : *cache)
            if (view) view->removeFromSuperview();
        cache->clear();
    }
    if (star_) star_->removeFromSuperview();
    if (addition_) addition_->removeFromSuperview();
    star_ = nullptr;
    addition_ = nullptr;
}

void QVSendStarView::popupMessage(const std::string& text, bool forPresentStyle) {
    double offset = 0;
    if (forPresentStyle) {
        auto host = window();
        if (auto parent = parentView(); !host && parent) host = parent->window();
        const double height = host ? host->bounds().height() : gift_panel::portraitScreenSize().height;
        const bool portrait = !host || !ui::isLandscape(host->interfaceOrientation());
        offset = height / 2 - (portrait ? 93 : 50);
    }
    popupMessage(text, offset);
}

void QVSendStarView::popupMessage(const std::string& text, double offsetY) {
    if (dismissTimer_) dismissTimer_->invalidate();
    dismissHUD();
    // A pop-out view stays off screen itself: its buttons' parent is on the window.
    auto host = window();
    if (auto parent = parentView(); !host && parent) host = parent->window();
    if (!host) return;
    hud_ = ui::ProgressHUD::showHUDAddedTo(host, true);
    hud_->setMode(ui::ProgressHUDMode::Text);
    hud_->setLabelText(text);
    hud_->setBezelCornerRadius(2.5);
    hud_->setMargin(10);
    hud_->setXOffset(0);
    hud_->setYOffset(offsetY);
    hud_->setRemoveFromSuperViewOnHide(true);
    hud_->setBlocksTouches(false);
    std::weak_ptr<QVSendStarView> weak = sharedStarView();
    dismissTimer_ = base::Timer::scheduled(base::fromSeconds(kStarHudSeconds), false, [weak](base::Timer&) {
        if (auto view = weak.lock()) view->dismissHUD();
    });
}

void QVSendStarView::dismissHUD() {
    if (hud_) hud_->hide(true);
    hud_ = nullptr;
}
