// The community table's simple rows: the title row's button and line, the
// level row's texts, taps that reach the panel only through a delegate.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/FansGroup/Community/QVCommunityLevelObject.h"
#include "app/FansGroup/Community/QVCommunityRowObjects.h"
#include "app/FansGroup/Community/QVCommunitySimpleCells.h"
#include "platform/base/Json.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"
#include "tests/community/RecordingCommunityPanel.h"

namespace {

std::shared_ptr<QVCommunityTitleObject> title(const char* text, const char* desc, bool line) {
    auto made = std::make_shared<QVCommunityTitleObject>();
    made->title = base::String::make(text);
    if (desc) made->desc = base::String::make(desc);
    made->hasLine = line;
    return made;
}

TEST(CommunitySimpleCells, TitleRowButtonLineAndTaps) {
    auto cell = std::make_shared<QVCommunityTitleCell>();
    cell->setFrame({0, 0, 375, 44});
    cell->setObject(title("我的信息", "什么是社团", true));
    EXPECT_EQ(cell->titleLabel()->text(), "我的信息");
    EXPECT_FALSE(cell->rightButton()->hidden());
    EXPECT_EQ(cell->rightButton()->currentTitle(), "什么是社团");
    EXPECT_FALSE(cell->lineView()->hidden());

    // No delegate: the tap goes nowhere.
    cell->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    auto panel = std::make_shared<community_testing::RecordingCommunityPanel>();
    cell->setDelegate(panel);
    cell->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(panel->titleTaps, 1);
    panel.reset();
    cell->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);  // the panel is gone

    cell->setObject(title("每日任务", nullptr, false));
    EXPECT_TRUE(cell->rightButton()->hidden());
    EXPECT_TRUE(cell->lineView()->hidden());
    cell->setObject(title("社团信息", nullptr, true));
    cell->setFrame({0, 0, 375, 60});
    cell->layoutSubviews();
    EXPECT_EQ(cell->lineView()->frame().maxY(), 60);
    EXPECT_EQ(QVCommunityTitleCell::tableViewRowHeightForObject(nullptr, nullptr), 44);
}

TEST(CommunitySimpleCells, LevelRowShowsPlaceholdersUntilALevelArrives) {
    auto cell = std::make_shared<QVCommunityLevelCell>();
    cell->setObject(std::make_shared<QVCommunityTitleObject>());
    EXPECT_EQ(cell->honorLabel()->text(), "...");
    EXPECT_EQ(cell->upgradeLabel()->text(), "...");
    auto level = std::make_shared<QVCommunityLevelObject>();
    auto parsed = base::Json::parse(R"({"body": {"l": 4, "exp": 10, "nexp": 20, "pal": 3, "p": 1, "np": 5}})");
    level->updataWithInitDictionary(*parsed);
    cell->setObject(level);
    EXPECT_EQ(cell->levelLabel()->text(), "LV.4");
    EXPECT_EQ(cell->honorLabel()->text(), "升级需荣誉值：10/20");
    EXPECT_EQ(cell->upgradeLabel()->text(), "升级需活跃LV3及以上用户：1/5人");
    cell->setObject(std::make_shared<QVCommunityTitleObject>());  // another kind keeps the texts
    EXPECT_EQ(cell->levelLabel()->text(), "LV.4");
    EXPECT_EQ(QVCommunityLevelCell::tableViewRowHeightForObject(nullptr, nullptr), 137);

    auto heading = std::make_shared<QVCommutnityAnchorTaskTitleCell>();
    heading->setObject(nullptr);
    EXPECT_EQ(heading->titleLabel()->text(), "悬赏任务");
    EXPECT_EQ(QVCommutnityAnchorTaskTitleCell::tableViewRowHeightForObject(nullptr, nullptr), 30);
    EXPECT_EQ(QVCommunityLoginCell::tableViewRowHeightForObject(nullptr, nullptr), 60);
}

} // namespace
