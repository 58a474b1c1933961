#include "platform/ui/Control.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/base/ClassRegistration.h"
#include "platform/base/Clock.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {

// A target the runtime can call by selector.
class ControlTestTarget : public base::Object {
    QV_CLASS(ControlTestTarget, base::Object)
    int taps = 0;
    int plain = 0;
    base::ObjectPtr lastSender;
    void tapped(const base::ObjectPtr& sender) {
        ++taps;
        lastSender = sender;
    }
    void poke() { ++plain; }
};

} // namespace

QV_REGISTER_CLASS(ControlTestTarget, QV_METHOD_AS(tapped, "tapped:"), QV_METHOD(poke))

namespace ui {
namespace {

using namespace std::chrono_literals;
using Kind = PointerEvent::Kind;

std::string eventName(ControlEvents e) {
    switch (e) {
    case ControlEvent::TouchDown: return "down";
    case ControlEvent::TouchDownRepeat: return "repeat";
    case ControlEvent::TouchDragInside: return "drag-inside";
    case ControlEvent::TouchDragOutside: return "drag-outside";
    case ControlEvent::TouchDragEnter: return "enter";
    case ControlEvent::TouchDragExit: return "exit";
    case ControlEvent::TouchUpInside: return "up-inside";
    case ControlEvent::TouchUpOutside: return "up-outside";
    case ControlEvent::TouchCancel: return "cancel";
    default: return "other";
    }
}

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = Window::create({0, 0, 375, 667});
        button = Button::create(ButtonType::Custom, {100, 100, 100, 40});
        button->setTitle("提交");
        window->addSubview(button);
        for (ControlEvents e = 1; e <= ControlEvent::TouchCancel; e <<= 1)
            button->addHandler(e, [this, e](Control&) { log.push_back(eventName(e)); });
    }

    void send(Kind kind, gfx::Point at) {
        clock.advance(16ms);
        window->handlePointerEvent({kind, at, base::Clock::now()});
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<Window> window;
    std::shared_ptr<Button> button;
    std::vector<std::string> log;
};

TEST_F(ControlTest, ATapFiresTouchUpInsideOnce) {
    auto target = std::make_shared<ControlTestTarget>();
    button->addTarget(target, base::Selector::named("tapped:"), ControlEvent::TouchUpInside);
    button->addTarget(target, base::Selector::named("poke"), ControlEvent::TouchDown);
    send(Kind::Down, {150, 120});
    EXPECT_TRUE(button->highlighted());
    EXPECT_TRUE(button->isTracking());
    send(Kind::Up, {152, 121});
    EXPECT_FALSE(button->highlighted());
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up-inside"}));
    EXPECT_EQ(target->taps, 1);
    EXPECT_EQ(target->plain, 1);
    EXPECT_EQ(target->lastSender, button);
}

TEST_F(ControlTest, TheMarginDecidesInsideAndOutside) {
    const struct {
        const char* name;
        gfx::Point moveTo;
        std::vector<std::string> expected;
    } cases[] = {
        {"just within the margin", {150, 140 + Control::kTrackingMargin - 1},
         {"down", "drag-inside", "up-inside"}},
        {"beyond the margin", {150, 140 + Control::kTrackingMargin + 1}, {"down", "exit", "up-outside"}},
        {"beyond it to the left", {100 - Control::kTrackingMargin - 1, 120}, {"down", "exit", "up-outside"}},
    };
    for (const auto& c : cases) {
        log.clear();
        send(Kind::Down, {150, 120});
        send(Kind::Move, c.moveTo);
        EXPECT_EQ(button->highlighted(), c.expected[1] == "drag-inside") << c.name;
        send(Kind::Up, c.moveTo);
        EXPECT_EQ(log, c.expected) << c.name;
    }

    // Out and back in again.
    log.clear();
    send(Kind::Down, {150, 120});
    send(Kind::Move, {150, 300});
    send(Kind::Move, {150, 400});
    send(Kind::Move, {150, 130});
    send(Kind::Up, {150, 130});
    EXPECT_EQ(log, (std::vector<std::string>{"down", "exit", "drag-outside", "enter", "up-inside"}));
}

TEST_F(ControlTest, ADisabledOrHiddenControlGetsNothing) {
    const struct {
        const char* name;
        std::function<void(Button&)> make;
        std::function<void(Button&)> undo;
    } cases[] = {
        {"disabled", [](Button& b) { b.setEnabled(false); }, [](Button& b) { b.setEnabled(true); }},
        {"hidden", [](Button& b) { b.setHidden(true); }, [](Button& b) { b.setHidden(false); }},
        {"transparent", [](Button& b) { b.setAlpha(0); }, [](Button& b) { b.setAlpha(1); }},
    };
    for (const auto& c : cases) {
        log.clear();
        c.make(*button);
        send(Kind::Down, {150, 120});
        send(Kind::Up, {150, 120});
        EXPECT_TRUE(log.empty()) << c.name;
        c.undo(*button);
    }
    EXPECT_EQ(button->state(), ControlState::Normal);

    // Disabling mid-touch ends the tracking as a cancel, and nothing follows.
    clock.advance(1s);
    log.clear();
    send(Kind::Down, {150, 120});
    button->setEnabled(false);
    send(Kind::Up, {150, 120});
    EXPECT_EQ(log, (std::vector<std::string>{"down", "cancel"}));
    EXPECT_EQ(button->state(), ControlState::Disabled);
}

TEST_F(ControlTest, TargetsAreWeakAndRemovalMatchesNullAsAny) {
    auto first = std::make_shared<ControlTestTarget>();
    auto second = std::make_shared<ControlTestTarget>();
    auto tapped = base::Selector::named("tapped:");
    auto poke = base::Selector::named("poke");
    button->addTarget(first, tapped, ControlEvent::TouchUpInside);
    button->addTarget(first, tapped, ControlEvent::TouchDown);  // joins the same entry
    button->addTarget(first, poke, ControlEvent::ValueChanged);
    button->addTarget(second, tapped, ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside);

    EXPECT_EQ(button->allTargets(), (std::vector<base::ObjectPtr>{first, second}));
    EXPECT_EQ(button->actionsForTarget(first.get(), ControlEvent::TouchDown), (std::vector<base::Selector>{tapped}));
    EXPECT_EQ(button->actionsForTarget(first.get(), ControlEvent::AllEvents),
              (std::vector<base::Selector>{tapped, poke}));
    EXPECT_TRUE(button->actionsForTarget(second.get(), ControlEvent::ValueChanged).empty());

    // A null action removes every action of the target for those events.
    button->removeTarget(first.get(), {}, ControlEvent::TouchDown | ControlEvent::TouchUpInside);
    EXPECT_EQ(button->actionsForTarget(first.get(), ControlEvent::AllEvents), (std::vector<base::Selector>{poke}));
    // A null target removes the action from every target.
    button->removeTarget(nullptr, tapped, ControlEvent::TouchUpOutside);
    EXPECT_EQ(button->actionsForTarget(second.get(), ControlEvent::AllEvents),
              (std::vector<base::Selector>{tapped}));

    // A target that went away is neither called nor listed.
    second.reset();
    send(Kind::Down, {150, 120});
    send(Kind::Up, {150, 120});
    EXPECT_EQ(button->allTargets(), (std::vector<base::ObjectPtr>{first}));
    EXPECT_EQ(first->taps, 0);
    button->sendActionsForControlEvents(ControlEvent::ValueChanged);
    EXPECT_EQ(first->plain, 1);

    button->removeTarget(nullptr, {}, ControlEvent::AllEvents);
    EXPECT_TRUE(button->allTargets().empty());
}

TEST_F(ControlTest, AControlsOwnTapWinsOverATapRecogniserAbove) {
    auto taps = 0;
    auto tap = std::make_shared<TapGestureRecognizer>();
    tap->addHandler([&](GestureRecognizer&) { ++taps; });
    window->addGestureRecognizer(tap);

    send(Kind::Down, {150, 120});
    send(Kind::Up, {150, 120});
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up-inside"}));
    EXPECT_EQ(taps, 0);

    // Elsewhere in the window the recogniser gets its tap.
    send(Kind::Down, {20, 400});
    send(Kind::Up, {20, 400});
    EXPECT_EQ(taps, 1);

    // A double tap is not the control's to keep.
    tap->setNumberOfTapsRequired(2);
    log.clear();
    send(Kind::Down, {150, 120});
    send(Kind::Up, {150, 120});
    send(Kind::Down, {150, 120});
    send(Kind::Up, {150, 120});
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up-inside", "down", "repeat", "cancel"}));
}

} // namespace
} // namespace ui
