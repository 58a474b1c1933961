#include "platform/ui/TouchTracker.h"

#include <gtest/gtest.h>
#include <string>

#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// Records the touches it gets, as "phase@x,y#tapCount".
class TouchRecordingView : public View {
public:
    using View::View;
    void touchesBegan(const TouchSet& touches, const Event& event) override { record("began", touches, event); }
    void touchesMoved(const TouchSet& touches, const Event& event) override { record("moved", touches, event); }
    void touchesEnded(const TouchSet& touches, const Event& event) override { record("ended", touches, event); }
    void touchesCancelled(const TouchSet& touches, const Event& event) override {
        record("cancelled", touches, event);
    }

    std::vector<std::string> log;
    std::shared_ptr<Touch> lastTouch;

private:
    void record(const char* phase, const TouchSet& touches, const Event& event) {
        ASSERT_EQ(touches.size(), 1u);
        lastTouch = touches.front();
        EXPECT_EQ(event.touchesForView(lastTouch->view().get()), touches);
        gfx::Point p = lastTouch->locationInView(this);
        log.push_back(std::string(phase) + "@" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + "#" +
                      std::to_string(lastTouch->tapCount()));
    }
};

class TouchTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = Window::create({0, 0, 200, 200});
        button = std::make_shared<TouchRecordingView>(gfx::Rect{100, 100, 50, 50});
        window->addSubview(button);
    }

    void send(PointerEvent::Kind kind, gfx::Point location, base::Duration at) {
        window->handlePointerEvent({kind, location, base::TimePoint(at)});
    }
    void click(gfx::Point location, base::Duration at) {
        send(PointerEvent::Kind::Down, location, at);
        send(PointerEvent::Kind::Up, location, at + 50ms);
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<TouchRecordingView> button;
};

TEST_F(TouchTrackerTest, PressDragReleaseBecomesOneTouch) {
    send(PointerEvent::Kind::Move, {110, 110}, 0ms);  // button up: nothing
    send(PointerEvent::Kind::Down, {110, 120}, 10ms);
    auto touch = button->lastTouch;
    send(PointerEvent::Kind::Move, {130, 125}, 20ms);
    // Leaving the view keeps delivering to the view the touch began in.
    send(PointerEvent::Kind::Move, {10, 10}, 30ms);
    send(PointerEvent::Kind::Up, {12, 14}, 40ms);
    EXPECT_EQ(button->log,
              (std::vector<std::string>{"began@10,20#1", "moved@30,25#1", "moved@-90,-90#1", "ended@-88,-86#1"}));
    EXPECT_EQ(button->lastTouch, touch);
    EXPECT_EQ(touch->phase(), TouchPhase::Ended);
    EXPECT_EQ(touch->previousLocationInWindow(), (gfx::Point{10, 10}));
    EXPECT_EQ(touch->timestamp(), base::TimePoint(40ms));
    EXPECT_EQ(touch->view(), button);
    EXPECT_EQ(touch->window(), window);
    EXPECT_EQ(window->touchTracker().activeTouch(), nullptr);
}

TEST_F(TouchTrackerTest, TapCountFollowsQuickNearbyClicks) {
    const struct {
        const char* name;
        base::Duration gap;  // from the previous release to the next press
        gfx::Point second;
        int expected;
    } cases[] = {
        {"quick and near", 100ms, {112, 112}, 2},
        {"at the interval", TouchTracker::kMultiTapInterval, {110, 110}, 2},
        {"too slow", TouchTracker::kMultiTapInterval + 1ms, {110, 110}, 1},
        {"too far", 100ms, {110 + TouchTracker::kMultiTapDistance + 1, 110}, 1},
    };
    base::Duration now = 0ms;
    for (const auto& c : cases) {
        now += 10s;  // far apart from the previous case
        click({110, 110}, now);
        send(PointerEvent::Kind::Down, c.second, now + 50ms + c.gap);
        EXPECT_EQ(button->lastTouch->tapCount(), c.expected) << c.name;
        send(PointerEvent::Kind::Up, c.second, now + 60ms + c.gap);
    }

    // A third quick click counts on.
    now += 10s;
    click({110, 110}, now);
    click({110, 110}, now + 100ms);
    click({110, 110}, now + 200ms);
    EXPECT_EQ(button->lastTouch->tapCount(), 3);

    // A drag is not a tap: the click after it starts again at one.
    now += 10s;
    send(PointerEvent::Kind::Down, {110, 110}, now);
    send(PointerEvent::Kind::Move, {140, 110}, now + 10ms);
    send(PointerEvent::Kind::Up, {110, 110}, now + 20ms);
    click({110, 110}, now + 100ms);
    EXPECT_EQ(button->lastTouch->tapCount(), 1);
}

TEST_F(TouchTrackerTest, CancelAndMissingReleaseEndTheTouch) {
    send(PointerEvent::Kind::Down, {110, 110}, 0ms);
    send(PointerEvent::Kind::Cancel, {0, 0}, 10ms);
    EXPECT_EQ(button->log.back(), "cancelled@10,10#1");
    send(PointerEvent::Kind::Up, {110, 110}, 20ms);  // stray release: nothing
    EXPECT_EQ(button->log.size(), 2u);

    send(PointerEvent::Kind::Down, {110, 110}, 1s);
    send(PointerEvent::Kind::Down, {120, 120}, 2s);  // the release never came
    EXPECT_EQ(button->log, (std::vector<std::string>{"began@10,10#1", "cancelled@10,10#1", "began@10,10#1",
                                                     "cancelled@10,10#1", "began@20,20#1"}));
}

TEST_F(TouchTrackerTest, AViewRemovedDuringATouchIsCancelledAndLetGo) {
    send(PointerEvent::Kind::Down, {110, 110}, 0ms);
    auto touch = button->lastTouch;
    std::weak_ptr<TouchRecordingView> weakButton = button;
    button->lastTouch.reset();  // the test's own link back to the touch
    button->removeFromSuperview();
    EXPECT_EQ(button->log, (std::vector<std::string>{"began@10,10#1", "cancelled@10,10#1"}));
    EXPECT_EQ(touch->phase(), TouchPhase::Cancelled);
    button.reset();
    // Neither the window nor the cancelled touch keeps the view any longer.
    EXPECT_TRUE(weakButton.expired());
    EXPECT_EQ(touch->view(), nullptr);
    // What the pointer does until it lifts reaches nobody.
    send(PointerEvent::Kind::Move, {120, 110}, 10ms);
    send(PointerEvent::Kind::Up, {120, 110}, 20ms);
    EXPECT_EQ(touch->phase(), TouchPhase::Cancelled);
    EXPECT_EQ(window->touchTracker().activeTouch(), nullptr);
}

TEST_F(TouchTrackerTest, UnhandledTouchesGoUpTheResponderChain) {
    auto inner = View::create({0, 0, 10, 10});
    button->addSubview(inner);
    send(PointerEvent::Kind::Down, {105, 105}, 0ms);
    ASSERT_EQ(button->log.size(), 1u);
    EXPECT_EQ(button->lastTouch->view(), inner);
    EXPECT_EQ(button->log.front(), "began@5,5#1");

    // Nothing interactive under the pointer outside the window: no delivery, no crash.
    send(PointerEvent::Kind::Up, {105, 105}, 10ms);
    send(PointerEvent::Kind::Down, {-5, -5}, 1s);
    send(PointerEvent::Kind::Up, {-5, -5}, 1100ms);
    EXPECT_EQ(button->log.size(), 2u);
}

} // namespace
} // namespace ui
