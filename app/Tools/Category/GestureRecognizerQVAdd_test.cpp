#include "app/Tools/Category/GestureRecognizerQVAdd.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/Tools/Category/ObjectQVAddForKVO.h"
#include "platform/base/Clock.h"
#include "platform/base/Number.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {

using Kind = ui::PointerEvent::Kind;

class GestureRecognizerQVAddTest : public ::testing::Test {
protected:
    void SetUp() override { window = ui::Window::create({0, 0, 375, 667}); }
    void send(Kind kind, gfx::Point at) {
        clock.advance(std::chrono::milliseconds(16));
        window->handlePointerEvent({kind, at, base::Clock::now()});
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::Window> window;
};

TEST_F(GestureRecognizerQVAddTest, BlocksAccumulateAndGoTogether) {
    std::vector<std::string> ran;
    auto tap = initWithActionBlock<ui::TapGestureRecognizer>([&](const base::ObjectPtr&) { ran.push_back("first"); });
    addActionBlock(*tap, [&](const base::ObjectPtr& sender) {
        EXPECT_EQ(sender, tap);
        ran.push_back("second");
    });
    window->addGestureRecognizer(tap);
    send(Kind::Down, {10, 10});
    send(Kind::Up, {10, 10});
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));

    std::weak_ptr<_QVUIGestureRecognizerBlockTarget> record = _qv_allUIGestureRecognizerBlockTargets(*tap).front();
    removeAllActionBlocks(*tap);
    EXPECT_TRUE(record.expired());
    EXPECT_EQ(tap->targetCount(), 0u);
    send(Kind::Down, {200, 200});
    send(Kind::Up, {200, 200});
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(GestureRecognizerQVAddTest, StateChangesReachAKeyValueBlock) {
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    window->addGestureRecognizer(pan);
    std::vector<std::pair<std::int64_t, std::int64_t>> seen;
    addObserverBlockForKeyPath(*pan, "state", [&](base::Object& object, const base::ObjectPtr& o, const base::ObjectPtr& n) {
        EXPECT_EQ(&object, pan.get());
        seen.emplace_back(base::as<base::Number>(o)->integerValue(), base::as<base::Number>(n)->integerValue());
    });
    send(Kind::Down, {100, 100});
    send(Kind::Move, {100, 150});
    send(Kind::Move, {100, 200});
    send(Kind::Up, {100, 200});
    using S = ui::GestureRecognizerState;
    auto n = [](S s) { return static_cast<std::int64_t>(s); };
    EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, std::int64_t>>{{n(S::Possible), n(S::Began)},
                                                                         {n(S::Began), n(S::Changed)},
                                                                         {n(S::Changed), n(S::Ended)},
                                                                         {n(S::Ended), n(S::Possible)}}));
    removeObserverBlocks(*pan);
}

} // namespace
