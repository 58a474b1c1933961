// The follow, fans, browse and black lists in this process against the
// stand-in, as 追星小陈 (10801): paging, footers, placeholders, row taps,
// follow and unfollow, taking a user off the black list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/BaseUI/QVLoadMore.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/Me/Cells/MeAttentionCell.h"
#include "app/Me/Cells/SetBlackListCell.h"
#include "app/Me/MeAttentionModel.h"
#include "app/Me/SetBlackModel.h"
#include "app/Me/Screens/BlackListViewController.h"
#include "app/Me/Screens/QVMeUserLists.h"
#include "app/Me/Views/QVAttentBtn.h"
#include "app/NetWork/Reachability.h"
#include "app/PersonalPage/QVPersonalPageViewController.h"
#include "platform/base/String.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "tests/me/MeTesting.h"
#include "tests/support/MainLoopWait.h"

namespace {

using testing_support::runUntil;

std::string nameOf(const base::ObjectPtr& row) {
    if (auto m = std::dynamic_pointer_cast<MeAttentionInModel>(row)) return m->nickName ? m->nickName->utf8() : "";
    if (auto m = std::dynamic_pointer_cast<SetBlackInModel>(row)) return m->nickName ? m->nickName->utf8() : "";
    return {};
}

std::string pageNos(const std::vector<std::shared_ptr<base::Dictionary>>& queries) {
    std::string out;
    for (const auto& q : queries) {
        auto page = q->objectForKeyAs<base::String>("pageNo");
        out += (out.empty() ? "" : ",") + (page ? page->utf8() : std::string("?"));
    }
    return out;
}

// A page of `count` rows of generated users, JSON text.
std::string pageJson(int count, int pageNo, int lastPageNo) {
    std::string rows;
    for (int i = 0; i < count; ++i) {
        rows += std::string(i ? "," : "") + R"({"userId":")" + std::to_string(10861 + i) + R"(","nickName":"行)" +
                std::to_string(i) + R"(","relation":"0","showType":"3","sign":"s","showTitle":"t"})";
    }
    return R"({"dataList":[)" + rows + R"(],"pageNo":)" + std::to_string(pageNo) + R"(,"nextPageNo":)" +
           std::to_string(std::min(pageNo + 1, lastPageNo)) + R"(,"lastPageNo":)" + std::to_string(lastPageNo) + "}";
}

std::shared_ptr<QVFGEnterInfo> enterOf(const std::string& id, const std::string& name) {
    auto info = std::make_shared<QVFGEnterInfo>();
    info->anchorId = id;
    info->nickName = name;
    return info;
}

class MeListScreens : public me_testing::MeScreenTest {
protected:
    template <class Screen>
    std::shared_ptr<Screen> open(std::shared_ptr<QVFGEnterInfo> info = nullptr, std::size_t rows = 1) {
        auto screen = std::make_shared<Screen>();
        if (info) screen->setEnterInfo(std::move(info));
        push(screen);
        EXPECT_TRUE(runUntil([&] { return screen->dataSource().size() >= rows || screen->errorView(); }, me_testing::kLongWait));
        return screen;
    }
    int rowOf(const QVMeListController& screen, const std::string& name) {
        const auto& rows = screen.dataSource();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (nameOf(rows[i]) == name) return static_cast<int>(i);
        }
        return -1;
    }
    std::shared_ptr<QVMeBaseCell> cellAt(QVMeListController& screen, int row) {
        auto& table = *screen.tableView();
        table.scrollToRowAtIndexPath({0, row}, ui::TableViewScrollPosition::Middle, false);
        table.layoutIfNeeded();
        return std::dynamic_pointer_cast<QVMeBaseCell>(table.cellForRowAtIndexPath({0, row}));
    }
};

TEST_F(MeListScreens, FollowsComePageByPageEachAskedOnceAndTheLongListEndsWithTheFooter) {
    signInAs("10801");
    auto screen = open<QVMeAttentionViewController>(nullptr, 20);
    EXPECT_EQ(screen->title(), "我的关注");
    ASSERT_EQ(screen->dataSource().size(), 20u);
    EXPECT_EQ(nameOf(screen->dataSource().front()), "星光小鹿");
    scrollToEnd(*screen->tableView());
    ASSERT_TRUE(runUntil([&] { return screen->dataSource().size() == 40; }, me_testing::kLongWait));
    // The last row showing again while page 2's rows are in asks for page 3 once.
    scrollToEnd(*screen->tableView());
    scrollToEnd(*screen->tableView());
    ASSERT_TRUE(runUntil([&] { return screen->dataSource().size() == 45; }, me_testing::kLongWait));
    scrollToEnd(*screen->tableView());
    EXPECT_EQ(screen->loadMore()->state(), QVLoadMore::kStateNoMoreData);
    EXPECT_EQ(screen->loadMore()->label()->text(), "没有更多内容");
    EXPECT_EQ(screen->tableView()->tableFooterView(), screen->loadMore());
    EXPECT_EQ(pageNos(actions("v2/anchors/get", "10801")), "1,2,3");
    EXPECT_EQ(nameOf(screen->dataSource().back()), "关注对象44");
    EXPECT_FALSE(screen->errorView());
}

TEST_F(MeListScreens, TenRowsAskNoFurtherPageElevenDoAndAnEmptyLaterPageKeepsTheRows) {
    signInAs("10801");
    const struct {
        int rows;
        std::size_t requests;
    } cases[] = {{10, 1}, {11, 2}};
    for (const auto& c : cases) {
        post("__test/fault/clear", "{}");
        post("__test/log/clear", "{}");
        fault("v2/anchors/get", "data", 1, pageJson(c.rows, 1, 2));
        // Page 2 comes back empty.
        fault("v2/anchors/get", "data", 1, R"({"dataList":[],"pageNo":2,"nextPageNo":2,"lastPageNo":2})");
        auto screen = open<QVMeAttentionViewController>(nullptr, static_cast<std::size_t>(c.rows));
        scrollToEnd(*screen->tableView());
        if (c.requests == 2) {
            ASSERT_TRUE(runUntil([&] { return screen->loadMore()->state() == QVLoadMore::kStateNoMoreData; }, me_testing::kLongWait));
            EXPECT_EQ(screen->dataSource().size(), 11u);
            EXPECT_FALSE(screen->errorView()) << "an empty later page covers nothing";
            EXPECT_EQ(screen->tableView()->tableFooterView(), screen->loadMore());
            scrollToEnd(*screen->tableView());
        } else {
            EXPECT_NE(screen->loadMore()->state(), QVLoadMore::kStateLoading);
        }
        EXPECT_EQ(requests("v2/anchors/get"), c.requests) << c.rows;
        navigation_->popToRootViewController(false);
    }
}

TEST_F(MeListScreens, PlaceholdersOfHiddenFailedAndEmptyLists) {
    signInAs("10801");
    // 隐私小周 hides whom he follows: the privacy placeholder, no message.
    auto hidden = open<QVMeAttentionViewController>(enterOf("10802", "隐私小周"));
    ASSERT_TRUE(hidden->errorView());
    EXPECT_EQ(hidden->title(), "隐私小周的关注");
    EXPECT_EQ(hidden->errorView()->errorType(), 10);
    EXPECT_TRUE(shows(*hidden->view(), "Ta设置了关注隐私权限"));
    EXPECT_EQ(hudText(*hidden->view()), "") << "no message";
    navigation_->popToRootViewController(false);
    // A failed first page: the network placeholder, whose button loads again.
    fault("v1/fans/get", "garbage");
    auto fans = open<QVMeFansViewController>();
    ASSERT_TRUE(fans->errorView());
    EXPECT_EQ(fans->errorView()->errorType(), 7);
    fans->errorView()->btnAction();
    ASSERT_TRUE(runUntil([&] { return fans->dataSource().size() == 20 && !fans->errorView(); }, me_testing::kLongWait));
    navigation_->popToRootViewController(false);
    // An empty own fans list: "去直播吧" opens the go-live screen.
    fault("v1/fans/get", "data", 1, R"({"dataList":[],"pageNo":1,"nextPageNo":1,"lastPageNo":1})");
    auto empty = open<QVMeFansViewController>();
    ASSERT_TRUE(empty->errorView());
    EXPECT_EQ(empty->errorView()->errorType(), 2);
    EXPECT_TRUE(shows(*empty->view(), "还没有人关注你哦"));
    empty->errorView()->btnAction();
    EXPECT_EQ(navigator_->calls().back().name, "navToPublisher");
}

TEST_F(MeListScreens, RowTapsOpenTheRoomOrThePageOnceAndNothingOffline) {
    signInAs("10801");
    auto screen = open<QVMeAttentionViewController>(nullptr, 20);
    auto& table = *screen->tableView();
    navigator_->clear();
    screen->didSelectRowAtIndexPath(table, {0, rowOf(*screen, "星光小鹿")});
    ASSERT_FALSE(navigator_->calls().empty());
    EXPECT_EQ(navigator_->calls().front().name, "navToRoomWithRoomID");
    EXPECT_EQ(navigator_->calls().front().arguments.front(), "20001");
    // Two quick taps on another row: one page.
    const int other = rowOf(*screen, "关注对象05");
    post("__test/log/clear", "{}");
    screen->didSelectRowAtIndexPath(table, {0, other});
    screen->didSelectRowAtIndexPath(table, {0, other});
    ASSERT_TRUE(runUntil([&] { return navigation_->viewControllers().size() == 3; }, me_testing::kLongWait));
    // The opener's fetch, then the page's own refresh as it appears.
    ASSERT_TRUE(runUntil([&] { return requests("v1/fw/enter") >= 2; }, me_testing::kLongWait));
    EXPECT_EQ(requests("v1/fw/enter"), 2u);
    EXPECT_EQ(navigation_->viewControllers().size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<QVPersonalPageViewController>(navigation_->topViewController()));
    navigation_->popViewController(false);
    // Offline: the message and nothing opens.
    screen->setReachability(Reachability::reachabilityWithHostName("offline.quenvar.example"));
    setOffline(true);
    screen->didSelectRowAtIndexPath(table, {0, other});
    EXPECT_EQ(hudText(*screen->view()), "网络连接失败，请稍后再试");
    EXPECT_EQ(navigation_->viewControllers().size(), 2u);
    EXPECT_FALSE(screen->hasGoIn());
}

TEST_F(MeListScreens, OddRowsAndAFailedRefresh) {
    signInAs("10801");
    // A row without a user opens nothing; his own row opens his page even while he is live.
    fault("v2/anchors/get", "data", 1,
          R"({"dataList":[{"userId":"","nickName":"无名","state":"1","roomId":"20001"},)"
          R"({"userId":"10801","nickName":"追星小陈","state":"1","roomId":"20099","showType":"1","showTime":1}],)"
          R"("pageNo":1,"nextPageNo":1,"lastPageNo":1})");
    auto screen = open<QVMeAttentionViewController>(nullptr, 2);
    auto& table = *screen->tableView();
    navigator_->clear();
    screen->didSelectRowAtIndexPath(table, {0, 0});
    EXPECT_TRUE(navigator_->calls().empty());
    EXPECT_FALSE(screen->hasGoIn());
    screen->didSelectRowAtIndexPath(table, {0, 1});
    ASSERT_TRUE(runUntil([&] { return navigation_->viewControllers().size() == 3; }, me_testing::kLongWait));
    EXPECT_TRUE(navigator_->calls().empty()) << "no room for oneself";
    navigation_->popViewController(false);
    // A refresh answered with a cut reply: the network placeholder, the rows kept.
    fault("v2/anchors/get", "truncate");
    screen->refreshAction();
    ASSERT_TRUE(runUntil([&] { return screen->errorView() != nullptr; }, me_testing::kLongWait));
    EXPECT_EQ(screen->errorView()->errorType(), 7);
    EXPECT_EQ(screen->dataSource().size(), 2u);
    EXPECT_NE(hudText(*screen->view()), "");
}

TEST_F(MeListScreens, FollowSetsTheServersRelationAndUnfollowDeletesOnlyInTheOwnFollowList) {
    signInAs("10801");
    auto fans = open<QVMeFansViewController>(nullptr, 20);
    const int fan = rowOf(*fans, "粉丝01");
    ASSERT_GE(fan, 0);
    auto cell = std::dynamic_pointer_cast<MeAttentionCell>(cellAt(*fans, fan));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->attentButton()->title()->text(), "关注");
    cell->attent();
    ASSERT_TRUE(runUntil([&] { return actions("v2/attention/attios", "10801").size() == 1; }, me_testing::kLongWait));
    ASSERT_TRUE(runUntil([&] { return cell->relation() == "2"; }, me_testing::kLongWait));
    cell = std::dynamic_pointer_cast<MeAttentionCell>(cellAt(*fans, fan));
    EXPECT_EQ(cell->attentButton()->title()->text(), "互相关注");
    // Unfollow asks first; "取消" sends nothing.
    cell->attent();
    ASSERT_TRUE(fans->confirmSheet());
    EXPECT_EQ(fans->confirmSheet()->buttonTitleAtIndex(0), "确定");
    fans->clickedButtonAtIndex(*fans->confirmSheet(), fans->confirmSheet()->cancelButtonIndex());
    EXPECT_TRUE(actions("v2/attention/cancel", "10801").empty());
    // "确定" in the fans list keeps the row with "关注".
    cell->attent();
    fans->clickedButtonAtIndex(*fans->confirmSheet(), 0);
    ASSERT_TRUE(runUntil([&] { return cell->relation() == "0"; }, me_testing::kLongWait));
    EXPECT_EQ(rowOf(*fans, "粉丝01"), fan);
    navigation_->popToRootViewController(false);
    // In the own follow list the row goes, at the stand-in too.
    auto follows = open<QVMeAttentionViewController>(nullptr, 20);
    scrollToEnd(*follows->tableView());
    ASSERT_TRUE(runUntil([&] { return follows->dataSource().size() == 40; }, me_testing::kLongWait));
    scrollToEnd(*follows->tableView());
    ASSERT_TRUE(runUntil([&] { return follows->dataSource().size() == 45; }, me_testing::kLongWait));
    const int last = rowOf(*follows, "关注对象44");
    auto row = cellAt(*follows, last);
    ASSERT_TRUE(row);
    follows->cancelAttent(*row);
    follows->clickedButtonAtIndex(*follows->confirmSheet(), 0);
    ASSERT_TRUE(runUntil([&] { return follows->dataSource().size() == 44; }, me_testing::kLongWait));
    EXPECT_EQ(rowOf(*follows, "关注对象44"), -1);
    const auto followed = relations("10801", "follows");
    EXPECT_EQ(std::count(followed.begin(), followed.end(), "10854"), 0);
    EXPECT_EQ(std::count(followed.begin(), followed.end(), "10861"), 0);
    // Put the seeds back for the other tests.
    get("__test/account/follow?userId=10801&targetUser=10854");
}

TEST_F(MeListScreens, BrowseHistoryLoadsFromTheProfileAndEndsItsOnePage) {
    signInAs("10801");
    auto screen = open<QVMeBrowseViewController>(nullptr, 12);
    EXPECT_EQ(screen->title(), "我浏览过");
    EXPECT_EQ(screen->dataSource().size(), 12u);
    scrollToEnd(*screen->tableView());
    EXPECT_EQ(actions("v3/user/visit_history", "10801").size(), 1u);
    EXPECT_EQ(screen->loadMore()->state(), QVLoadMore::kStateNoMoreData);
}

TEST_F(MeListScreens, TakingUsersOffTheBlackList) {
    signInAs("10801");
    auto screen = open<BlackListViewController>(nullptr, 3);
    EXPECT_EQ(screen->title(), "黑名单");
    ASSERT_EQ(screen->dataSource().size(), 3u);
    // Refused: the row stays.
    fault("v1/fan/black/delete", "status");
    auto first = cellAt(*screen, 0);
    ASSERT_TRUE(first);
    screen->removeOutBlack(*first);
    ASSERT_TRUE(runUntil([&] { return !hudText(*screen->view()).empty(); }, me_testing::kLongWait));
    EXPECT_FALSE(screen->lastTip());
    EXPECT_EQ(screen->dataSource().size(), 3u);
    // Taken: the row goes here and at the stand-in, and the tip slides out.
    screen->removeOutBlack(*cellAt(*screen, 0));
    ASSERT_TRUE(runUntil([&] { return screen->dataSource().size() == 2; }, me_testing::kLongWait));
    ASSERT_TRUE(screen->lastTip());
    EXPECT_EQ(screen->lastTip()->titleLabel()->text(), "移出黑名单成功");
    EXPECT_EQ(screen->lastTip()->superview(), screen->view());
    EXPECT_EQ(relations("10801", "blocks"), (std::vector<std::string>{"10892", "10893"}));
    ASSERT_TRUE(runUntil([&] { return !screen->lastTip()->superview(); }, me_testing::kLongWait));
    get("__test/fault/clear");
}

} // namespace
