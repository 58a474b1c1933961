// The medal rank lists against the stand-in's ranking replies: a tab shows
// its empty text at once and its rows when they come, a fetched ranking is
// kept until refreshData, and the rows read their rank, amount and medals.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/BaseUI/BaseTableViewSectionObject.h"
#include "app/BaseUI/QVEmptyView.h"
#include "app/BaseUI/QVTableView.h"
#include "app/FansGroup/Community/QVCommunityMedalCell.h"
#include "app/FansGroup/Community/QVCommunityMedalDataSource.h"
#include "app/FansGroup/Community/QVCommunityMedalHeaderView.h"
#include "app/FansGroup/Community/QVCommunityMedalView.h"
#include "app/FansGroup/QVActiveMedalImageView.h"
#include "app/FansGroup/QVCommunityMedalRankObject.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/String.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;

bool runUntil(const std::function<bool()>& done) { return testing_support::runUntil(done, 20s); }

class CommunityMedalRank : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
    static void TearDownTestSuite() { standIn_.reset(); }
    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        session_.emplace(*standIn_);
        session_->signInAs("10231");
    }
    void TearDown() override { session_.reset(); }

    static std::size_t rows(const std::shared_ptr<QVCommunityMedalDataSource>& source) {
        return source->sectionObject()->items().size();
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    std::optional<testing_support::StandInSession> session_;
};

std::unique_ptr<testing_support::StandIn> CommunityMedalRank::standIn_;

TEST_F(CommunityMedalRank, TabsShowTheirEmptyTextThenTheirKeptRows) {
    // 10001's seeded fans, 看客老王 and 追星小陈 among them.
    constexpr std::size_t kFans = 3;
    auto view = QVCommunityMedalView::create({0, 0, 375, 400}, "10001");
    view->refreshData();
    EXPECT_FALSE(view->emptyView()->hidden());
    EXPECT_EQ(view->emptyView()->emptyTitle(), "暂无消费排行");
    ASSERT_TRUE(runUntil([&] { return rows(view->goldDataSource()) == kFans; }));
    EXPECT_TRUE(view->emptyView()->hidden());
    auto gold = std::dynamic_pointer_cast<QVCommunityMedalRankObject>(view->goldDataSource()->sectionObject()->items()[0]);
    EXPECT_EQ(gold->medalType, 1u);
    EXPECT_EQ(view->heightForRowAtIndexPath(*view->tableView(), {0, 0}), 35);

    view->headerView()->activeRankBtnClick();
    EXPECT_EQ(view->headerView()->selectIndex(), 1);
    EXPECT_FALSE(view->emptyView()->hidden());
    EXPECT_EQ(view->emptyView()->emptyTitle(), "暂无活跃排行");
    ASSERT_TRUE(runUntil([&] { return rows(view->activeDataSource()) == kFans; }));
    EXPECT_TRUE(view->emptyView()->hidden());

    // Kept: both tabs show their rows at once, with no request.
    view->headerView()->goldRankBtnClick();
    EXPECT_TRUE(view->emptyView()->hidden());
    EXPECT_EQ(rows(view->goldDataSource()), kFans);
    view->refreshData();
    EXPECT_EQ(rows(view->activeDataSource()), 0u);
    EXPECT_FALSE(view->emptyView()->hidden());
    ASSERT_TRUE(runUntil([&] { return rows(view->goldDataSource()) == kFans; }));

    // Without an anchor nothing is asked for.
    auto nobody = QVCommunityMedalView::create({0, 0, 375, 400}, "");
    nobody->refreshData();
    EXPECT_FALSE(nobody->emptyView()->hidden());
    testing_support::runUntil([] { return false; }, 300ms);
    EXPECT_EQ(rows(nobody->goldDataSource()), 0u);
}

TEST_F(CommunityMedalRank, RowsReadRankAmountAndMedals) {
    struct Case {
        std::int64_t rank;
        std::int64_t experience;
        std::uint64_t type;
        const char* levelTitle;
        const char* amount;
    } cases[] = {
        {2, 25000, 1, "", "2.5万星币"},
        {12, 30000, 2, "12", "3万活跃值"},
        {40, 999, 2, "40", "999活跃值"},
    };
    auto source = std::make_shared<QVCommunityMedalDataSource>();
    auto table = QVTableView::create({0, 0, 375, 400});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        auto row = std::make_shared<QVCommunityMedalRankObject>();
        row->rank = c.rank, row->experience = c.experience, row->medalType = c.type;
        row->userName = base::String::make("看客老王");
        row->medalId = base::String::make("-1");
        source->sectionObject()->setItems({row});
        auto cell = std::dynamic_pointer_cast<QVCommunityMedalCell>(source->cellForRowAtIndexPath(*table, {0, 0}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->levelButton()->currentTitle(), c.levelTitle);
        EXPECT_EQ(cell->experienceLabel()->text(), c.amount);
        EXPECT_EQ(cell->userName()->text(), "看客老王");
        EXPECT_GT(cell->userName()->frame().width(), 0);
        EXPECT_TRUE(cell->medalImageView()->hidden());
        EXPECT_TRUE(cell->activeMedalImageView()->hidden());
    }
}

} // namespace
