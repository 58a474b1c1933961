#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/Timer.h"
#include "platform/ui/Control.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Event.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace ui {
namespace {

using namespace std::chrono_literals;
using testing::Finger;

// Logs each call with the flags of the moment; runs of didScroll count as one entry.
class ScrollRecordingDelegate : public ScrollViewDelegate {
public:
    std::vector<std::string> log;
    gfx::Point endVelocity;
    gfx::Point endTarget;
    int scrolls = 0;

    void scrollViewDidScroll(ScrollView& s) override {
        ++scrolls;
        add(s, "didScroll");
    }
    void scrollViewWillBeginDragging(ScrollView& s) override { add(s, "willBeginDragging"); }
    void scrollViewWillEndDragging(ScrollView& s, gfx::Point velocity, gfx::Point& target) override {
        endVelocity = velocity;
        endTarget = target;
        add(s, "willEndDragging");
    }
    void scrollViewDidEndDragging(ScrollView& s, bool decelerate) override {
        add(s, fmt::format("didEndDragging({})", decelerate));
    }
    void scrollViewWillBeginDecelerating(ScrollView& s) override { add(s, "willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ScrollView& s) override { add(s, "didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView& s) override { add(s, "didEndScrollingAnimation"); }

private:
    void add(ScrollView& s, const std::string& name) {
        // t: tracking, d: dragging, c: decelerating
        std::string entry = fmt::format("{} t{}d{}c{}", name, int(s.isTracking()), int(s.isDragging()),
                                        int(s.isDecelerating()));
        if (!log.empty() && log.back() == entry && name == "didScroll") return;
        log.push_back(entry);
    }
};

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = Window::create({0, 0, 320, 480});
        scroll = ScrollView::create({0, 0, 320, 480});
        scroll->setContentSize({320, 10000});
        scroll->setDelegate(delegate);
        window->addSubview(scroll);
    }
    void settle() {
        ASSERT_TRUE(Finger::waitUntil(clock, [&] { return !scroll->isDecelerating() && !scroll->isDragging(); }));
        Finger::wait(clock, 2);
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<Window> window;
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<ScrollRecordingDelegate> delegate = std::make_shared<ScrollRecordingDelegate>();
};

TEST_F(ScrollViewTest, AFlingDeceleratesAndStopsWithTheDelegateCallsAndFlagsInOrder) {
    Finger f(*window, clock);
    f.flick({160, 400}, {160, 100}, 6);  // 300 points in 0.1 s, upwards
    double atRelease = scroll->contentOffset().y;
    // 1:1 once the drag began: the first 50-point move only started it.
    EXPECT_NEAR(atRelease, 250, 1);
    settle();
    std::vector<std::string> expected{
        "willBeginDragging t1d1c0",   "didScroll t1d1c0",      "willEndDragging t0d1c0",
        "didEndDragging(true) t0d0c0", "willBeginDecelerating t0d0c1", "didScroll t0d0c1",
        "didEndDecelerating t0d0c0",
    };
    EXPECT_EQ(delegate->log, expected);
    EXPECT_GT(delegate->endVelocity.y, 1);  // points per millisecond, the content's way
    EXPECT_EQ(delegate->endVelocity.x, 0);
    EXPECT_GT(delegate->endTarget.y, atRelease + 500);
    EXPECT_NEAR(scroll->contentOffset().y, delegate->endTarget.y, 0.5);
    EXPECT_EQ(base::RunLoop::main().currentMode(), base::RunLoopMode::Default);
}

TEST_F(ScrollViewTest, AFlingAfterANaNOffsetWasOfferedStillScrolls) {
    scroll->setContentOffset({0, 200});
    scroll->setContentOffset({std::nan(""), std::nan("")});
    Finger f(*window, clock);
    f.flick({160, 400}, {160, 100}, 6);
    settle();
    EXPECT_TRUE(std::isfinite(scroll->contentOffset().x));
    EXPECT_GT(scroll->contentOffset().y, 700);
}

// A NaN (or infinite) size, inset, frame or bounds is refused as the offsets
// are: scrolling goes on, and the renderer never meets a NaN coordinate.
TEST_F(ScrollViewTest, ANaNSizeInsetFrameOrBoundsIsRefusedAndAFlingStillScrolls) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::function<void(ScrollView&)> offer;
    };
    const std::vector<Case> cases{
        {"content size", [&](ScrollView& s) { s.setContentSize({320, nan}); }},
        {"content size", [&](ScrollView& s) { s.setContentSize({inf, 10000}); }},
        {"content inset", [&](ScrollView& s) { s.setContentInset({nan, 0, 0, 0}); }},
        {"content inset", [&](ScrollView& s) { s.setContentInset({0, 0, inf, 0}); }},
        {"frame", [&](ScrollView& s) { s.setFrame({0, 0, 320, nan}); }},
        {"frame", [&](ScrollView& s) { s.setFrame({nan, 0, 320, 480}); }},
        {"bounds", [&](ScrollView& s) { s.setBounds({0, 0, nan, 480}); }},
        {"center", [&](ScrollView& s) { s.setCenter({160, nan}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scroll->setContentOffset({0, 0});
        c.offer(*scroll);
        EXPECT_EQ(scroll->contentSize(), (gfx::Size{320, 10000}));
        EXPECT_EQ(scroll->contentInset(), (gfx::EdgeInsets{0, 0, 0, 0}));
        EXPECT_EQ(scroll->frame(), (gfx::Rect{0, 0, 320, 480}));
        Finger f(*window, clock);
        f.flick({160, 400}, {160, 100}, 6);
        settle();
        EXPECT_GT(scroll->contentOffset().y, 700);
    }
    // A view made with a NaN frame starts empty rather than with NaN in it.
    auto made = View::create({nan, 0, 10, 10});
    EXPECT_EQ(made->frame(), (gfx::Rect{0, 0, 0, 0}));
    window->addSubview(made);
    made->setFrame({0, 0, nan, nan});
    EXPECT_EQ(made->frame(), (gfx::Rect{0, 0, 0, 0}));
}

TEST_F(ScrollViewTest, APullPastTheTopBouncesBackToMinusTheTopInset) {
    scroll->setContentInset({64, 0, 0, 0});
    scroll->setContentOffset({0, -64});
    Finger f(*window, clock);
    f.down({160, 100});
    f.moveTo({160, 300}, 20);
    double pulled = scroll->contentOffset().y;
    EXPECT_LT(pulled, -64 - 40);   // it follows the finger ...
    EXPECT_GT(pulled, -64 - 200);  // ... against a rubber band
    f.hold(10);                     // stands still, so it lets go without speed
    f.up();
    EXPECT_TRUE(scroll->isDecelerating());
    settle();
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, -64);
    EXPECT_EQ(delegate->log.back(), "didEndDecelerating t0d0c0");
}

// Widens the top inset as the content springs back, the way a pull-to-refresh
// header holds a list open while it loads.
class InsetHoldingDelegate : public ScrollRecordingDelegate {
public:
    double hold = 0;
    bool atRelease = false;
    void scrollViewDidScroll(ScrollView& s) override {
        ScrollRecordingDelegate::scrollViewDidScroll(s);
        if (!s.isDragging() && hold > 0) s.setContentInset({std::min(hold, std::max(-s.contentOffset().y, 0.0)), 0, 0, 0});
    }
    void scrollViewDidEndDragging(ScrollView& s, bool decelerate) override {
        ScrollRecordingDelegate::scrollViewDidEndDragging(s, decelerate);
        if (atRelease) s.setContentInset({hold, 0, 0, 0});
    }
};

TEST_F(ScrollViewTest, ABounceBackStopsAtTheEdgeTheInsetMovesTo) {
    struct Case {
        bool setAtRelease;  // the inset set in didEndDragging, or during the bounce
    };
    for (const Case c : {Case{true}, Case{false}}) {
        auto holder = std::make_shared<InsetHoldingDelegate>();
        holder->hold = 60;
        holder->atRelease = c.setAtRelease;
        scroll->setContentInset({});
        scroll->setContentOffset({0, 0});
        scroll->setDelegate(holder);
        Finger f(*window, clock);
        f.down({160, 100});
        f.moveTo({160, 450}, 20);
        f.hold(10);
        ASSERT_LT(scroll->contentOffset().y, -60);
        f.up();
        settle();
        EXPECT_NEAR(scroll->contentOffset().y, -60, 0.01) << c.setAtRelease;
        EXPECT_EQ(scroll->contentInset().top, 60) << c.setAtRelease;
    }
}

TEST_F(ScrollViewTest, PagingStopsOnPageBoundaries) {
    scroll->setContentSize({320 * 5, 480});
    scroll->setPagingEnabled(true);
    struct Case {
        double startPage;
        double dx;  // finger movement
        int frames;
        bool holdBeforeLift;
        double page;
    };
    for (Case c : {Case{0, -80, 4, false, 1},    // a quick flick turns the page
                   Case{0, -80, 20, true, 0},    // a slow short drag stays
                   Case{1, -200, 20, true, 2},   // past half a page goes on
                   Case{2, 120, 4, false, 1},    // flick back
                   Case{4, -150, 4, false, 4},   // the last page stays
                   Case{1, -300, 3, false, 2}}) {  // never more than one page per fling
        scroll->setContentOffset({c.startPage * 320, 0});
        Finger f(*window, clock);
        f.down({200, 240});
        f.moveTo({200 + c.dx, 240}, c.frames);
        if (c.holdBeforeLift) f.hold(10);
        f.up();
        settle();
        EXPECT_DOUBLE_EQ(scroll->contentOffset().x, c.page * 320) << c.startPage << " " << c.dx;
    }
}

TEST_F(ScrollViewTest, CommonModeTimersTickDuringADragWhileDefaultModeOnesWait) {
    int common = 0;
    int normal = 0;
    auto commonTimer = base::Timer::scheduled(100ms, true, [&](base::Timer&) { ++common; }, base::RunLoopMode::Common);
    auto defaultTimer = base::Timer::scheduled(100ms, true, [&](base::Timer&) { ++normal; });
    Finger f(*window, clock);
    f.down({160, 400});
    f.moveTo({160, 300}, 30);  // half a second of dragging
    f.hold(30);
    EXPECT_TRUE(scroll->isTracking());
    EXPECT_EQ(base::RunLoop::main().currentMode(), base::RunLoopMode::Tracking);
    EXPECT_GE(common, 9);
    EXPECT_EQ(normal, 0);
    f.up();
    settle();
    base::RunLoop::main().runPending();
    Finger::wait(clock, 7);
    EXPECT_GE(normal, 1);
    commonTimer->invalidate();
    defaultTimer->invalidate();
}

// A control in the content that counts its events.
class CountingButton : public Control {
public:
    explicit CountingButton(const gfx::Rect& frame) : Control(frame) {}
    void attach() {
        addHandler(ControlEvent::TouchUpInside, [this](Control&) { ++upInside; });
        addHandler(ControlEvent::TouchUpOutside, [this](Control&) { ++upOutside; });
        addHandler(ControlEvent::TouchCancel, [this](Control&) { ++cancelled; });
        addHandler(ControlEvent::TouchDown, [this](Control&) { ++down; });
    }
    int down = 0, upInside = 0, upOutside = 0, cancelled = 0;
};

class CancellingScrollView : public ScrollView {
public:
    using ScrollView::ScrollView;
    bool touchesShouldCancelInContentView(View&) override { return true; }
};

TEST_F(ScrollViewTest, ADragFromAButtonScrollsOnlyWhenTheViewMayCancelControls) {
    for (bool cancels : {true, false}) {
        std::shared_ptr<ScrollView> view = cancels ? std::make_shared<CancellingScrollView>(gfx::Rect{0, 0, 320, 480})
                                                   : ScrollView::create({0, 0, 320, 480});
        view->setContentSize({320, 2000});
        view->setDelaysContentTouches(false);
        window->addSubview(view);
        auto button = std::make_shared<CountingButton>(gfx::Rect{60, 200, 200, 80});
        button->attach();
        view->addSubview(button);
        Finger f(*window, clock);
        f.down({160, 240});
        f.moveTo({160, 180}, 10);
        f.up();
        Finger::waitUntil(clock, [&] { return !view->isDecelerating(); });
        EXPECT_EQ(button->down, 1) << cancels;
        if (cancels) {
            EXPECT_GT(view->contentOffset().y, 40);
            EXPECT_EQ(button->cancelled, 1);
            EXPECT_EQ(button->upInside, 0);
        } else {
            EXPECT_EQ(view->contentOffset().y, 0);
            EXPECT_EQ(button->cancelled, 0);
            EXPECT_EQ(button->upInside, 1);  // 60 points is inside the tracking margin
        }
        view->removeFromSuperview();
    }
}

// A plain view in the content that logs its touches.
class TouchLog : public View {
public:
    explicit TouchLog(const gfx::Rect& frame) : View(frame) {}
    std::vector<std::string> log;
    void touchesBegan(const TouchSet&, const Event&) override { log.push_back("began"); }
    void touchesEnded(const TouchSet&, const Event&) override { log.push_back("ended"); }
    void touchesCancelled(const TouchSet&, const Event&) override { log.push_back("cancelled"); }
};

TEST_F(ScrollViewTest, ContentTouchesWaitForTheDelayUnlessTheyTurnIntoADrag) {
    auto content = std::make_shared<TouchLog>(gfx::Rect{0, 0, 320, 2000});
    scroll->addSubview(content);
    Finger f(*window, clock);
    // A quick tap reaches the content as the finger lifts.
    f.down({100, 100});
    f.hold(3);
    EXPECT_TRUE(content->log.empty());
    f.up();
    EXPECT_EQ(content->log, (std::vector<std::string>{"began", "ended"}));
    content->log.clear();
    Finger::wait(clock, 30);
    // A press held past 150 ms reaches it on time.
    f.down({100, 100});
    f.hold(8);
    EXPECT_TRUE(content->log.empty());
    f.hold(2);
    EXPECT_EQ(content->log, (std::vector<std::string>{"began"}));
    f.up();
    content->log.clear();
    Finger::wait(clock, 30);
    // A drag at once never reaches it.
    f.flick({100, 300}, {100, 100}, 5);
    settle();
    EXPECT_TRUE(content->log.empty());
    EXPECT_GT(scroll->contentOffset().y, 200);
}

TEST_F(ScrollViewTest, AnInnerHorizontalScrollViewTakesHorizontalDragsOnly) {
    auto inner = ScrollView::create({0, 100, 320, 100});
    inner->setContentSize({2000, 100});
    scroll->addSubview(inner);
    Finger f(*window, clock);
    f.down({200, 150});
    f.moveTo({60, 150}, 8);
    f.hold(10);
    f.up();
    settle();
    EXPECT_GT(inner->contentOffset().x, 100);
    EXPECT_EQ(scroll->contentOffset().y, 0);

    f.down({200, 150});
    f.moveTo({200, 20}, 8);
    f.hold(10);
    f.up();
    settle();
    EXPECT_GT(scroll->contentOffset().y, 100);
}

TEST_F(ScrollViewTest, AnimatedOffsetsEndWithTheirOwnCall) {
    scroll->setContentOffset({0, 500}, true);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    Finger::wait(clock, 30);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 500);
    EXPECT_EQ(delegate->log.back(), "didEndScrollingAnimation t0d0c0");
    EXPECT_GT(delegate->scrolls, 5);
}

TEST_F(ScrollViewTest, TheStatusBarTapScrollsTheOnlyScrollViewThatScrollsToTop) {
    scroll->setContentInset({20, 0, 0, 0});
    scroll->setContentOffset({0, 900});
    auto other = ScrollView::create({0, 0, 100, 100});
    window->addSubview(other);
    EXPECT_FALSE(ScrollView::scrollToTopInWindow(*window));  // two candidates: nobody moves
    other->setScrollsToTop(false);
    EXPECT_TRUE(ScrollView::scrollToTopInWindow(*window));
    Finger::wait(clock, 30);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, -20);
}

class ZoomDelegate : public ScrollViewDelegate {
public:
    std::shared_ptr<View> zoomed;
    int ends = 0;
    std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) override { return zoomed; }
    void scrollViewDidEndZooming(ScrollView&, View*, double) override { ++ends; }
};

TEST_F(ScrollViewTest, ZoomScalesTheZoomingViewWithinItsLimits) {
    auto zoomDelegate = std::make_shared<ZoomDelegate>();
    zoomDelegate->zoomed = View::create({0, 0, 320, 480});
    scroll->addSubview(zoomDelegate->zoomed);
    scroll->setContentSize({320, 480});
    scroll->setDelegate(zoomDelegate);
    scroll->setMinimumZoomScale(1);
    scroll->setMaximumZoomScale(3);
    scroll->setZoomScale(2);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 2);
    EXPECT_EQ(scroll->contentSize(), (gfx::Size{640, 960}));
    EXPECT_EQ(zoomDelegate->zoomed->frame(), (gfx::Rect{0, 0, 640, 960}));
    scroll->setZoomScale(10);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 3);
    // A pinch past the limit gives way, then comes back.
    scroll->pinchChanged(1, {160, 240}, true);
    scroll->pinchChanged(2, {160, 240}, false);
    EXPECT_GT(scroll->zoomScale(), 3);
    EXPECT_LT(scroll->zoomScale(), 6);
    scroll->pinchEnded();
    EXPECT_TRUE(scroll->isZoomBouncing());
    Finger::wait(clock, 30);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 3);
    scroll->zoomToRect({0, 0, 160, 240}, false);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 2);
    EXPECT_EQ(scroll->contentOffset(), (gfx::Point{0, 0}));
    // Animated, scale and offset travel together and the zoom's end is told once they arrive.
    zoomDelegate->ends = 0;
    const gfx::Rect target{160, 240, 80, 120};
    scroll->zoomToRect(target, true);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 2) << "nothing moves before the next frame";
    Finger::wait(clock, 4);
    EXPECT_GT(scroll->zoomScale(), 2);
    EXPECT_LT(scroll->zoomScale(), 3);
    EXPECT_EQ(zoomDelegate->ends, 0);
    Finger::wait(clock, 30);
    const double scale = scroll->zoomScale();
    EXPECT_DOUBLE_EQ(scale, 3) << "the rect asks for 4, past the limit";
    EXPECT_EQ(scroll->contentOffset(), (gfx::Point{target.midX() * scale - 160, target.midY() * scale - 240}));
    EXPECT_EQ(zoomDelegate->ends, 1);
}

} // namespace
} // namespace ui

namespace ui {
namespace {

class SnappingDelegate : public ScrollViewDelegate {
public:
    void scrollViewWillEndDragging(ScrollView&, gfx::Point, gfx::Point& target) override {
        target.y = std::round(target.y / 100) * 100;  // rest on a multiple of 100
    }
};

TEST_F(ScrollViewTest, ADelegateMayMoveWhereAFlingComesToRest) {
    auto snapping = std::make_shared<SnappingDelegate>();
    scroll->setDelegate(snapping);
    Finger f(*window, clock);
    f.flick({160, 400}, {160, 250}, 5);
    settle();
    double offset = scroll->contentOffset().y;
    EXPECT_GT(offset, 300);
    EXPECT_DOUBLE_EQ(offset, std::round(offset / 100) * 100);
}

TEST_F(ScrollViewTest, TheDirectionalLockKeepsAMostlyVerticalDragVertical) {
    scroll->setContentSize({2000, 10000});
    for (bool locked : {true, false}) {
        scroll->setContentOffset({0, 0});
        scroll->setDirectionalLockEnabled(locked);
        Finger f(*window, clock);
        f.down({200, 400});
        f.moveTo({180, 250}, 10);  // 20 across, 150 up
        f.hold(10);
        f.up();
        settle();
        EXPECT_GT(scroll->contentOffset().y, 100);
        if (locked)
            EXPECT_EQ(scroll->contentOffset().x, 0);
        else
            EXPECT_GT(scroll->contentOffset().x, 5);
    }
}

TEST_F(ScrollViewTest, KeyboardDismissModesReachTheKeyboardHooks) {
    int dismissed = 0;
    int tracked = 0;
    // The keyboard installs its own hooks once, when first used: put them back.
    const auto keyboardsHooks = ScrollView::keyboardHooks();
    ScrollView::keyboardHooks().dismiss = [&](ScrollView&) { ++dismissed; };
    ScrollView::keyboardHooks().trackTouch = [&](ScrollView&, gfx::Point) { ++tracked; };
    for (auto mode : {ScrollViewKeyboardDismissMode::None, ScrollViewKeyboardDismissMode::OnDrag,
                      ScrollViewKeyboardDismissMode::Interactive}) {
        scroll->setKeyboardDismissMode(mode);
        Finger f(*window, clock);
        f.down({160, 400});
        f.moveTo({160, 300}, 10);
        f.hold(10);
        f.up();
        settle();
    }
    EXPECT_EQ(dismissed, 1);
    EXPECT_GT(tracked, 5);
    ScrollView::keyboardHooks() = keyboardsHooks;
}

} // namespace
} // namespace ui

namespace ui {
namespace {

class RefusingScrollView : public ScrollView {
public:
    using ScrollView::ScrollView;
    bool touchesShouldBegin(const TouchSet&, const Event*, View&) override { return false; }
};

TEST_F(ScrollViewTest, ContentThatMayNotBeginNeverSeesTheTouch) {
    auto refusing = std::make_shared<RefusingScrollView>(gfx::Rect{0, 0, 320, 480});
    refusing->setContentSize({320, 2000});
    window->addSubview(refusing);
    auto content = std::make_shared<TouchLog>(gfx::Rect{0, 0, 320, 2000});
    refusing->addSubview(content);
    Finger f(*window, clock);
    f.down({100, 100});
    f.hold(20);
    f.up();
    EXPECT_TRUE(content->log.empty()) << ::testing::PrintToString(content->log);
}

TEST_F(ScrollViewTest, IndicatorsShowWhileTheContentMovesAndFadeAfter) {
    Finger f(*window, clock);
    f.down({160, 400});
    f.moveTo({160, 300}, 10);
    auto indicator = scroll->verticalScrollIndicator();
    ASSERT_TRUE(indicator);
    EXPECT_FALSE(indicator->hidden());
    EXPECT_DOUBLE_EQ(indicator->alpha(), 1);
    // Along the right edge, as far down its track as the content has scrolled.
    gfx::Rect frame = indicator->frame();
    EXPECT_NEAR(frame.maxX(), scroll->contentOffset().x + 320 - 3, 0.01);
    EXPECT_GT(frame.minY(), scroll->contentOffset().y);
    EXPECT_TRUE(scroll->horizontalScrollIndicator()->hidden());  // nothing to scroll across
    f.hold(10);
    f.up();
    settle();
    Finger::wait(clock, 60);
    EXPECT_DOUBLE_EQ(indicator->alpha(), 0);
}

} // namespace
} // namespace ui

namespace ui {
namespace {

TEST_F(ScrollViewTest, TwoFingersPinchTheZoomingViewAndItSettlesWithinTheLimits) {
    auto zoomDelegate = std::make_shared<ZoomDelegate>();
    zoomDelegate->zoomed = View::create({0, 0, 320, 480});
    zoomDelegate->zoomed->setMultipleTouchEnabled(true);
    scroll->addSubview(zoomDelegate->zoomed);
    scroll->setContentSize({320, 480});
    scroll->setDelegate(zoomDelegate);
    scroll->setMaximumZoomScale(1.5);
    auto send = [&](PointerEvent::Kind kind, std::int64_t finger, gfx::Point at) {
        PointerEvent event;
        event.kind = kind;
        event.location = at;
        event.pointerId = finger;
        event.timestamp = base::Clock::now();
        window->handlePointerEvent(event);
    };
    send(PointerEvent::Kind::Down, 1, {110, 240});
    send(PointerEvent::Kind::Down, 2, {210, 240});
    for (int i = 1; i <= 10; ++i) {
        clock.advance(Finger::kFrame);
        send(PointerEvent::Kind::Move, 1, {110.0 - 5 * i, 240});
        send(PointerEvent::Kind::Move, 2, {210.0 + 5 * i, 240});
    }
    EXPECT_TRUE(scroll->isZooming());
    EXPECT_GT(scroll->zoomScale(), 1.5);  // past the limit, giving way
    EXPECT_LT(scroll->zoomScale(), 2);
    send(PointerEvent::Kind::Up, 1, {60, 240});
    send(PointerEvent::Kind::Up, 2, {260, 240});
    Finger::wait(clock, 30);
    EXPECT_FALSE(scroll->isZooming());
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1.5);
    EXPECT_EQ(scroll->contentSize(), (gfx::Size{480, 720}));
}

} // namespace
} // namespace ui
