#include "app/Room/GiftEffect/QVFrameEffectView.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "app/Room/GiftEffect/QVFrameActor.h"
#include "app/Room/GiftEffect/QVFrameEffect.h"
#include "app/Room/GiftEffect/QVFrameEffectNumView.h"
#include "app/Tools/QVAnimatedImageView.h"
#include "platform/base/Json.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"

namespace {

constexpr auto kTick = std::chrono::microseconds(16667);

// An effect of one actor whose points are given as JSON, in a 750-wide space.
std::shared_ptr<QVFrameEffect> effectWithPoints(const std::string& points, std::uint64_t num = 0) {
    auto element = base::Json::parse("{\"count\":2,\"width\":100,\"height\":100,\"path\":{\"base\":{\"m\":750,\"w\":"
                                     "150},\"points\":" +
                                     points + "}}");
    auto actor = QVFrameActor::initWithDic(element.value(), 0, "/nonexistent/pack");
    auto effect = QVFrameEffect::withActors({actor});
    effect->setNum(num);
    return effect;
}

TEST(QVFrameEffectViewTest, KeyPointsFollowTheDisplayFrames) {
    auto view = QVFrameEffectView::create({0, 0, 375, 667});
    view->playEffect(effectWithPoints("[{\"x\":10,\"y\":20},{\"x\":30,\"y\":40,\"al\":51},{\"x\":50,\"y\":60}]"));
    ASSERT_EQ(view->frameAnimViews().size(), 1u);
    auto image = view->frameAnimViews()[0];
    EXPECT_EQ(image->center(), (gfx::Point{10, 20}));  // the first point at once
    EXPECT_DOUBLE_EQ(image->anchorPoint().x, 0);
    // Display frames at which the step index moves on: 3 (point 0 again), 5 (point 1), 8 (point 2).
    std::vector<int> applied;
    for (int frame = 1; frame <= 10; ++frame) {
        const auto before = view->frameStates()[0].stepIndex;
        view->tick(1.0 / 60);
        if (view->frameStates()[0].stepIndex != before) applied.push_back(frame);
        if (frame == 5) {
            EXPECT_EQ(image->center(), (gfx::Point{30, 40}));
            EXPECT_NEAR(image->alpha(), 0.2, 1e-6);
        }
    }
    EXPECT_EQ(applied, (std::vector<int>{3, 5, 8}));
    EXPECT_TRUE(view->frameStates()[0].finished);
    EXPECT_EQ(image->superview(), nullptr);  // finished: the image views leave
    EXPECT_EQ(view->frameViews()[0]->superview(), view);  // the containers stay for the host
}

TEST(QVFrameEffectViewTest, SquareSpaceScaledToTheWidth) {
    struct Case {
        gfx::Size size;
        double scale;
        double top;
    } cases[] = {{{375, 667}, 0.5, 0}, {{667, 375}, 667.0 / 750, -125.25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.width);
        auto view = QVFrameEffectView::create({{0, 0}, c.size});
        view->playEffect(effectWithPoints("[{}]"));
        auto container = view->frameViews()[0];
        EXPECT_DOUBLE_EQ(container->transform().a, c.scale);
        EXPECT_DOUBLE_EQ(container->frame().origin.y, c.top);
        EXPECT_DOUBLE_EQ(container->frame().size.width, c.size.width);
    }
}

TEST(QVFrameEffectViewTest, CountBadge) {
    base::ScopedVirtualClock clock;
    auto one = QVFrameEffectView::create({0, 0, 375, 667});
    one->playEffect(effectWithPoints("[{}]", 1));
    EXPECT_EQ(one->numView(), nullptr);

    auto two = QVFrameEffectView::create({0, 0, 375, 667});
    two->playEffect(effectWithPoints("[{}]", 2));
    ASSERT_NE(two->numView(), nullptr);
    EXPECT_EQ(two->numView()->glyphViews().size(), 2u);
    EXPECT_DOUBLE_EQ(two->numView()->alpha(), 1);  // the model value; the fade is an animation
    EXPECT_DOUBLE_EQ(two->numView()->presentationState().opacity, 0);
    clock.advance(std::chrono::milliseconds(160));
    EXPECT_DOUBLE_EQ(two->numView()->presentationState().opacity, 1);
    EXPECT_DOUBLE_EQ(two->numView()->frame().maxX(), 375);
    EXPECT_DOUBLE_EQ(two->numView()->frame().maxY(), 0.75 * 375);

    auto badge = QVFrameEffectNumView::create();
    badge->setNum(1314);
    auto glyphs = badge->glyphViews();
    ASSERT_EQ(glyphs.size(), 5u);  // the sign, 1, 3, 1, 4
    double total = 0;
    for (const auto& g : glyphs) total += 0.9 * g->frame().size.width;
    const double start = (badge->bounds().size.width - total) * 0.5 + 3;
    EXPECT_DOUBLE_EQ(glyphs[0]->frame().origin.x, start - 3);
    EXPECT_DOUBLE_EQ(glyphs[1]->frame().origin.x, start + 0.9 * glyphs[0]->frame().size.width);
    for (std::size_t i = 2; i < glyphs.size(); ++i) {
        EXPECT_DOUBLE_EQ(glyphs[i]->frame().origin.x - glyphs[i - 1]->frame().origin.x,
                         0.9 * glyphs[i - 1]->frame().size.width);
        EXPECT_DOUBLE_EQ(glyphs[i]->frame().maxY(), badge->bounds().size.height - 8);
    }
}

TEST(QVFrameEffectViewTest, SecondPlayIgnoredAndTheLinkFollowsTheWindow) {
    base::ScopedVirtualClock clock;
    auto window = ui::Window::create({0, 0, 375, 667});
    auto view = QVFrameEffectView::create({0, 0, 375, 667});
    window->addSubview(view);
    auto first = effectWithPoints("[{\"n\":1000},{\"x\":5}]");
    view->playEffect(first);
    view->playEffect(effectWithPoints("[{}]"));
    EXPECT_EQ(view->effect(), first);
    EXPECT_TRUE(view->isTicking());
    clock.advance(kTick * 30);
    const double played = view->frameStates()[0].time;
    EXPECT_GT(played, 0.4);
    view->removeFromSuperview();
    EXPECT_FALSE(view->isTicking());
    clock.advance(kTick * 30);
    EXPECT_DOUBLE_EQ(view->frameStates()[0].time, played);  // paused where it stood
    window->addSubview(view);
    EXPECT_TRUE(view->isTicking());
    clock.advance(kTick * 70);
    EXPECT_TRUE(view->frameStates()[0].finished);
    EXPECT_FALSE(view->isTicking());
}

} // namespace
