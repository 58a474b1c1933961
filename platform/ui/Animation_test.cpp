#include "platform/ui/Animation.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>

#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/TimingFunction.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// The cubic Bézier y(x) found by bisection on x: an independent reference.
double bezierByHand(double x1, double y1, double x2, double y2, double x) {
    auto coord = [](double s, double p1, double p2) {
        double u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    double low = 0, high = 1;
    for (int i = 0; i < 100; ++i) {
        double mid = (low + high) / 2;
        (coord(mid, x1, x2) < x ? low : high) = mid;
    }
    return coord((low + high) / 2, y1, y2);
}

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = Window::create({0, 0, 200, 200});
        view = View::create({0, 0, 10, 10});
        window->addSubview(view);
    }
    double presentedAlpha() { return *numberValue(view->presentationValue("opacity")); }

    base::ScopedVirtualClock clock;
    std::shared_ptr<Window> window;
    std::shared_ptr<View> view;
};

TEST_F(AnimationTest, CurvesHalfWayMatchTheBezierComputedByHand) {
    struct Case {
        AnimationOptions curve;
        double x1, y1, x2, y2;
    } cases[] = {
        {AnimationOptions::CurveLinear, 0, 0, 1, 1},
        {AnimationOptions::CurveEaseIn, 0.42, 0, 1, 1},
        {AnimationOptions::CurveEaseOut, 0, 0, 0.58, 1},
        {AnimationOptions::CurveEaseInOut, 0.42, 0, 0.58, 1},
    };
    for (const auto& c : cases) {
        view->removeAllAnimations();
        view->setAlpha(0);
        View::animate(1.0, 0, c.curve, [&] { view->setAlpha(1); });
        EXPECT_DOUBLE_EQ(view->alpha(), 1);  // the model is final at once
        for (double t : {0.25, 0.5}) {
            clock.advance(250ms);
            EXPECT_NEAR(presentedAlpha(), bezierByHand(c.x1, c.y1, c.x2, c.y2, t), 1e-4);
        }
        clock.advance(1s);
        EXPECT_DOUBLE_EQ(presentedAlpha(), 1);
        EXPECT_FALSE(view->hasAnimations());
    }
}

TEST_F(AnimationTest, FramePositionAndColourAnimateTogether) {
    View::animate(1.0, 0, AnimationOptions::CurveLinear, [&] {
        view->setFrame({100, 50, 20, 30});
        view->setBackgroundColor(gfx::Color::blueColor().withAlpha(1));
    });
    clock.advance(500ms);
    auto state = view->presentationState();
    EXPECT_NEAR(state.position.x, (5 + 110) / 2.0, 1e-6);
    EXPECT_NEAR(state.position.y, (5 + 65) / 2.0, 1e-6);
    EXPECT_NEAR(state.bounds.size.width, 15, 1e-6);
    EXPECT_NEAR(state.backgroundColor.alpha, 0.5, 1e-6);
    EXPECT_NEAR(state.backgroundColor.blue, 1, 1e-6);  // a fade from clear keeps the colour
    EXPECT_EQ(view->frame(), (gfx::Rect{100, 50, 20, 30}));
}

TEST_F(AnimationTest, DelayHoldsTheOldValue) {
    view->setAlpha(0);
    View::animate(1.0, 0.5, AnimationOptions::CurveLinear, [&] { view->setAlpha(1); });
    clock.advance(250ms);
    EXPECT_DOUBLE_EQ(presentedAlpha(), 0);
    clock.advance(750ms);
    EXPECT_NEAR(presentedAlpha(), 0.5, 1e-6);
}

TEST_F(AnimationTest, CompletionRunsOnceFinished) {
    int calls = 0;
    bool finished = false;
    View::animate(0.5, [&] { view->setAlpha(0.5); }, [&](bool f) { ++calls, finished = f; });
    clock.advance(400ms);
    EXPECT_EQ(calls, 0);
    clock.advance(200ms);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(finished);
    clock.advance(1s);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimationTest, RemovedAnimationsCompleteUnfinishedOnce) {
    int calls = 0;
    bool finished = true;
    View::animate(1.0, [&] { view->setAlpha(0.5); }, [&](bool f) { ++calls, finished = f; });
    clock.advance(300ms);
    view->removeAllAnimations();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(finished);
    EXPECT_DOUBLE_EQ(presentedAlpha(), 0.5);  // back to the model at once
    clock.advance(2s);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimationTest, ABlockWithoutChangesCompletesOnTheNextTurn) {
    int calls = 0;
    View::animate(1.0, [] {}, [&](bool f) { calls += f ? 1 : 100; });
    EXPECT_EQ(calls, 0);
    clock.advance(1ms);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimationTest, BeginFromCurrentStateStartsWhereTheViewIs) {
    view->setAlpha(0);
    View::animate(1.0, 0, AnimationOptions::CurveLinear, [&] { view->setAlpha(1); });
    clock.advance(500ms);
    View::animate(1.0, 0, AnimationOptions::CurveLinear | AnimationOptions::BeginFromCurrentState,
                  [&] { view->setAlpha(0); });
    EXPECT_NEAR(presentedAlpha(), 0.5, 1e-6);
    clock.advance(500ms);
    EXPECT_NEAR(presentedAlpha(), 0.25, 1e-6);
}

TEST_F(AnimationTest, RepeatAndAutoreverse) {
    auto fade = BasicAnimation::create("opacity");
    fade->fromValue = 0.0;
    fade->toValue = 1.0;
    fade->duration = 1;
    fade->autoreverses = true;
    fade->repeatCount = 2;
    view->addAnimation(*fade, "fade");
    const struct {
        double at;
        double expected;
    } table[] = {{0.25, 0.25}, {1.25, 0.75}, {2.5, 0.5}, {3.75, 0.25}};
    double now = 0;
    for (const auto& row : table) {
        clock.advance(base::fromSeconds(row.at - now));
        now = row.at;
        EXPECT_NEAR(presentedAlpha(), row.expected, 1e-6) << row.at;
    }
    clock.advance(1s);
    EXPECT_EQ(view->animationForKey("fade"), nullptr);
    EXPECT_DOUBLE_EQ(presentedAlpha(), 1);  // the model again
}

TEST_F(AnimationTest, FillForwardsKeepsTheEndWhenNotRemoved) {
    auto move = BasicAnimation::create("position.x");
    move->toValue = 100.0;
    move->duration = 0.5;
    move->fillMode = FillMode::Forwards;
    move->removedOnCompletion = false;
    view->addAnimation(*move, "move");
    clock.advance(1s);
    EXPECT_NE(view->animationForKey("move"), nullptr);
    EXPECT_DOUBLE_EQ(pointValue(view->presentationValue("position"))->x, 100);
    EXPECT_DOUBLE_EQ(view->center().x, 5);
}

TEST_F(AnimationTest, SpringSettlesAtTheTargetAndBouncesWhenUnderdamped) {
    double maxSeen = 0;
    View::animateWithSpring(1.0, 0, 0.3, 0, AnimationOptions::None, [&] { view->setCenter({105, 5}); });
    for (int i = 0; i < 100; ++i) {
        clock.advance(10ms);
        maxSeen = std::max(maxSeen, pointValue(view->presentationValue("position"))->x);
    }
    EXPECT_GT(maxSeen, 105.5);  // overshoots
    clock.advance(100ms);
    EXPECT_DOUBLE_EQ(pointValue(view->presentationValue("position"))->x, 105);

    auto spring = SpringAnimation::withDampingRatio("position.x", 1, 1, 0);
    EXPECT_NEAR(spring->dampingRatio(), 1, 1e-9);
    EXPECT_NEAR(spring->positionAt(1.0), 1, 2e-3);
    EXPECT_LE(spring->settlingDuration(), 1.05);
    for (double t = 0; t < 1; t += 0.05) EXPECT_LE(spring->positionAt(t), 1 + 1e-9);  // no overshoot
}

TEST_F(AnimationTest, KeyframesHitTheirValuesAtTheirTimes) {
    auto shake = KeyframeAnimation::create("position.x");
    shake->values = {0.0, 10.0, -10.0, 0.0};
    shake->keyTimes = {0, 0.25, 0.75, 1};
    shake->duration = 1;
    view->addAnimation(*shake, "shake");
    const struct {
        double at, expected;
    } table[] = {{0.25, 10}, {0.5, 0}, {0.75, -10}, {0.875, -5}};
    double now = 0;
    for (const auto& row : table) {
        clock.advance(base::fromSeconds(row.at - now));
        now = row.at;
        EXPECT_NEAR(*numberValue(view->presentationValue("position.x")), row.expected, 1e-6) << row.at;
    }
}

TEST_F(AnimationTest, KeyframeBlocksUseRelativeTimes) {
    view->setAlpha(0);
    View::animateKeyframes(1.0, 0, AnimationOptions::None, [&] {
        View::addKeyframe(0, 0.5, [&] { view->setAlpha(1); });
        View::addKeyframe(0.5, 0.5, [&] { view->setAlpha(0.2); });
    });
    clock.advance(250ms);
    EXPECT_NEAR(presentedAlpha(), 0.5, 1e-6);
    clock.advance(250ms);
    EXPECT_NEAR(presentedAlpha(), 1, 1e-6);
    clock.advance(250ms);
    EXPECT_NEAR(presentedAlpha(), 0.6, 1e-6);
    EXPECT_DOUBLE_EQ(view->alpha(), 0.2);
}

TEST_F(AnimationTest, PositionAlongAPathAtAnEvenPace) {
    auto along = KeyframeAnimation::create("position");
    gfx::Path path;
    path.moveTo({0, 0});
    path.lineTo({100, 0});
    path.lineTo({100, 100});
    along->path = path;
    along->duration = 1;
    view->addAnimation(*along);
    clock.advance(250ms);
    auto p = *pointValue(view->presentationValue("position"));
    EXPECT_NEAR(p.x, 50, 0.5);
    EXPECT_NEAR(p.y, 0, 0.5);
    clock.advance(500ms);
    p = *pointValue(view->presentationValue("position"));
    EXPECT_NEAR(p.x, 100, 0.5);
    EXPECT_NEAR(p.y, 50, 0.5);
}

TEST_F(AnimationTest, TransformKeyPathsAndGroups) {
    auto turn = BasicAnimation::create("transform.rotation.z");
    turn->toValue = M_PI;
    auto grow = BasicAnimation::create("transform.scale");
    grow->toValue = 3.0;
    auto group = AnimationGroup::create();
    group->animations = {turn, grow};
    group->duration = 2;
    view->addAnimation(*group, "both");
    clock.advance(1s);
    auto t = *transformValue(view->presentationValue("transform"));
    // A quarter turn at scale 2: +x goes to +y, twice as long.
    EXPECT_NEAR(t.m11, 0, 1e-6);
    EXPECT_NEAR(t.m12, 2, 1e-6);
    EXPECT_NEAR(*numberValue(view->presentationValue("transform.rotation.z")), M_PI / 2, 1e-6);
}

class AnimationRecordingDelegate : public AnimationDelegate {
public:
    void animationDidStart(Animation&) override { ++starts; }
    void animationDidStop(Animation&, bool finished) override { stops.push_back(finished); }
    int starts = 0;
    std::vector<bool> stops;
};

TEST_F(AnimationTest, DelegateHearsStartAndStopAndReplacedAnimationsStopUnfinished) {
    auto delegate = std::make_shared<AnimationRecordingDelegate>();
    auto fade = BasicAnimation::create("opacity");
    fade->toValue = 0.0;
    fade->delegate = delegate;
    view->addAnimation(*fade, "fade");
    clock.advance(100ms);
    EXPECT_EQ(delegate->starts, 1);
    view->addAnimation(*fade, "fade");  // same key: the first is cut short
    clock.advance(1s);
    EXPECT_EQ(delegate->stops, (std::vector<bool>{false, true}));
}

TEST_F(AnimationTest, TransactionCompletionWaitsForItsAnimations) {
    int done = 0;
    Transaction::begin();
    Transaction::setCompletionBlock([&] { ++done; });
    auto fade = BasicAnimation::create("opacity");
    fade->toValue = 0.0;
    fade->duration = 0.5;
    view->addAnimation(*fade);
    Transaction::commit();
    clock.advance(300ms);
    EXPECT_EQ(done, 0);
    clock.advance(300ms);
    EXPECT_EQ(done, 1);
}

TEST_F(AnimationTest, DisabledActionsChangeAtOnce) {
    view->setImplicitAnimationsEnabled(true);
    view->setAlpha(0.5);
    EXPECT_TRUE(view->hasAnimations());
    view->removeAllAnimations();
    Transaction::begin();
    Transaction::setDisableActions(true);
    view->setAlpha(0.1);
    Transaction::commit();
    EXPECT_FALSE(view->hasAnimations());
    EXPECT_DOUBLE_EQ(presentedAlpha(), 0.1);
}

TEST_F(AnimationTest, TimingFunctionsAreMonotonicAndExactAtTheEnds) {
    for (auto name : {TimingFunction::Name::Linear, TimingFunction::Name::EaseIn, TimingFunction::Name::EaseOut,
                      TimingFunction::Name::EaseInEaseOut, TimingFunction::Name::Default}) {
        auto f = TimingFunction::named(name);
        EXPECT_NEAR(f->evaluate(0), 0, 1e-9);
        EXPECT_NEAR(f->evaluate(1), 1, 1e-9);
        double last = 0;
        for (double t = 0; t <= 1; t += 0.01) {
            double v = f->evaluate(t);
            EXPECT_GE(v, last - 1e-9);
            last = v;
        }
    }
}

} // namespace
} // namespace ui
