#include "app/Tools/Category/ControlQVAdd.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Window.h"

namespace {

using ui::ControlEvent;

class ControlQVAddTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::create({0, 0, 375, 667});
        button = ui::Button::create(ui::ButtonType::Custom, {100, 100, 100, 40});
        window->addSubview(button);
    }
    void tap() {
        window->handlePointerEvent({ui::PointerEvent::Kind::Down, {150, 120}, base::Clock::now()});
        clock.advance(std::chrono::milliseconds(50));
        window->handlePointerEvent({ui::PointerEvent::Kind::Up, {150, 120}, base::Clock::now()});
        clock.advance(std::chrono::seconds(1));
    }
    QVControlBlock note(const std::string& name) {
        return [this, name](const base::ObjectPtr& sender) {
            EXPECT_EQ(sender, button);
            ran.push_back(name);
        };
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::Button> button;
    std::vector<std::string> ran;
};

TEST_F(ControlQVAddTest, BlocksForOneMaskAccumulateAndSetLeavesOne) {
    addBlockForControlEvents(*button, ControlEvent::TouchUpInside, note("first"));
    addBlockForControlEvents(*button, ControlEvent::TouchUpInside, note("second"));
    tap();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));

    ran.clear();
    setBlockForControlEvents(*button, ControlEvent::TouchUpInside, note("only"));
    tap();
    EXPECT_EQ(ran, (std::vector<std::string>{"only"}));
    EXPECT_EQ(_qv_allUIControlBlockTargets(*button).size(), 1u);
}

TEST_F(ControlQVAddTest, AnOverlappingButDifferentMaskRemovesNothing) {
    addBlockForControlEvents(*button, ControlEvent::TouchUpInside | ControlEvent::TouchDown, note("both"));
    removeAllBlocksForControlEvents(*button, ControlEvent::TouchUpInside);
    removeAllBlocksForControlEvents(*button, ControlEvent::AllEvents);
    tap();
    EXPECT_EQ(ran, (std::vector<std::string>{"both", "both"}));
    EXPECT_EQ(_qv_allUIControlBlockTargets(*button).size(), 1u);

    ran.clear();
    removeAllBlocksForControlEvents(*button, ControlEvent::TouchUpInside | ControlEvent::TouchDown);
    tap();
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(_qv_allUIControlBlockTargets(*button).empty());
}

TEST_F(ControlQVAddTest, RecordsOutliveRemoveAllTargetsUntilRemovedByTheirMask) {
    addBlockForControlEvents(*button, ControlEvent::TouchUpInside, note("block"));
    std::weak_ptr<_QVUIControlBlockTarget> record = _qv_allUIControlBlockTargets(*button).front();
    removeAllTargets(*button);
    tap();
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(button->allTargets().empty());
    EXPECT_FALSE(record.expired()) << "the list keeps the unregistered record";

    removeAllBlocksForControlEvents(*button, ControlEvent::TouchUpInside);
    EXPECT_TRUE(_qv_allUIControlBlockTargets(*button).empty());
    EXPECT_TRUE(record.expired());
}

TEST_F(ControlQVAddTest, SetTargetLeavesOneTargetActionForTheMask) {
    addBlockForControlEvents(*button, ControlEvent::TouchUpInside, note("block"));
    addBlockForControlEvents(*button, ControlEvent::TouchDown, note("down"));
    auto other = _QVUIControlBlockTarget::initWithBlock(note("target"), 0);
    setTarget(*button, other, base::Selector::named("invoke:"), ControlEvent::TouchUpInside);
    tap();
    EXPECT_EQ(ran, (std::vector<std::string>{"down", "target"}));
    // The replaced block record is unregistered but stays listed.
    EXPECT_EQ(_qv_allUIControlBlockTargets(*button).size(), 2u);
    EXPECT_EQ(button->allTargets().size(), 2u);
}

TEST_F(ControlQVAddTest, BlocksLiveAsLongAsTheControl) {
    addBlockForControlEvents(*button, ControlEvent::TouchUpInside, note("block"));
    std::weak_ptr<_QVUIControlBlockTarget> record = _qv_allUIControlBlockTargets(*button).front();
    addBlockForControlEvents(*button, ControlEvent::TouchUpInside, nullptr);  // an empty block does nothing
    tap();
    EXPECT_EQ(ran, (std::vector<std::string>{"block"}));
    button->removeFromSuperview();
    button.reset();
    EXPECT_TRUE(record.expired());
}

} // namespace
