// The task section's rows: the claim button's states, the "活跃+N" float
// on the virtual clock, the selector's dots and taps, the closing note.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/BaseUI/QVTableView.h"
#include "app/FansGroup/Community/QVCommunityTaskCells.h"
#include "app/FansGroup/Community/QVCommunityTaskClaim.h"
#include "app/FansGroup/Community/QVCommunityTaskObject.h"
#include "platform/base/Json.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"
#include "platform/ui/AnimationValue.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/community/RecordingCommunityPanel.h"

namespace {

using namespace std::chrono_literals;

std::shared_ptr<QVCommunityTaskObject> task(std::string_view body) {
    return QVCommunityTaskObject::initOnceWithDic(*base::Json::parse(body));
}

TEST(CommunityTaskCells, ButtonFollowsTheTaskAndRefusesASecondTap) {
    auto cell = std::make_shared<QVCommunityTaskCell>();
    cell->setObject(task(R"({"pid": 1, "id": 5, "ty": 1, "n": "累计观看直播10分钟", "tc": 3})"));
    EXPECT_EQ(cell->titleLabel()->text(), "累计观看直播10分钟(0/1)");
    EXPECT_EQ(cell->rightButton()->currentTitle(), "活跃+3");
    EXPECT_FALSE(cell->rightButton()->userInteractionEnabled());

    cell->setObject(task(R"({"pid": 1, "id": 5, "ty": 1, "n": "累计观看直播10分钟", "tc": 3, "re": 1})"));
    EXPECT_TRUE(cell->rightButton()->userInteractionEnabled());
    EXPECT_EQ(cell->rightButton()->backgroundColor(), *gfx::Color::fromHex("ffd855"));
    cell->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(cell->rightButton()->userInteractionEnabled());  // until the reply

    cell->setObject(task(R"({"id": 5, "ty": 1, "n": "累计观看直播10分钟", "tc": 3, "re": 0})"));
    EXPECT_EQ(cell->rightButton()->currentTitle(), "已领取");
    EXPECT_EQ(QVCommunityTaskCell::tableViewRowHeightForObject(nullptr, nullptr), 50);
}

TEST(CommunityTaskCells, ClaimFloatsTwentyThreePointsInSixTenthsOfASecond) {
    base::ScopedVirtualClock clock;
    auto window = ui::Window::create({0, 0, 375, 667});
    auto table = QVTableView::create({0, 0, 375, 667});
    window->addSubview(table);
    auto row = std::make_shared<ui::View>(gfx::Rect{0, 100, 375, 50});
    table->addSubview(row);
    auto button = ui::Button::create(ui::ButtonType::Custom, {308, 12, 52, 26});
    button->setTitle(std::string("活跃+3"));
    row->addSubview(button);
    auto claim = std::make_shared<QVCommunityTaskClaim>(row, button);

    claim->playAnimation(3);
    auto label = claim->fromLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->superview(), table);
    EXPECT_EQ(label->text(), "活跃+3");
    EXPECT_EQ(label->textColor(), *gfx::Color::fromHex("ffd855"));
    const double start = 100 + 12 + 13;
    EXPECT_DOUBLE_EQ(label->center().y, start - 23);  // where it rests
    clock.advance(300ms);
    const auto half = ui::pointValue(label->presentationValue("position"));
    ASSERT_TRUE(half);
    EXPECT_LT(half->y, start);
    EXPECT_GT(half->y, start - 23);
    clock.advance(400ms);
    EXPECT_FALSE(claim->fromLabel());
    EXPECT_FALSE(label->superview());

    // A second float replaces the first.
    claim->playAnimation(3);
    auto first = claim->fromLabel();
    claim->playAnimation(5);
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(claim->fromLabel()->text(), "活跃+5");
}

TEST(CommunityTaskCells, SelectorDotsAndTaps) {
    auto cell = std::make_shared<QVCommunityTaskSelectorCell>();
    auto selector = std::make_shared<QVCommunityTaskSelectorObject>();
    struct Case {
        std::int64_t personal, team;
        bool personalDot, teamDot;
    } cases[] = {{0, 0, false, false}, {1, 0, true, false}, {-3, 7, false, true}};
    for (const auto& c : cases) {
        selector->setPersonalTaskBadgeCount(c.personal);
        selector->setTeamTaskBadgeCount(c.team);
        cell->setObject(selector);
        EXPECT_EQ(!cell->personalBadgeView()->hidden(), c.personalDot);
        EXPECT_EQ(!cell->teamBadgeView()->hidden(), c.teamDot);
    }
    EXPECT_TRUE(cell->personalTaskBtn()->selected());
    auto panel = std::make_shared<community_testing::RecordingCommunityPanel>();
    cell->setDelegate(panel);
    cell->personalTaskBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);  // already selected
    EXPECT_EQ(panel->personal, 0);
    cell->teamTaskBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(panel->team, 1);
    EXPECT_TRUE(selector->isTeamTask);
    EXPECT_TRUE(cell->teamTaskBtn()->selected());
    EXPECT_FALSE(cell->personalTaskBtn()->selected());
    cell->personalTaskBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(panel->personal, 1);
    EXPECT_FALSE(selector->isTeamTask);

    auto bottom = std::make_shared<QVCommunityTaskBottomCell>();
    auto note = std::make_shared<QVCommunityTaskBottomObject>();
    note->content = base::String::make("完成单人任务和多人任务都可以领取活跃值提升活跃等级哦。");
    bottom->setObject(note);
    EXPECT_EQ(bottom->descLabel()->text(), note->content->utf8());
}

} // namespace
