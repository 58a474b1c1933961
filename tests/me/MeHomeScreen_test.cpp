// The Me tab's root in this process against the stand-in: the rows and
// counts of the seeds, the likes row by role, the loads on appearing, re-tap
// and network return, what a load writes, the wallet row and the offline taps.
#include <gtest/gtest.h>

#include <string>

#include "app/BaseUI/QVTableView.h"
#include "app/Me/Cells/MeHomeCells.h"
#include "app/Me/MeHomeModel.h"
#include "app/Me/QVMeHomeViewController.h"
#include "app/Me/Screens/QVMeUserLists.h"
#include "app/NetWork/Reachability.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/PersonalPage/QVPersonalPageViewController.h"
#include "app/QVCore/QVProfile.h"
#include "platform/base/String.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "tests/me/MeTesting.h"
#include "tests/support/MainLoopWait.h"

namespace {

using testing_support::runUntil;

class MeHomeScreen : public me_testing::MeScreenTest {
protected:
    std::shared_ptr<QVMeHomeViewController> open() {
        auto screen = std::make_shared<QVMeHomeViewController>();
        push(screen);
        EXPECT_TRUE(runUntil([&] { return screen->model() != nullptr; }, me_testing::kLongWait));
        return screen;
    }
    std::string number(QVMeHomeViewController& screen, int section, int row) {
        auto cell = screen.cellForRowAtIndexPath(*screen.tableView(), {section, row});
        if (auto normal = std::dynamic_pointer_cast<MeHomeNormalCell>(cell)) return normal->number()->text();
        if (auto likes = std::dynamic_pointer_cast<MeHomeAdmireCell>(cell)) return likes->number()->text();
        return "<none>";
    }
};

TEST_F(MeHomeScreen, TheSeedsCountsAndWhatALoadWrites) {
    signInAs("10801");
    UserGlobalSetting::setCloseAttentionPrivacy(true);
    auto screen = open();
    auto& table = *screen->tableView();
    EXPECT_EQ(screen->numberOfSectionsInTableView(table), 4);
    ASSERT_EQ(screen->numberOfRowsInSection(table, 1), 4) << "a signed-in viewer has the likes row";
    auto head = std::dynamic_pointer_cast<MeHomeHeadCell>(screen->cellForRowAtIndexPath(table, {0, 0}));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->name()->text(), "追星小陈");
    EXPECT_EQ(number(*screen, 1, 0), "45");
    EXPECT_EQ(number(*screen, 1, 1), "25");
    EXPECT_EQ(number(*screen, 1, 2), "12");
    EXPECT_EQ(number(*screen, 1, 3), "36");
    EXPECT_EQ(number(*screen, 2, 0), "1314星币");
    EXPECT_EQ(QVProfile::currentProfile()->idealMoney, 1314);
    EXPECT_FALSE(UserGlobalSetting::hadClosedAttentionPrivacy()) << "fanAuth \"0\" is open";
    auto likes = std::dynamic_pointer_cast<QVMeBaseCell>(screen->cellForRowAtIndexPath(table, {1, 3}));
    EXPECT_TRUE(likes->isLastCell());
    // The wallet row: the mobile site's wallet page in the web screen with reload.
    navigator_->clear();
    screen->didSelectRowAtIndexPath(table, {2, 0});
    ASSERT_EQ(navigator_->calls().size(), 1u);
    EXPECT_EQ(navigator_->calls()[0].name, "navToWebURL");
    EXPECT_EQ(navigator_->calls()[0].arguments[0], standIn_->baseUrl() + "settlement/w-index");
    EXPECT_EQ(navigator_->calls()[0].arguments[1], "1");
    // The entries push their lists.
    screen->didSelectRowAtIndexPath(table, {1, 1});
    EXPECT_TRUE(std::dynamic_pointer_cast<QVMeFansViewController>(navigation_->topViewController()));
    navigation_->popViewController(false);
    // The head row: his own personal page.
    screen->didSelectRowAtIndexPath(table, {0, 0});
    ASSERT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<QVPersonalPageViewController>(navigation_->topViewController()) != nullptr; }, me_testing::kLongWait));
}

TEST_F(MeHomeScreen, AnAnchorOrAnEmptySummaryHasThreeRowsAndAMissingPrivacyStoresHidden) {
    signInAs("10001");
    fault("v2/mine/get_u", "data", 1, R"({"info":{"userId":"10001","name":"星光小鹿","isAnchor":"1"}})");
    auto screen = open();
    auto& table = *screen->tableView();
    EXPECT_EQ(screen->numberOfRowsInSection(table, 1), 3);
    auto history = std::dynamic_pointer_cast<QVMeBaseCell>(screen->cellForRowAtIndexPath(table, {1, 2}));
    EXPECT_TRUE(history->isLastCell());
    EXPECT_TRUE(UserGlobalSetting::hadClosedAttentionPrivacy());
    // A summary without "info" leaves the shared one as it was and still succeeds.
    fault("v2/mine/get_u", "data", 1, R"({"other":1})");
    const int before = screen->refreshCount();
    screen->refreshAction();
    ASSERT_TRUE(runUntil([&] { return screen->request() && requests("v2/mine/get_u") >= 2; }, me_testing::kLongWait));
    EXPECT_EQ(screen->refreshCount(), before + 1);
    EXPECT_EQ(MeHomeModel::shareInstace()->name->utf8(), "星光小鹿");
}

TEST_F(MeHomeScreen, AppearingTwiceCancelsTheFirstLoadAndAFailureShowsOnlyBeforeTheFirstAnswer) {
    signInAs("10801");
    // The first request is held at the stand-in; the second appearance cancels it.
    post("__test/fault", R"({"path":"v2/mine/get_u","mode":"delay","ms":30000,"count":1})");
    auto screen = std::make_shared<QVMeHomeViewController>();
    push(screen);
    ASSERT_TRUE(runUntil([&] { return requests("v2/mine/get_u") >= 1; }, me_testing::kLongWait));
    screen->viewWillAppear(false);
    EXPECT_EQ(screen->cancelCount(), 1);
    ASSERT_TRUE(runUntil([&] { return screen->model() != nullptr; }, me_testing::kLongWait));
    navigation_->popToRootViewController(false);

    // A failure before any answer shows its text; a later one shows nothing.
    fault("v2/mine/get_u", "status", 2);
    auto failing = std::make_shared<QVMeHomeViewController>();
    push(failing);
    ASSERT_TRUE(runUntil([&] { return failing->notFirstLoad(); }, me_testing::kLongWait));
    EXPECT_NE(hudText(*failing->view()), "");
    failing->removeAllHUDViews(false);
    const auto before = requests("v2/mine/get_u");
    failing->refreshAction();
    ASSERT_TRUE(runUntil([&] { return requests("v2/mine/get_u") > before && !failing->request()->isCancelled(); }, me_testing::kLongWait));
    testing_support::runMainQueueDry();
    EXPECT_EQ(hudText(*failing->view()), "");
}

TEST_F(MeHomeScreen, OfflineRowsAndANetworkReturn) {
    signInAs("10801");
    auto screen = open();
    screen->setReachability(Reachability::reachabilityWithHostName("offline.quenvar.example"));
    setOffline(true);
    auto& table = *screen->tableView();
    screen->removeAllHUDViews(false);
    screen->didSelectRowAtIndexPath(table, {1, 3});
    EXPECT_EQ(hudText(*screen->view()), "") << "the likes row never needs the network";
    for (const ui::IndexPath path : {ui::IndexPath{0, 0}, ui::IndexPath{1, 0}, ui::IndexPath{1, 2}, ui::IndexPath{2, 0}}) {
        screen->removeAllHUDViews(false);
        navigator_->clear();
        screen->didSelectRowAtIndexPath(table, path);
        EXPECT_EQ(hudText(*screen->view()), "网络连接失败，请稍后再试") << path.section << " " << path.row;
        EXPECT_TRUE(navigator_->calls().empty());
    }
    EXPECT_EQ(navigation_->viewControllers().size(), 2u);
    // A network return loads again without cancelling; a change to no network does not.
    const int cancels = screen->cancelCount();
    const int before = screen->refreshCount();
    screen->networkChanged({"kNetworkReachabilityChangedNotification", screen->reachability(), nullptr});
    EXPECT_EQ(screen->refreshCount(), before);
    setOffline(false);
    screen->networkChanged({"kNetworkReachabilityChangedNotification", screen->reachability(), nullptr});
    EXPECT_EQ(screen->refreshCount(), before + 1);
    EXPECT_EQ(screen->cancelCount(), cancels);
}

} // namespace
