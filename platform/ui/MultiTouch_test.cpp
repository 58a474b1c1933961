#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Event.h"
#include "platform/ui/Touch.h"
#include "platform/ui/TouchTracker.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// Writes "name:phase×count" for every call it gets into a log shared by all views.
class LoggingView : public View {
public:
    LoggingView(std::string name, const gfx::Rect& frame, std::vector<std::string>& log)
        : View(frame), name_(std::move(name)), log_(log) {}
    void touchesBegan(const TouchSet& touches, const Event&) override { record("began", touches); }
    void touchesMoved(const TouchSet& touches, const Event&) override { record("moved", touches); }
    void touchesEnded(const TouchSet& touches, const Event&) override { record("ended", touches); }
    void touchesCancelled(const TouchSet& touches, const Event&) override { record("cancelled", touches); }

private:
    void record(const char* phase, const TouchSet& touches) {
        std::string entry = name_ + ":" + phase;
        if (touches.size() > 1) entry += "x" + std::to_string(touches.size());
        log_.push_back(entry);
    }
    std::string name_;
    std::vector<std::string>& log_;
};

struct Step {
    PointerEvent::Kind kind;
    std::int64_t finger;
    gfx::Point at;
};

constexpr auto kDown = PointerEvent::Kind::Down;
constexpr auto kMove = PointerEvent::Kind::Move;
constexpr auto kUp = PointerEvent::Kind::Up;
constexpr auto kCancel = PointerEvent::Kind::Cancel;
constexpr gfx::Point kInA{50, 50};
constexpr gfx::Point kInA2{60, 60};
constexpr gfx::Point kInB{150, 50};
constexpr gfx::Point kInB2{160, 40};

// Two views side by side, A on the left and B on the right of a 200×100 window.
class MultiTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = Window::create({0, 0, 200, 100});
        a = std::make_shared<LoggingView>("A", gfx::Rect{0, 0, 100, 100}, log);
        b = std::make_shared<LoggingView>("B", gfx::Rect{100, 0, 100, 100}, log);
        window->addSubview(a);
        window->addSubview(b);
    }
    void play(const std::vector<Step>& steps) {
        for (const auto& step : steps) {
            clock.advance(10ms);
            window->handlePointerEvent({step.kind, step.at, clock.now(), step.finger});
        }
    }

public:  // the case tables reach in
    base::ScopedVirtualClock clock;
    std::vector<std::string> log;
    std::shared_ptr<Window> window;
    std::shared_ptr<LoggingView> a;
    std::shared_ptr<LoggingView> b;
};

TEST_F(MultiTouchTest, FingersFollowThePhonesRules) {
    const struct {
        const char* name;
        bool aExclusive;
        bool aMultiple;
        std::vector<Step> steps;
        std::vector<std::string> expected;
    } cases[] = {
        {"two fingers on two views stay apart",
         false, false,
         {{kDown, 1, kInA}, {kDown, 2, kInB}, {kMove, 1, kInB2}, {kUp, 2, kInB}, {kUp, 1, kInA}},
         {"A:began", "B:began", "A:moved", "B:ended", "A:ended"}},
        {"a second finger on a single-touch view is ignored to its end",
         false, false,
         {{kDown, 1, kInA}, {kDown, 2, kInA2}, {kMove, 2, kInA}, {kUp, 1, kInA}, {kMove, 2, kInB}, {kUp, 2, kInA}},
         {"A:began", "A:ended"}},
        {"a multiple-touch view gets every finger",
         false, true,
         {{kDown, 1, kInA}, {kDown, 2, kInA2}, {kUp, 1, kInA}, {kUp, 2, kInA}},
         {"A:began", "A:began", "A:ended", "A:ended"}},
        {"an exclusive view's touch blocks the other views",
         true, false,
         {{kDown, 1, kInA}, {kDown, 2, kInB}, {kMove, 2, kInB2}, {kUp, 2, kInB}, {kUp, 1, kInA}},
         {"A:began", "A:ended"}},
        {"an exclusive view gets nothing while another view tracks a touch",
         true, false,
         {{kDown, 1, kInB}, {kDown, 2, kInA}, {kUp, 2, kInA}, {kUp, 1, kInB}},
         {"B:began", "B:ended"}},
        {"a refused finger stays refused after the blocker lifts",
         true, false,
         {{kDown, 1, kInA}, {kDown, 2, kInB}, {kUp, 1, kInA}, {kMove, 2, kInB2}, {kUp, 2, kInB}},
         {"A:began", "A:ended"}},
        {"once the exclusive touch has ended, others are served again",
         true, false,
         {{kDown, 1, kInA}, {kUp, 1, kInA}, {kDown, 2, kInB}, {kUp, 2, kInB}},
         {"A:began", "A:ended", "B:began", "B:ended"}},
        {"the mouse and a finger at once",
         false, false,
         {{kDown, PointerEvent::kMouse, kInA}, {kDown, 7, kInB}, {kCancel, PointerEvent::kMouse, kInA},
          {kUp, 7, kInB}},
         {"A:began", "B:began", "A:cancelled", "B:ended"}},
        {"a finger going down again without lifting cancels its old touch",
         false, false,
         {{kDown, 3, kInA}, {kDown, 3, kInB}, {kUp, 3, kInB}},
         {"A:began", "A:cancelled", "B:began", "B:ended"}},
        {"strays of fingers never down are ignored",
         false, false,
         {{kMove, 4, kInA}, {kUp, 4, kInA}, {kCancel, 5, kInB}},
         {}},
    };
    for (const auto& c : cases) {
        SetUp();
        a->setExclusiveTouch(c.aExclusive);
        a->setMultipleTouchEnabled(c.aMultiple);
        play(c.steps);
        EXPECT_EQ(log, c.expected) << c.name;
        EXPECT_TRUE(window->touchTracker().activeTouches().empty()) << c.name;
        log.clear();
    }
}

TEST_F(MultiTouchTest, AnEventCarriesTheStillFingersAsStationary) {
    play({{kDown, 1, kInA}, {kDown, 2, kInB}});
    auto touches = window->touchTracker().activeTouches();
    ASSERT_EQ(touches.size(), 2u);

    // A view that looks at the whole event while finger 2 moves.
    struct Seen {
        std::size_t all = 0;
        TouchPhase first = TouchPhase::Began;
        std::size_t stationary = 0;
    } seen;
    class Watcher : public View {
    public:
        explicit Watcher(Seen& seen) : View({100, 0, 100, 100}), seen_(seen) {}
        void touchesMoved(const TouchSet&, const Event& event) override {
            seen_.all = event.allTouches().size();
            seen_.first = event.allTouches().front()->phase();
            seen_.stationary = 0;
            for (const auto& touch : event.allTouches())
                if (touch->phase() == TouchPhase::Stationary) ++seen_.stationary;
        }
        Seen& seen_;
    };
    auto watcher = std::make_shared<Watcher>(seen);
    window->addSubview(watcher);  // over B; only new touches would reach it
    play({{kUp, 2, kInB}, {kDown, 2, kInB}, {kMove, 2, kInB2}});
    EXPECT_EQ(seen.all, 2u);
    EXPECT_EQ(seen.first, TouchPhase::Stationary);  // finger 1, resting on A
    EXPECT_EQ(seen.stationary, 1u);
    EXPECT_EQ(touches[0]->phase(), TouchPhase::Stationary);
}

TEST_F(MultiTouchTest, TouchesOfOneViewAndPhaseArriveTogether) {
    a->setMultipleTouchEnabled(true);
    play({{kDown, 1, kInA}, {kDown, 2, kInA2}, {kDown, 3, kInB}});
    window->cancelAllTouches();
    EXPECT_EQ(log, (std::vector<std::string>{"A:began", "A:began", "B:began", "A:cancelledx2", "B:cancelled"}));
}

TEST_F(MultiTouchTest, TouchesEndAsCancelledWhenTheirViewOrWindowGoesAway) {
    struct Case {
        const char* name;
        std::function<void(MultiTouchTest&)> disturb;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"view removed", [](MultiTouchTest& t) { t.a->removeFromSuperview(); }, {"A:began", "B:began", "A:cancelled", "B:ended"}},
        {"superview removed",
         [](MultiTouchTest& t) {
             auto holder = View::create({0, 0, 200, 100});
             t.window->addSubview(holder);
             holder->addSubview(t.a);  // moving within the window keeps the touch...
             holder->removeFromSuperview();  // ...leaving it does not
         },
         {"A:began", "B:began", "A:cancelled", "B:ended"}},
        {"view moved into another window",
         [](MultiTouchTest& t) {
             auto other = Window::create({0, 0, 100, 100});
             other->addSubview(t.a);
         },
         {"A:began", "B:began", "A:cancelled", "B:ended"}},
        {"window hidden", [](MultiTouchTest& t) { t.window->setHidden(true); },
         {"A:began", "B:began", "A:cancelled", "B:cancelled"}},
        {"window freed", [](MultiTouchTest& t) { t.window.reset(); },
         {"A:began", "B:began", "A:cancelled", "B:cancelled"}},
    };
    for (const auto& c : cases) {
        SetUp();
        play({{kDown, 1, kInA}, {kDown, 2, kInB}});
        c.disturb(*this);
        if (window) play({{kMove, 1, kInA2}, {kUp, 1, kInA2}, {kUp, 2, kInB}});
        EXPECT_EQ(log, c.expected) << c.name;
        log.clear();
    }
}

TEST_F(MultiTouchTest, HitTestingFindsOnlyVisibleInteractiveViews) {
    const struct {
        const char* name;
        std::function<void(View&)> change;
        bool hitsA;
    } cases[] = {
        {"plain", [](View&) {}, true},
        {"hidden", [](View& v) { v.setHidden(true); }, false},
        {"nearly transparent", [](View& v) { v.setAlpha(0.009); }, false},
        {"faint but there", [](View& v) { v.setAlpha(0.01); }, true},
        {"interaction off", [](View& v) { v.setUserInteractionEnabled(false); }, false},
        {"moved away", [](View& v) { v.setCenter({-100, -100}); }, false},
        {"shrunk about its centre", [](View& v) { v.setTransform(gfx::AffineTransform::scale(0.1, 0.1)); }, false},
        {"grown about its centre", [](View& v) { v.setTransform(gfx::AffineTransform::scale(2, 2)); }, true},
    };
    for (const auto& c : cases) {
        SetUp();
        c.change(*a);
        // (20, 20) lies inside A's frame, outside the middle tenth of it.
        auto hit = window->hitTest({20, 20});
        EXPECT_EQ(hit == a, c.hitsA) << c.name;
        if (!c.hitsA) {
            EXPECT_EQ(hit, window) << c.name;
        }
        play({{kDown, 1, {20, 20}}, {kUp, 1, {20, 20}}});
        EXPECT_EQ(!log.empty(), c.hitsA) << c.name;
        log.clear();
    }
}

} // namespace
} // namespace ui
