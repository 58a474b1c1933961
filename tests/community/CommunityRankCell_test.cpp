// The level circles row and the table's row classes: every row model gets
// its row, with the panel as delegate; a circle's texts, and the empty
// state for a missing circle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "app/BaseUI/QVTableView.h"
#include "app/FansGroup/Community/QVCommunityDataSource.h"
#include "app/FansGroup/Community/QVCommunityHotCircleCells.h"
#include "app/FansGroup/Community/QVCommunityRankCell.h"
#include "app/FansGroup/Community/QVCommunityRankObject.h"
#include "app/FansGroup/Community/QVCommunitySectionObject.h"
#include "app/FansGroup/Community/QVCommunitySimpleCells.h"
#include "app/FansGroup/Community/QVCommunityTaskCells.h"
#include "app/FansGroup/Community/QVCommunityTeamTaskCell.h"
#include "app/FansGroup/Community/QVCommunityWealthCells.h"
#include "app/FansGroup/Community/QVCommunityHotCricleObject.h"
#include "app/FansGroup/QVComunityRankCircleObject.h"
#include "platform/typeset/AttributedString.h"
#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "platform/ui/Label.h"

namespace {

struct Panel : QVCommunityCellDelegate {};

class CommunityRankCell : public qvcore_testing::CoreTestEnvironment {
protected:
    void signIn(bool signedIn) {
        auto profile = QVProfile::initWithUserID("10231");
        profile->isLogged = signedIn;
        QVProfile::setCurrentProfile(profile);
    }
};

TEST_F(CommunityRankCell, EveryRowModelGetsItsRowWithThePanel) {
    signIn(false);
    auto source = std::make_shared<QVCommunityDataSource>();
    auto panel = std::make_shared<Panel>();
    source->delegate = panel;
    source->loadFakeData(nullptr, false);
    auto tasks = source->getCommunitySectionObject(3);
    tasks->items().push_back(std::make_shared<QVCommunityHotCircleSendObject>());
    tasks->items().push_back(std::make_shared<QVCommutnityAnchorTaskTitleObject>());
    auto table = QVTableView::create({0, 0, 375, 667});
    std::vector<std::string> kinds;
    for (int section = 0; section < static_cast<int>(source->sections().size()); ++section) {
        const int rows = static_cast<int>(source->sections()[section]->items().size());
        for (int row = 0; row < rows; ++row) {
            auto cell = std::dynamic_pointer_cast<QVCommunityCell>(source->cellForRowAtIndexPath(*table, {section, row}));
            ASSERT_TRUE(cell) << section << "/" << row;
            EXPECT_EQ(cell->delegate(), panel);
            // Rows are reused by their class's name.
            const auto& kind = cell->reuseIdentifier();
            if (kinds.empty() || kinds.back() != kind) kinds.push_back(kind);
        }
    }
    const std::vector<std::string> expected{
        "QVCommunityNoticeCell", "QVCommunityLoginCell", "QVCommunityTitleCell", "QVCommunityRankCell",
        "QVCommunityHotCricleCell", "QVCommunityTitleCell", "QVCommunityTaskSelectorCell", "QVCommunityTaskCell",
        "QVCommunityTaskBottomCell", "QVCommunityHotCircleSendCell", "QVCommutnityAnchorTaskTitleCell",
        "QVCommunityTitleCell", "QVCommunityLevelCell", "QVCommunityWealthCell"};
    EXPECT_EQ(kinds, expected);

    // A team task is never shown with the daily task row.
    source->loadFakeData(nullptr, true);
    auto team = source->cellForRowAtIndexPath(*table, {3, 2});
    EXPECT_TRUE(std::dynamic_pointer_cast<QVCommunityTeamTaskCell>(team));
    EXPECT_EQ(source->rowHeightAtIndexPath(*table, {2, 1}), 113);
}

TEST_F(CommunityRankCell, CirclesShowTheirTextsAndAMissingCircleTheEmptyState) {
    signIn(false);
    auto rank = QVCommunityRankObject::makeWithCircles();
    auto cell = std::make_shared<QVCommunityRankCell>();
    cell->setObject(rank);
    EXPECT_EQ(cell->consumeView()->textLabel()->text(), "消费");
    EXPECT_EQ(cell->consumeView()->rankLabel()->text(), "登录开启");
    EXPECT_EQ(cell->activeView()->rankLabel()->text(), "关注开启");
    EXPECT_EQ(rank->consumeObject->toast()->string(), "登录开启你的消费等级");
    cell->consumeTapped();  // the toast popover; nothing to assert beyond not failing without a window

    auto bare = std::make_shared<QVCommunityRankObject>();
    cell->setObject(bare);
    EXPECT_EQ(cell->consumeView()->textLabel()->text(), "...");
    EXPECT_EQ(cell->consumeView()->rankLabel()->text(), "第...名");
    EXPECT_EQ(QVCommunityRankCell::tableViewRowHeightForObject(nullptr, rank), 113);
}

} // namespace
