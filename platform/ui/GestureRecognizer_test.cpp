#include "platform/ui/GestureRecognizer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Number.h"
#include "platform/base/PropertyObserver.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/Value.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/ui/InteractionEvents.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;
using Kind = PointerEvent::Kind;
using State = GestureRecognizerState;

// Records the touches a view gets.
class TouchLogView : public View {
public:
    using View::View;
    void touchesBegan(const TouchSet&, const Event&) override { log.push_back("began"); }
    void touchesMoved(const TouchSet&, const Event&) override { log.push_back("moved"); }
    void touchesEnded(const TouchSet&, const Event&) override { log.push_back("ended"); }
    void touchesCancelled(const TouchSet&, const Event&) override { log.push_back("cancelled"); }
    std::vector<std::string> log;
};

// Records every key-value change an object reports.
class ChangeRecorder : public base::PropertyObserver {
public:
    void propertyDidChange(base::Object&, std::string_view key, const base::ObjectPtr& oldValue,
                           const base::ObjectPtr& newValue) override {
        changes.push_back({std::string(key), oldValue, newValue});
    }
    struct Change {
        std::string key;
        base::ObjectPtr oldValue, newValue;
    };
    std::vector<Change> changes;
};

std::int64_t number(const base::ObjectPtr& value) {
    auto n = base::as<base::Number>(value);
    return n ? n->integerValue() : -1;
}

class GestureTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = Window::create({0, 0, 375, 667});
        view = std::make_shared<TouchLogView>(gfx::Rect{0, 0, 375, 667});
        window->addSubview(view);
    }

    void at(base::Duration step) { clock.advance(step); }
    void send(Kind kind, gfx::Point p, std::int64_t finger = PointerEvent::kMouse) {
        window->handlePointerEvent({kind, p, base::Clock::now(), finger});
    }
    void tap(gfx::Point p) {
        send(Kind::Down, p);
        at(50ms);
        send(Kind::Up, p);
    }
    // A straight drag in `steps` moves of 16 ms.
    void drag(gfx::Point from, gfx::Point to, int steps) {
        send(Kind::Down, from);
        for (int i = 1; i <= steps; ++i) {
            at(16ms);
            double t = double(i) / steps;
            send(Kind::Move, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        send(Kind::Up, to);
    }
    template <class R>
    std::shared_ptr<R> add(std::vector<std::string>& log, const std::string& name) {
        auto r = std::make_shared<R>();
        r->addHandler([&log, name](GestureRecognizer& g) {
            static const char* names[] = {"possible", "began", "changed", "ended", "cancelled", "failed"};
            log.push_back(name + ":" + names[static_cast<int>(g.state())]);
        });
        view->addGestureRecognizer(r);
        return r;
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<Window> window;
    std::shared_ptr<TouchLogView> view;
};

TEST_F(GestureTest, ASingleTapWaitingForADoubleTapFiresOnlyAfterTheWindow) {
    std::vector<std::string> log;
    auto single = add<TapGestureRecognizer>(log, "single");
    auto twice = add<TapGestureRecognizer>(log, "double");
    twice->setNumberOfTapsRequired(2);
    single->requireGestureRecognizerToFail(twice);

    auto start = base::Clock::now();
    tap({100, 100});
    EXPECT_TRUE(log.empty());
    at(TapGestureRecognizer::kMaximumTapInterval - 10ms);
    EXPECT_TRUE(log.empty()) << "still inside the double-tap window";
    at(20ms);
    EXPECT_EQ(log, (std::vector<std::string>{"single:ended"}));
    EXPECT_GE(base::Clock::now() - start, TapGestureRecognizer::kMaximumTapInterval);
    EXPECT_EQ(single->state(), State::Possible);
    EXPECT_EQ(twice->state(), State::Possible);

    // A double tap fires the double alone.
    log.clear();
    at(1s);
    tap({100, 100});
    at(100ms);
    tap({102, 101});
    at(1s);
    EXPECT_EQ(log, (std::vector<std::string>{"double:ended"}));
}

TEST_F(GestureTest, ALongPressBeginsAtHalfASecond) {
    std::vector<std::string> log;
    auto press = add<LongPressGestureRecognizer>(log, "press");
    send(Kind::Down, {100, 100});
    at(490ms);
    EXPECT_TRUE(log.empty());
    at(10ms);
    EXPECT_EQ(log, (std::vector<std::string>{"press:began"}));
    // The view's touch is cancelled once the press is recognised.
    EXPECT_EQ(view->log, (std::vector<std::string>{"began", "cancelled"}));
    at(16ms);
    send(Kind::Move, {150, 100});
    send(Kind::Up, {150, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"press:began", "press:changed", "press:ended"}));
    EXPECT_EQ(view->log.size(), 2u);

    // Moving more than the allowance first makes it fail; so does lifting early.
    log.clear();
    send(Kind::Down, {100, 100});
    at(100ms);
    send(Kind::Move, {111, 100});
    at(1s);
    send(Kind::Up, {111, 100});
    send(Kind::Down, {100, 100});
    at(300ms);
    send(Kind::Up, {100, 100});
    at(1s);
    EXPECT_TRUE(log.empty());
}

TEST_F(GestureTest, StateChangesReachAKeyValueObserver) {
    std::vector<std::string> log;
    auto pan = add<PanGestureRecognizer>(log, "pan");
    auto recorder = std::make_shared<ChangeRecorder>();
    base::setPropertyObserver(*pan, recorder);
    drag({100, 100}, {100, 200}, 5);
    std::vector<std::pair<std::int64_t, std::int64_t>> seen;
    for (const auto& c : recorder->changes) {
        EXPECT_EQ(c.key, "state");
        seen.emplace_back(number(c.oldValue), number(c.newValue));
    }
    auto n = [](State s) { return static_cast<std::int64_t>(s); };
    EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, std::int64_t>>{{n(State::Possible), n(State::Began)},
                                                                         {n(State::Began), n(State::Changed)},
                                                                         {n(State::Changed), n(State::Ended)},
                                                                         {n(State::Ended), n(State::Possible)}}));
    base::setPropertyObserver(*pan, nullptr);
}

TEST_F(GestureTest, APanFollowsTheFingerAndMeasuresItsSpeed) {
    std::vector<std::string> log;
    auto pan = add<PanGestureRecognizer>(log, "pan");
    std::vector<gfx::Point> translations;
    gfx::Point velocity;
    pan->addHandler([&](GestureRecognizer&) {
        translations.push_back(pan->translationInView(view.get()));
        velocity = pan->velocityInView(view.get());
    });
    send(Kind::Down, {100, 100});
    at(16ms);
    send(Kind::Move, {100, 105});  // within the hysteresis: nothing yet
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(view->log, (std::vector<std::string>{"began", "moved"}));
    for (double y = 121; y <= 169; y += 16) {
        at(16ms);
        send(Kind::Move, {100, y});
    }
    send(Kind::Up, {100, 169});
    EXPECT_EQ(log, (std::vector<std::string>{"pan:began", "pan:changed", "pan:changed", "pan:changed", "pan:ended"}));
    // Counted from where it began: 1:1 with the finger, no jump.
    EXPECT_EQ(translations, (std::vector<gfx::Point>{{0, 0}, {0, 16}, {0, 32}, {0, 48}, {0, 48}}));
    EXPECT_NEAR(velocity.y, 1000, 1);  // 16 points a frame of 16 ms
    EXPECT_EQ(view->log, (std::vector<std::string>{"began", "moved", "cancelled"}));

    // A touch that does not move far enough fails the pan and stays the view's.
    log.clear();
    view->log.clear();
    tap({50, 50});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(view->log, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(pan->state(), State::Possible);
}

// Answers as set up.
class TestDelegate : public GestureRecognizerDelegate {
public:
    bool begin = true, receive = true, together = false;
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return begin; }
    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) override { return receive; }
    bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) override {
        return together;
    }
};

// A view that refuses its own recognisers.
class RefusingView : public TouchLogView {
public:
    using TouchLogView::TouchLogView;
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return false; }
};

TEST_F(GestureTest, DelegatesAndTheViewMayVeto) {
    std::vector<std::string> log;
    auto pan = add<PanGestureRecognizer>(log, "pan");
    auto swipe = add<SwipeGestureRecognizer>(log, "swipe");
    swipe->setDirection(SwipeDirection::Down);
    auto delegate = std::make_shared<TestDelegate>();
    pan->setDelegate(delegate);

    // The first to recognise wins; the other fails.
    drag({100, 100}, {100, 300}, 10);
    std::vector<std::string> panOnly{"pan:began"};
    panOnly.insert(panOnly.end(), 9, "pan:changed");
    panOnly.push_back("pan:ended");
    EXPECT_EQ(log, panOnly);

    const struct {
        const char* name;
        std::function<void()> set;
        std::vector<std::string> expectedFirst;
    } cases[] = {
        {"should begin: no", [&] { delegate->begin = false; }, {"swipe:ended"}},
        {"should receive touch: no", [&] { delegate->receive = false; }, {"swipe:ended"}},
        {"simultaneous", [&] { delegate->together = true; }, {"pan:began", "pan:changed", "swipe:ended"}},
    };
    for (const auto& c : cases) {
        *delegate = TestDelegate();
        c.set();
        log.clear();
        at(1s);
        drag({100, 100}, {100, 300}, 10);
        ASSERT_GE(log.size(), c.expectedFirst.size()) << c.name;
        EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + c.expectedFirst.size()), c.expectedFirst)
            << c.name;
    }

    // The view's own answer.
    auto refusing = std::make_shared<RefusingView>(gfx::Rect{0, 0, 375, 667});
    window->addSubview(refusing);
    auto own = std::make_shared<PanGestureRecognizer>();
    refusing->addGestureRecognizer(own);
    int ownCalls = 0;
    own->addHandler([&](GestureRecognizer&) { ++ownCalls; });
    drag({100, 100}, {100, 300}, 10);
    EXPECT_EQ(ownCalls, 0);
    EXPECT_EQ(refusing->log.back(), "ended");

    // A disabled recogniser takes no touches.
    refusing->removeFromSuperview();
    log.clear();
    pan->setEnabled(false);
    swipe->setEnabled(false);
    drag({100, 100}, {100, 300}, 10);
    EXPECT_TRUE(log.empty());
}

TEST_F(GestureTest, SwipesPinchesAndEdgePans) {
    std::vector<std::string> log;
    auto swipe = add<SwipeGestureRecognizer>(log, "swipe");
    swipe->setDirection(SwipeDirection::Left | SwipeDirection::Up);
    const struct {
        gfx::Point to;
        bool fires;
    } swipes[] = {{{60, 200}, true}, {{100, 160}, true}, {{140, 200}, false}, {{60, 140}, false}};
    for (const auto& s : swipes) {
        log.clear();
        at(1s);
        drag({100, 200}, s.to, 4);
        EXPECT_EQ(log.size(), s.fires ? 1u : 0u) << s.to.x << "," << s.to.y;
    }
    // Too slow is no swipe.
    log.clear();
    drag({100, 200}, {60, 200}, 60);
    EXPECT_TRUE(log.empty());
    view->removeGestureRecognizer(swipe);

    view->setMultipleTouchEnabled(true);
    auto pinch = add<PinchGestureRecognizer>(log, "pinch");
    double scale = 0;
    pinch->addHandler([&](GestureRecognizer&) { scale = pinch->scale(); });
    send(Kind::Down, {100, 300}, 1);
    send(Kind::Down, {200, 300}, 2);
    at(16ms);
    send(Kind::Move, {50, 300}, 1);
    at(16ms);
    send(Kind::Move, {250, 300}, 2);
    send(Kind::Up, {250, 300}, 2);
    send(Kind::Up, {50, 300}, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"pinch:began", "pinch:changed", "pinch:ended"}));
    EXPECT_DOUBLE_EQ(scale, 2.0);
    view->removeGestureRecognizer(pinch);

    log.clear();
    auto edge = add<ScreenEdgePanGestureRecognizer>(log, "edge");
    edge->setEdges(RectEdge::Left);
    drag({100, 300}, {200, 300}, 5);  // not at the edge
    drag({5, 300}, {0, 300}, 5);      // at the edge but towards it
    EXPECT_TRUE(log.empty());
    drag({5, 300}, {200, 300}, 5);
    EXPECT_EQ(log.front(), "edge:began");
    EXPECT_EQ(log.back(), "edge:ended");
}

TEST_F(GestureTest, DelayedTouchesReachTheViewOnlyIfTheRecogniserFails) {
    std::vector<std::string> log;
    auto pan = add<PanGestureRecognizer>(log, "pan");
    pan->setDelaysTouchesBegan(true);
    tap({100, 100});
    EXPECT_EQ(view->log, (std::vector<std::string>{"began", "ended"}));
    view->log.clear();
    drag({100, 100}, {100, 200}, 5);
    EXPECT_TRUE(view->log.empty());
    EXPECT_EQ(log.back(), "pan:ended");
}

TEST_F(GestureTest, IgnoringInteractionDropsTouchesAndNests) {
    tap({10, 10});
    beginIgnoringInteractionEvents();
    beginIgnoringInteractionEvents();
    tap({10, 10});
    endIgnoringInteractionEvents();
    tap({10, 10});
    EXPECT_TRUE(isIgnoringInteractionEvents());
    endIgnoringInteractionEvents();
    EXPECT_FALSE(isIgnoringInteractionEvents());
    tap({10, 10});
    EXPECT_EQ(view->log, (std::vector<std::string>{"began", "ended", "began", "ended"}));
}

TEST_F(GestureTest, GeometryChangesReachAKeyValueObserver) {
    auto recorder = std::make_shared<ChangeRecorder>();
    base::setPropertyObserver(*view, recorder);
    view->setCenter({200, 300});
    view->setBounds({0, 0, 100, 50});
    view->setTransform(gfx::AffineTransform::scale(2, 2));
    std::vector<std::string> keys;
    for (const auto& c : recorder->changes) keys.push_back(c.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"frame", "center", "frame", "bounds", "frame", "transform"}));
    auto oldCenter = base::as<base::Value>(recorder->changes[1].oldValue)->get<gfx::Point>();
    auto newCenter = base::as<base::Value>(recorder->changes[1].newValue)->get<gfx::Point>();
    EXPECT_EQ(*oldCenter, (gfx::Point{187.5, 333.5}));
    EXPECT_EQ(*newCenter, (gfx::Point{200, 300}));
    recorder->changes.clear();
    view->setCenter(view->center());  // nothing changes, nothing is told
    EXPECT_TRUE(recorder->changes.empty());
    base::setPropertyObserver(*view, nullptr);
}

} // namespace
} // namespace ui
