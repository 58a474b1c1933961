#include "app/Room/GiftEffect/RMFlowingEffectView.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "platform/gfx/Image.h"
#include "platform/gfx/Path.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Screen.h"

std::shared_ptr<RMFlowingEffectView> RMFlowingEffectView::create(const gfx::Rect& frame) {
    return std::make_shared<RMFlowingEffectView>(frame);
}

RMFlowingEffectView::RMFlowingEffectView(const gfx::Rect& frame)
    : ui::View(frame.size.width > 0 && frame.size.height > 0 ? frame : gfx::Rect{frame.origin, {44, 450}}) {
    setUserInteractionEnabled(false);
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    random_ = [engine] { return static_cast<std::uint32_t>((*engine)()); };
}

std::uint32_t RMFlowingEffectView::uniform(double n) {
    const auto whole = static_cast<std::int64_t>(n);
    if (whole <= 0) return 0;
    return random_() % static_cast<std::uint32_t>(whole);
}

double RMFlowingEffectView::sign() { return (random_() & 1) ? 1 : -1; }

void RMFlowingEffectView::addImage(const std::shared_ptr<gfx::Image>& image, gfx::Size size) {
    if (!image || image->size().isEmpty()) return;
    auto heart = ui::View::create({{0, 0}, size});
    heart->setUserInteractionEnabled(false);
    heart->setCenter({bounds().size.width / 2, bounds().size.height});
    heart->setContents(image);
    heart->setContentsScale(ui::Screen::main().scale());
    addSubview(heart);
    auto group = newAnimation(heart->frame());
    std::weak_ptr<ui::View> weakHeart = heart;
    // The heart lives exactly as long as its animation.
    group->completion = [weakHeart](bool) {
        if (auto strong = weakHeart.lock()) strong->removeFromSuperview();
    };
    heart->addAnimation(*group);
}

std::shared_ptr<ui::AnimationGroup> RMFlowingEffectView::newAnimation(const gfx::Rect& frame) {
    using ui::TimingFunction;
    const double cx = frame.midX(), cy = frame.midY(), w = frame.size.width;
    const double h = bounds().size.height;
    const double s = sign();

    const double endX = cx + s * uniform(2 * w);
    const double endY = h / 6 + uniform(h / 4);
    const double g = sign() * (w / 2 + uniform(2 * w));
    const double c = std::max({endY, static_cast<double>(uniform(8 * w)), w});
    gfx::Path curve;
    curve.moveTo({cx, cy});
    curve.curveTo({endX, endY}, {cx + g, h - c}, {cx - 1.5 * g, c});

    auto position = ui::KeyframeAnimation::create("position");
    position->path = curve;
    position->timingFunction = TimingFunction::named(TimingFunction::Name::Linear);

    auto opacity = ui::BasicAnimation::create("opacity");
    opacity->fromValue = 0.95;
    opacity->toValue = 0.0;
    opacity->timingFunction = TimingFunction::named(TimingFunction::Name::EaseIn);

    // The scale and sway steps hold their last value until the group ends.
    auto kept = [](const char* keyPath, double to, double begin, double duration, TimingFunction::Name curve) {
        auto animation = ui::BasicAnimation::create(keyPath);
        animation->toValue = to;
        animation->beginTime = begin;
        animation->duration = duration;
        animation->timingFunction = TimingFunction::named(curve);
        animation->fillMode = ui::FillMode::Forwards;
        animation->removedOnCompletion = false;
        return animation;
    };
    auto pop = kept("transform.scale", 0.8, 0, 0.2, TimingFunction::Name::EaseInEaseOut);
    pop->fromValue = 0.0;
    auto settle = kept("transform.scale", 0.7, 0.2, 0.2, TimingFunction::Name::EaseInEaseOut);
    auto swell = kept("transform.scale", 1.4, 0.4, 5, TimingFunction::Name::Linear);

    auto group = ui::AnimationGroup::create();
    group->duration = 5 + 2.0 * uniform(100) / 100;
    auto sway = kept("transform.rotation.z", s * std::numbers::pi / (16 + 0.2 * uniform(10)), 0.2, group->duration,
                     TimingFunction::Name::EaseInEaseOut);
    position->duration = group->duration;
    opacity->duration = group->duration;

    group->animations = {position, opacity, pop, settle, swell, sway};
    group->fillMode = ui::FillMode::Forwards;
    group->removedOnCompletion = false;
    return group;
}
