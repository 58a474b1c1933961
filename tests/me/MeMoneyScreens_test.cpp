// The earnings rankings, the wallet and the request manager's reply shapes
// in this process against the stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BaseUI/QVTableView.h"
#include "app/Me/Cells/MeAttentionCell.h"
#include "app/Me/Cells/MeMoneyCells.h"
#include "app/Me/MeAttentionModel.h"
#include "app/Me/MeHomeModel.h"
#include "app/Me/MeYeEearnModel.h"
#include "app/Me/QVMeRequestManager.h"
#include "app/Me/Screens/QVEarnViewControllers.h"
#include "app/Me/Screens/QVMeWalletViewController.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/Reachability.h"
#include "app/QVCore/QVProfile.h"
#include "app/Recharge/InAppPurchasesViewController.h"
#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "tests/me/MeTesting.h"
#include "tests/support/MainLoopWait.h"

namespace {

using testing_support::runUntil;

std::string text(const std::shared_ptr<base::String>& value) { return value ? value->utf8() : "<nil>"; }

class MeMoneyScreens : public me_testing::MeScreenTest {
protected:
    // The signed-in user's summary as the Me tab leaves it.
    void loadSummary() {
        bool done = false;
        QVMeRequestManager::getMeParam(nullptr, [&](const auto&) { done = true; }, [&](const base::Error&) { done = true; });
        ASSERT_TRUE(runUntil([&] { return done; }, me_testing::kLongWait));
    }
    template <class Screen>
    std::shared_ptr<Screen> open() {
        auto screen = std::make_shared<Screen>();
        push(screen);
        return screen;
    }
};

TEST_F(MeMoneyScreens, AnAnchorsTwoRankings) {
    signInAs("10001");
    loadSummary();
    const struct {
        bool total;
        const char* title;
        const char* amount;
        const char* banner;
        std::size_t rows;
    } cases[] = {{false, "昨日收益", "5200星豆", "昨日收益贡献榜", 2}, {true, "累计收益", "880000星豆", "累计收益贡献榜", 5}};
    for (const auto& c : cases) {
        std::shared_ptr<QVEarnListController> screen;
        if (c.total) {
            screen = open<QVTotalEarnViewController>();
        } else {
            screen = open<QVYeEarnViewController>();
        }
        ASSERT_TRUE(runUntil([&] { return screen->dataSource().size() == c.rows + 1; }, me_testing::kLongWait));
        EXPECT_EQ(screen->title(), c.title);
        auto& table = *screen->tableView();
        EXPECT_EQ(screen->numberOfSectionsInTableView(table), 2);
        auto head = std::dynamic_pointer_cast<MeEarningsHeadCell>(screen->cellForRowAtIndexPath(table, {0, 0}));
        ASSERT_TRUE(head);
        EXPECT_EQ(head->amount()->text(), c.amount);
        auto banner = std::dynamic_pointer_cast<MeEarningsBannerCell>(screen->cellForRowAtIndexPath(table, {1, 0}));
        ASSERT_TRUE(banner);
        banner->layoutSubviews();
        EXPECT_EQ(banner->head()->text(), c.banner);
        auto first = std::dynamic_pointer_cast<MeAttentionCell>(screen->cellForRowAtIndexPath(table, {1, 1}));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->name()->text(), "看客老王");
        EXPECT_EQ(first->signText()->text(), c.total ? "2,345,678星币" : "1,234,567星币");
        EXPECT_FALSE(screen->errorView());
        navigation_->popToRootViewController(false);
    }
}

TEST_F(MeMoneyScreens, EmptyAndFailedRankingsAndANonAnchor) {
    signInAs("10001");
    loadSummary();
    const struct {
        bool total;
        const char* mode;
        std::int64_t type;
    } cases[] = {{false, "data", 5}, {true, "data", 6}, {true, "garbage", 9}};
    for (const auto& c : cases) {
        fault(c.total ? "v1/earn/total" : "v1/earn/yestoday", c.mode, 1, std::string(c.mode) == "data" ? R"({"rank":[]})" : "");
        std::shared_ptr<QVEarnListController> screen;
        if (c.total) {
            screen = open<QVTotalEarnViewController>();
        } else {
            screen = open<QVYeEarnViewController>();
        }
        ASSERT_TRUE(runUntil([&] { return screen->errorView() != nullptr; }, me_testing::kLongWait));
        EXPECT_EQ(screen->errorView()->errorType(), c.type);
        // The banner row stays over an empty ranking.
        EXPECT_EQ(screen->numberOfRowsInSection(*screen->tableView(), 1), 1);
        EXPECT_EQ(screen->numberOfSectionsInTableView(*screen->tableView()), 2);
        navigation_->popToRootViewController(false);
    }
    // 追星小陈 is no anchor: opening asks for nothing.
    post("__test/log/clear", "{}");
    signInAs("10801");
    loadSummary();
    auto screen = open<QVTotalEarnViewController>();
    EXPECT_EQ(screen->loads(), 0);
    EXPECT_EQ(screen->numberOfSectionsInTableView(*screen->tableView()), 1);
    EXPECT_EQ(requests("v1/earn/total"), 0u);
}

TEST_F(MeMoneyScreens, TheWalletsRowsAndItsOfflineMessage) {
    signInAs("10801");
    loadSummary();
    auto wallet = open<QVMeWalletViewController>();
    EXPECT_EQ(wallet->title(), "钱包");
    auto& table = *wallet->tableView();
    auto balance = std::dynamic_pointer_cast<MeWalletHeadCell>(wallet->cellForRowAtIndexPath(table, {0, 0}));
    ASSERT_TRUE(balance);
    EXPECT_EQ(balance->amount()->text(), "1314星币");
    auto earnings = std::dynamic_pointer_cast<MeWalletNormalCell>(wallet->cellForRowAtIndexPath(table, {1, 0}));
    ASSERT_TRUE(earnings);
    EXPECT_EQ(earnings->number()->text(), "0星豆");
    wallet->didSelectRowAtIndexPath(table, {0, 0});
    EXPECT_TRUE(std::dynamic_pointer_cast<InAppPurchasesViewController>(navigation_->topViewController()));
    navigation_->popViewController(false);
    wallet->didSelectRowAtIndexPath(table, {1, 0});
    EXPECT_TRUE(std::dynamic_pointer_cast<QVTotalEarnViewController>(navigation_->topViewController()));
    navigation_->popViewController(false);
    wallet->setReachability(Reachability::reachabilityWithHostName("offline.quenvar.example"));
    setOffline(true);
    wallet->didSelectRowAtIndexPath(table, {0, 0});
    EXPECT_EQ(hudText(*wallet->view()), "网络连接失败,请稍后再试");
    EXPECT_EQ(navigation_->topViewController(), wallet);
}

TEST_F(MeMoneyScreens, ReplyShapesOfTheRequests) {
    signInAs("10801");
    // Browse history: an array gives rows, a dictionary none, garbage an error.
    const struct {
        const char* mode;
        const char* data;
        int rows;  // -1: no rows, -2: failed
    } browse[] = {{"data", R"([{"userId":"1","nickName":"甲"}])", 1}, {"data", R"({"dataList":[]})", -1}, {"garbage", "", -2}};
    for (const auto& c : browse) {
        fault("v3/user/visit_history", c.mode, 1, c.data);
        std::optional<int> got;
        QVMeRequestManager::getBrowsedListParam(
            base::Dictionary::make({{"anchorId", base::String::make("10801")}}),
            [&](const std::shared_ptr<MeAttentionModel>& page) {
                got = page && page->sourceArray ? static_cast<int>(page->sourceArray->size()) : -1;
                EXPECT_EQ(page->pageNo, 0u);
            },
            [&](const base::Error&) { got = -2; });
        ASSERT_TRUE(runUntil([&] { return got.has_value(); }, me_testing::kLongWait));
        EXPECT_EQ(*got, c.rows) << c.data;
    }
    // Earnings without "rank" give nothing; a page whose data is no dictionary gives nothing.
    fault("v1/earn/total", "data", 1, R"({"other":[]})");
    bool earned = false;
    QVMeRequestManager::getTotalEarningsParam(nullptr, [&](const auto& rows) { earned = true; EXPECT_FALSE(rows); }, nullptr);
    ASSERT_TRUE(runUntil([&] { return earned; }, me_testing::kLongWait));
    fault("v2/anchors/get", "data", 1, R"([1,2])");
    bool paged = false;
    QVMeRequestManager::getAttentionListParam(nullptr, [&](const auto& page) { paged = true; EXPECT_FALSE(page); }, nullptr);
    ASSERT_TRUE(runUntil([&] { return paged; }, me_testing::kLongWait));

    // Unfollow: with parameters the notice comes after the callback; without, none.
    std::vector<std::string> order;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        "CancelAttentionActorNotification", nullptr, [&](const base::Notification& n) {
            auto id = std::dynamic_pointer_cast<base::String>(n.object);
            order.push_back("notice " + (id ? id->utf8() : std::string("<nil>")));
        });
    fault("v2/attention/cancel", "data", 2, "{}");
    bool plain = false;
    QVMeRequestManager::cancelAttentionParam(nullptr, [&] { plain = true; order.push_back("done"); }, nullptr);
    ASSERT_TRUE(runUntil([&] { return plain; }, me_testing::kLongWait));
    testing_support::runMainQueueDry();
    EXPECT_EQ(order, std::vector<std::string>{"done"});
    bool named = false;
    QVMeRequestManager::cancelAttentionParam(
        base::Dictionary::make({{"id", base::String::make("10854")}, {"rid", base::String::make("0")}}),
        [&] { named = true; order.push_back("done"); }, nullptr);
    ASSERT_TRUE(runUntil([&] { return order.size() == 3; }, me_testing::kLongWait));
    EXPECT_EQ(order, (std::vector<std::string>{"done", "done", "notice 10854"}));

    // A failed signature change leaves the profile and posts nothing; a taken one installs it.
    fault("v1/user/set_sign", "status");
    const std::string before = text(QVProfile::currentProfile()->introduction);
    std::optional<bool> signed_;
    QVMeRequestManager::setSignParam(base::Dictionary::make({{"sign", base::String::make("新签名")}}),
                                     [&] { signed_ = true; }, [&](const base::Error&) { signed_ = false; });
    ASSERT_TRUE(runUntil([&] { return signed_.has_value(); }, me_testing::kLongWait));
    EXPECT_FALSE(*signed_);
    EXPECT_EQ(text(QVProfile::currentProfile()->introduction), before);
    EXPECT_EQ(order.size(), 3u);
}

} // namespace
