// The recharge screen and its views against the stand-in: the road each
// channel takes, the grid, paying with its panels and time-outs, the
// profile refresh and its alerts, leaving the screen, the pop-up and the
// customer-service bar's hours, on the virtual clock.
#include <gtest/gtest.h>

#include <chrono>

#include "app/BaseUI/BaseViewController.h"
#include "app/BaseUI/LoadErrorView.h"
#include "app/LoginGuide/QVLoginUtility.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/QVProfile.h"
#include "app/Recharge/InAlipayPurchasesManager.h"
#include "app/Recharge/InAppPurchasesManager.h"
#include "app/Recharge/InAppPurchasesViewController.h"
#include "app/Recharge/QVCustomServiceBar.h"
#include "app/Recharge/QVPurchasesView.h"
#include "app/Recharge/QVRechargeObject.h"
#include "app/Recharge/RechargeNotifications.h"
#include "app/Recharge/RechargeRecords.h"
#include "platform/base/Application.h"
#include "platform/base/Array.h"
#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/VirtualClock.h"
#include "platform/base/Date.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/net/HttpClient.h"
#include "platform/outside/StoreKit.h"
#include "platform/outside/WXApi.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "tests/recharge/RechargeTesting.h"
#include "tests/support/MainLoopWait.h"

namespace {

using namespace std::chrono_literals;
using recharge_testing::kBuyer;
using recharge_testing::RechargeTest;
using testing_support::runUntil;

// Counts the sign-in screens asked for.
class SignInCountingNavigator : public QVAppNavigator {
public:
    void presentLoginScreen() override { ++signIns; }
    int signIns = 0;
};

class RechargeScreenTest : public RechargeTest {
protected:
    void SetUp() override {
        RechargeTest::SetUp();
        window_ = ui::Window::create({0, 0, 375, 667});
        root_ = std::make_shared<BaseViewController>();
        navigation_ = std::make_shared<ui::NavigationController>(root_);
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        QVApp::sharedApp().setAppWindow(window_);
        channel_ = QVApp::sharedApp().config()->channelName;
        navigatorBefore_ = QVApp::sharedApp().navigator();
    }
    void TearDown() override {
        QVApp::sharedApp().setNavigator(navigatorBefore_);
        QVApp::sharedApp().config()->channelName = channel_;
        base::DeviceSettings::shared().removeSetting("installedApps");
        base::DeviceSettings::shared().removeSetting(outside::kWeChatInstalledSetting);
        hook("__test/account/fail-user-get?on=0", kQVRequestTypePost);
        screen_.reset();
        window_->setRootViewController(nullptr);
        window_->setHidden(true);
        QVApp::sharedApp().setAppWindow(nullptr);
        RechargeTest::TearDown();
    }
    // Opens the screen on a channel and waits for its list.
    void open(const std::string& channel, bool waitForList = true) {
        QVApp::sharedApp().config()->channelName = base::String::make(channel);
        screen_ = std::make_shared<InAppPurchasesViewController>();
        navigation_->pushViewController(screen_, false);
        advance(500ms);
        if (waitForList) {
            ASSERT_TRUE(runUntil([&] { return screen_->payView()->contentView != nullptr; }));
        }
    }
    std::vector<base::ObjectPtr> products() const {
        std::vector<base::ObjectPtr> out;
        for (const auto& view : screen_->payView()->contentView->subviews())
            if (auto cell = std::dynamic_pointer_cast<InAlipayPurchasesProductCell>(view)) out.push_back(cell->rechareObject());
        return out;
    }
    // The package pop-up over the window, if one shows.
    std::shared_ptr<QVPurchasesPopView> popUp() const {
        if (window_->subviews().empty()) return nullptr;
        return std::dynamic_pointer_cast<QVPurchasesPopView>(window_->subviews().back());
    }
    // The newest trade the stand-in made.
    std::string lastTrade() const {
        auto list = state()->objectForKeyAs<base::Array>("trades");
        if (!list || list->count() <= tradesBefore_) return {};
        auto entry = base::as<base::Dictionary>(list->objectAtIndex(list->count() - 1));
        auto id = entry ? entry->objectForKeyAs<base::String>("tradeId") : nullptr;
        return id ? id->utf8() : std::string();
    }
    std::string panelText() const { return screen_->hud() && screen_->hud()->isShowing() ? screen_->hud()->labelText() : ""; }
    std::shared_ptr<ui::AlertCenter::Entry> alert() const { return ui::AlertCenter::shared().current(); }
    // The balance the server holds for the buyer, made the screen's.
    void takeServerBalance() {
        std::shared_ptr<QVProfile> fetched;
        bool done = false;
        QVLoginUtility::sendUserInfoRequestWithHandler(
            [&](const std::shared_ptr<QVProfile>& profile, const std::optional<base::Error>&) {
                fetched = profile;
                done = true;
            });
        ASSERT_TRUE(runUntil([&] { return done; }));
        ASSERT_TRUE(fetched);
        fetched->isLogged = true;
        QVProfile::setCurrentProfile(fetched);
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<BaseViewController> root_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<InAppPurchasesViewController> screen_;
    std::shared_ptr<base::String> channel_;
    std::shared_ptr<QVAppNavigator> navigatorBefore_;
};

TEST_F(RechargeScreenTest, TheChannelChoosesTheRoadAndTheGrid) {
    struct Case {
        const char* channel;
        std::size_t count;
        const char* left;
        const char* rate;
    };
    const Case cases[] = {{"App Store", 3, "请选择充值额度", "1元=700星币"},
                          {"官网", 7, "可以使用支付宝或者微信支付", "1元=1000星币"},
                          {"", 7, "可以使用支付宝或者微信支付", "1元=1000星币"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        open(c.channel);
        EXPECT_EQ(screen_->isThirdPurchases(), std::string(c.channel) != "App Store");
        auto list = products();
        ASSERT_EQ(list.size(), c.count);
        const auto& view = *screen_->payView();
        EXPECT_EQ(view.topBar->leftLabel->text(), c.left);
        EXPECT_EQ(view.topBar->rightLabel->text(), c.rate);
        EXPECT_EQ(view.topBar->airpayIcon->hidden(), c.count == 3);
        const bool store = c.count == 3;
        const gfx::Size cell = QVPurchasesContentView::cellSize(store);
        const double rows = store ? 2 : 3;
        EXPECT_DOUBLE_EQ(view.contentView->frame().height(), (rows - 1) * 10 + rows * cell.height);
        EXPECT_DOUBLE_EQ(cell.width * 2, std::ceil(cell.width * 2));
        EXPECT_EQ(view.bottomBar->frame().minY(), view.contentView->frame().maxY() + 20);
        if (store) {
            // Sorted by price: 6, 30, 98.
            EXPECT_EQ(std::dynamic_pointer_cast<outside::Product>(list[0])->productIdentifier, "com.quenvar.coins.6");
            EXPECT_EQ(std::dynamic_pointer_cast<outside::Product>(list[2])->productIdentifier, "com.quenvar.coins.98");
            EXPECT_EQ(InAlipayPurchasesProductCell::priceText(list[0]), "¥6");
        } else {
            EXPECT_EQ(std::dynamic_pointer_cast<QVRechargeObject>(list[1])->coins, 6000);
            EXPECT_EQ(InAlipayPurchasesProductCell::priceText(list[1]), "¥6");
        }
        navigation_->popViewController(false);
        advance(300ms);
    }
}

TEST_F(RechargeScreenTest, AStorePurchaseEndsInTheSuccessAlertWithTheNewBalance) {
    takeServerBalance();
    const auto before = QVApp::sharedApp().currentUser()->coins();
    open("App Store");
    screen_->buyProduct(products()[0]);
    EXPECT_EQ(panelText(), "正在充值，请耐心等待...");
    ASSERT_TRUE(until([&] { return alert() != nullptr; }));
    EXPECT_EQ(alert()->content.title, "4200星币充值成功");
    EXPECT_EQ(QVApp::sharedApp().currentUser()->coins(), before + 4200) << "the balance is the server's";
    EXPECT_EQ(screen_->payView()->headerView->coinLabel->text().find("星币") != std::string::npos, true);
    EXPECT_EQ(panelText(), "");
    EXPECT_EQ(screen_->pendingDelayedCalls(), 0u);
}

TEST_F(RechargeScreenTest, APackagePaidByAlipayWithAFailedProfileRefreshStillEnds) {
    open("官网");
    screen_->buyProduct(products()[1]);
    auto pop = std::dynamic_pointer_cast<QVPurchasesPopView>(window_->subviews().back());
    ASSERT_TRUE(pop);
    EXPECT_EQ(QVPurchasesPopView::titleText(6, 6000), "充值金额: 6000星币 (￥6.00)");
    hook("__test/account/fail-user-get", kQVRequestTypePost);
    pop->ailPayButton->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(panelText(), "正在充值，请耐心等待...");
    ASSERT_TRUE(until([&] { return alert() != nullptr; }));
    EXPECT_EQ(alert()->content.title, "6000星币充值成功");
    EXPECT_EQ(alert()->content.message, "余额稍后更新");
    EXPECT_EQ(panelText(), "") << "the paying panel ends";
    ASSERT_EQ(credits().size(), 1u);
    EXPECT_EQ(credits()[0].coins, 6000);
}

TEST_F(RechargeScreenTest, TenUnchangedBalancesGiveTheAlertAboutThirtyThreeSecondsLater) {
    takeServerBalance();
    open("App Store");
    queue("store", "silent");
    screen_->buyProduct(products()[0]);  // the panel, whose 60 s the notice below ends
    const auto start = base::Clock::now();
    base::NotificationCenter::defaultCenter().post(std::string(kProductPurchasedNotification), base::String::make("x"));
    ASSERT_TRUE(until([&] { return alert() != nullptr; }));
    const double elapsed = std::chrono::duration<double>(base::Clock::now() - start).count();
    EXPECT_GE(elapsed, 33.0);
    // Each of the ten replies adds its own time on the test's fast clock; well
    // before the paying panel's 60 s is what matters.
    EXPECT_LT(elapsed, 45.0);
    EXPECT_EQ(screen_->retryUpdateUserInfoTimes(), 0);
    EXPECT_EQ(panelText(), "");
}

TEST_F(RechargeScreenTest, TimeOutsAndLeavingTheScreen) {
    // The list held for good: the 30 s time-out panel for 3 s.
    postJson("__test/fault", R"({"path":"v1/android/products","mode":"delay","ms":120000,"count":1})");
    open("官网", false);
    EXPECT_EQ(panelText(), "正在更新商品列表...");
    advance(29000ms);
    EXPECT_EQ(panelText(), "正在更新商品列表...");
    advance(600ms);
    EXPECT_EQ(panelText(), "请求超时!");
    EXPECT_EQ(screen_->hud()->detailsLabelText(), "服务器开小差了，请稍后重试.");
    advance(3100ms);
    EXPECT_EQ(panelText(), "");
    navigation_->popViewController(false);
    advance(300ms);
    postJson("__test/fault/clear", "{}");
    // Paying with the store silent: the 60 s time-out.
    open("App Store");
    queue("store", "silent");
    screen_->buyProduct(products()[0]);
    advance(59500ms);
    EXPECT_EQ(panelText(), "正在充值，请耐心等待...");
    advance(600ms);
    EXPECT_EQ(panelText(), "请求超时!");
    // Leaving cancels the delayed calls; a result arriving meanwhile shows nothing.
    EXPECT_GT(screen_->pendingDelayedCalls(), 0u);
    auto other = std::make_shared<BaseViewController>();
    navigation_->pushViewController(other, false);
    advance(300ms);
    EXPECT_EQ(screen_->pendingDelayedCalls(), 0u);
    base::NotificationCenter::defaultCenter().post(std::string(kProductPurchaseFailedNotification), base::String::make("失败"));
    EXPECT_FALSE(alert());
}

// A failed list ends its time-out: a reload a little later keeps its own 30 s.
TEST_F(RechargeScreenTest, AReloadAfterAFailedListKeepsItsOwnTimeOut) {
    fault("v1/android/products", "garbage", 1);
    open("官网", false);
    ASSERT_TRUE(until([&] { return screen_->loadErrorView() && screen_->loadErrorView()->superview(); }));
    advance(20s);
    postJson("__test/fault", R"({"path":"v1/android/products","mode":"delay","ms":120000,"count":1})");
    screen_->loadErrorView()->reloadButtonClick();
    EXPECT_EQ(panelText(), "正在更新商品列表...");
    advance(29500ms);
    EXPECT_EQ(panelText(), "正在更新商品列表...") << "not the failed load's time-out";
    advance(600ms);
    EXPECT_EQ(panelText(), "请求超时!");
}

TEST_F(RechargeScreenTest, ThePopUpClosesOnATapOutsideAndOnAnyScreensDisappearance) {
    int chosen = 0;
    auto pop = QVPurchasesPopView::displayWithPrice(6, 6000, [&] { ++chosen; }, [&] { ++chosen; });
    ASSERT_TRUE(pop);
    advance(300ms);
    const gfx::Rect box = pop->containerView->frame();
    pop->tapGestured({box.midX(), box.minY() + 5});
    advance(300ms);
    EXPECT_TRUE(pop->superview()) << "inside the box, outside the buttons: stays";
    pop->tapGestured({5, 5});
    advance(300ms);
    EXPECT_FALSE(pop->superview());
    EXPECT_EQ(chosen, 0);
    auto second = QVPurchasesPopView::displayWithPrice(6, 6000, {}, {});
    advance(300ms);
    base::NotificationCenter::defaultCenter().post(kViewControllerDismissNotification);
    advance(300ms);
    EXPECT_FALSE(second->superview());
}

TEST_F(RechargeScreenTest, WithoutWeChatItsPanelShowsThreeSecondsAndNothingIsOrdered) {
    base::DeviceSettings::shared().setSetting(outside::kWeChatInstalledSetting, "0");
    open("官网");
    screen_->buyProduct(products()[1]);
    auto pop = popUp();
    ASSERT_TRUE(pop);
    pop->wxButton->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(panelText(), "您未安装微信");
    advance(2900ms);
    EXPECT_EQ(panelText(), "您未安装微信");
    advance(200ms);
    EXPECT_EQ(panelText(), "");
    EXPECT_EQ(screen_->pendingDelayedCalls(), 0u);
    testing_support::runFor(200ms);
    EXPECT_EQ(requestsTo("v1/wechat/recharge"), 0u);
    EXPECT_FALSE(alert());
    EXPECT_TRUE(RechargeRecords::load(kBuyer).orders.empty());
}

TEST_F(RechargeScreenTest, ATouristIsSentToSignInOnEitherRoadAndNothingIsPaid) {
    auto navigator = std::make_shared<SignInCountingNavigator>();
    QVApp::sharedApp().setNavigator(navigator);
    int signIns = 0;
    for (const char* channel : {"App Store", "官网"}) {
        SCOPED_TRACE(channel);
        open(channel);
        QVApp::sharedApp().currentUser()->setIsLogined(false);
        screen_->buyProduct(products()[0]);
        EXPECT_EQ(navigator->signIns, ++signIns);
        EXPECT_FALSE(popUp()) << "no payment chooser";
        EXPECT_EQ(panelText(), "") << "no paying panel";
        EXPECT_EQ(screen_->pendingDelayedCalls(), 0u);
        QVApp::sharedApp().currentUser()->setIsLogined(true);
        navigation_->popViewController(false);
        advance(300ms);
    }
    testing_support::runFor(200ms);
    EXPECT_EQ(requestsTo("v1/iap/can"), 0u);
    EXPECT_EQ(storePayments(), 0u);
    EXPECT_EQ(requestsTo("v1/alipay/recharge") + requestsTo("v1/wechat/recharge"), 0u);
    EXPECT_TRUE(credits().empty());
}

// 9000 and 8000 both poll the order (8000's trade is paid only later);
// 6001 ends the panel without a word. Each paid order is credited once.
TEST_F(RechargeScreenTest, AlipayProcessingPollsLikeAPaidResultAndACancelIsSilent) {
    takeServerBalance();
    struct Case {
        const char* outcome;
        bool paidLater;
        bool succeeds;
    };
    const Case cases[] = {{"success", false, true}, {"processing", true, true}, {"cancel", false, false}};
    std::size_t paid = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        open("官网");
        ui::AlertCenter::shared().reset();
        becameActive_ = 0;
        queue("alipay", c.outcome);
        const auto inquiries = requestsTo("v1/trade/inquiry");
        screen_->buyProduct(products()[1]);
        auto pop = popUp();
        ASSERT_TRUE(pop);
        pop->ailPayButton->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        ASSERT_TRUE(waitUntilActiveAgain());
        const std::string trade = lastTrade();
        ASSERT_FALSE(trade.empty());
        if (c.paidLater) {
            ASSERT_TRUE(until([&] { return requestsTo("v1/trade/inquiry") > inquiries; }));
            EXPECT_EQ(panelText(), "正在充值，请耐心等待...") << "still paying while the order is open";
            EXPECT_EQ(credits().size(), paid);
            hook("__test/sim/trade/settle?tradeId=" + trade, kQVRequestTypePost);
        }
        if (c.succeeds) {
            ASSERT_TRUE(until([&] { return alert() != nullptr; }));
            EXPECT_EQ(alert()->content.title, "6000星币充值成功");
            EXPECT_EQ(alert()->content.message, "");
            ++paid;
            EXPECT_FALSE(RechargeRecords::load(kBuyer).orders.contains(trade)) << "answered paid: the record goes";
        } else {
            ASSERT_TRUE(until([&] { return panelText().empty(); }));
            advance(5s);
            EXPECT_FALSE(alert()) << "a cancel says nothing";
            EXPECT_EQ(requestsTo("v1/trade/inquiry"), inquiries);
            EXPECT_TRUE(RechargeRecords::load(kBuyer).orders.contains(trade)) << "kept until the server answers";
        }
        ASSERT_EQ(credits().size(), paid);
        navigation_->popViewController(false);
        advance(300ms);
    }
    for (const auto& credit : credits()) EXPECT_EQ(credit.coins, 6000);
    // Opening the screen again asks after the kept order: still nothing more is credited.
    const auto inquiries = requestsTo("v1/trade/inquiry");
    open("官网");
    ASSERT_TRUE(until([&] { return requestsTo("v1/trade/inquiry") > inquiries; }));
    testing_support::runFor(200ms);
    EXPECT_EQ(credits().size(), paid);
}

// A list request still held when its screen goes is cancelled: its late
// time-out never reaches the next recharge screen as that screen's failure.
TEST_F(RechargeScreenTest, AListLeftBehindNeverReachesTheNextScreen) {
    const auto usualTimeout = net::HttpClient::defaultTimeout();
    net::HttpClient::setDefaultTimeout(1s);
    postJson("__test/fault", R"({"path":"v1/android/products","mode":"delay","ms":120000,"count":1})");
    open("官网", false);
    navigation_->popViewController(false);
    advance(300ms);
    screen_.reset();
    net::HttpClient::setDefaultTimeout(usualTimeout);
    open("官网");
    // A request held past the left one's time-out: once it has timed out, so
    // would the left one have, and its reply been handed over first.
    postJson("__test/fault", R"({"path":"v1/android/products","mode":"delay","ms":120000,"count":1})");
    net::HttpRequest probe;
    probe.url = standIn_->baseUrl() + "v1/android/products";
    probe.timeout = 2s;
    std::optional<net::HttpResponse> probed;
    net::HttpClient::shared().start(std::move(probe), [&](net::HttpResponse response) { probed = std::move(response); });
    ASSERT_TRUE(runUntil([&] { return probed.has_value(); }));
    ASSERT_TRUE(probed->failed());
    advance(100ms);
    EXPECT_EQ(seen(kProductsLoadFailedNotification), 0u);
    auto errorView = screen_->loadErrorView();
    EXPECT_FALSE(errorView && errorView->superview() && !errorView->hidden());
    EXPECT_FALSE(products().empty());
}

// Garbage and cut replies on every route a recharge takes: each failure
// reaches the user, and once the routes answer again every paid purchase
// is credited exactly once and no kept record is lost (an earlier open
// order among them).
TEST_F(RechargeScreenTest, GarbageAndCutRepliesShowTheirErrorAndLoseNoRecord) {
    takeServerBalance();
    queue("alipay", "silent");
    InAlipayPurchasesManager::shareInstance().buyProductByAilPay(30);
    ASSERT_TRUE(waitUntilActiveAgain());
    const std::string earlier = lastTrade();
    ASSERT_TRUE(RechargeRecords::load(kBuyer).orders.contains(earlier));

    enum class Act { List, Store, Alipay, WeChat };
    struct Case {
        const char* path;
        const char* mode;
        int count;  // faulty replies (0: until the routes are mended)
        Act act;
        const char* title;    // the alert's, or the panel's; null: the list's error view
        const char* message;  // the alert's
        bool paid;
    };
    const char* kPending = "支付已完成，星币将在确认后到账";
    const Case cases[] = {
        {"v1/iap/products", "garbage", 1, Act::List, nullptr, nullptr, false},
        {"v1/iap/products", "truncate", 1, Act::List, nullptr, nullptr, false},
        {"v1/android/products", "garbage", 1, Act::List, nullptr, nullptr, false},
        {"v1/android/products", "truncate", 1, Act::List, nullptr, nullptr, false},
        {"sim/store/products", "garbage", 1, Act::List, "请求超时!", nullptr, false},
        {"sim/store/receipt", "garbage", 1, Act::Store, "4200星币充值成功", "", true},
        {"sim/store/receipt", "truncate", 1, Act::Store, "4200星币充值成功", "", true},
        {"v1/iap/can", "garbage", 1, Act::Store, "充值失败!", "服务器开小差了", false},
        {"v1/iap/can", "truncate", 1, Act::Store, "充值失败!", "服务器开小差了", false},
        {"v1/iap/recharge", "garbage", 0, Act::Store, "充值处理中", kPending, true},
        {"v1/iap/recharge", "truncate", 1, Act::Store, "4200星币充值成功", "", true},
        {"v1/alipay/recharge", "garbage", 1, Act::Alipay, "充值失败!", "生成订单失败", false},
        {"v1/alipay/recharge", "truncate", 1, Act::Alipay, "充值失败!", "生成订单失败", false},
        {"v1/wechat/recharge", "garbage", 1, Act::WeChat, "充值失败!", "生成订单失败", false},
        {"v1/wechat/recharge", "truncate", 1, Act::WeChat, "充值失败!", "生成订单失败", false},
        {"v1/trade/inquiry", "garbage", 0, Act::Alipay, "充值处理中", kPending, true},
        {"v1/trade/inquiry", "truncate", 1, Act::Alipay, "6000星币充值成功", "", true},
        {"v1/user/get", "garbage", 1, Act::Store, "4200星币充值成功", "余额稍后更新", true},
    };
    std::size_t paid = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.mode);
        ui::AlertCenter::shared().reset();
        const bool store = c.act == Act::Store || std::string(c.path).find("iap/products") != std::string::npos ||
                           std::string(c.path) == "sim/store/products";
        if (c.act == Act::List) fault(c.path, c.mode, c.count);
        const auto inquiries = requestsTo("v1/trade/inquiry");
        open(store ? "App Store" : "官网", c.act != Act::List);
        // The kept order is asked after on opening; that inquiry is not the one under test.
        ASSERT_TRUE(until([&] { return requestsTo("v1/trade/inquiry") > inquiries; }));
        if (c.act != Act::List) fault(c.path, c.mode, c.count);
        switch (c.act) {
            case Act::List:
                break;
            case Act::Store:
                screen_->buyProduct(products()[0]);
                break;
            case Act::Alipay:
            case Act::WeChat: {
                queue(c.act == Act::Alipay ? "alipay" : "wechat-pay", "success");
                screen_->buyProduct(products()[1]);
                auto pop = popUp();
                ASSERT_TRUE(pop);
                (c.act == Act::Alipay ? pop->ailPayButton : pop->wxButton)
                    ->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
                break;
            }
        }
        if (!c.title) {
            auto errorView = screen_->loadErrorView();
            ASSERT_TRUE(until([&] { return errorView && errorView->superview() && !errorView->hidden(); }));
            EXPECT_EQ(errorView->errorLabel()->text(), "网络连接失败");
            EXPECT_EQ(panelText(), "");
            advance(31s);
            EXPECT_EQ(panelText(), "") << "no time-out panel over the error";
        } else if (!c.message) {
            ASSERT_TRUE(until([&] { return panelText() == c.title; }));
        } else {
            ASSERT_TRUE(until([&] { return alert() != nullptr; }));
            EXPECT_EQ(alert()->content.title, c.title);
            EXPECT_EQ(alert()->content.message, c.message);
            EXPECT_EQ(panelText(), "");
        }
        paid += c.paid;
        navigation_->popViewController(false);
        advance(300ms);
        // The routes answer again: what was kept is reported or asked after,
        // and nothing paid is missing or counted twice.
        postJson("__test/fault/clear", "{}");
        InAppPurchasesManager::shareInstance().retryPostRechargeApiFromLocalFailed();
        ASSERT_TRUE(until([&] {
            auto kept = RechargeRecords::load(kBuyer);
            return kept.store.empty() && kept.orders.size() == 1;
        }));
        EXPECT_TRUE(RechargeRecords::load(kBuyer).orders.contains(earlier));
        ASSERT_EQ(credits().size(), paid);
    }
    const auto finished = transactionsFinished();
    EXPECT_EQ(static_cast<std::size_t>(std::count(finished.begin(), finished.end(), true)), finished.size());
}

TEST_F(RechargeScreenTest, TheServiceBarDialsOnlyInServiceHoursAndNeedsQQForTheGroup) {
    auto bar = QVCustomServiceBar::create();
    bar->setFrame({0, 0, 345, 45});
    root_->view()->addSubview(bar);
    bar->layoutIfNeeded();
    EXPECT_EQ(bar->timeLabel()->frame().minY(), 25) << "the bottom row at the bottom";
    struct Case {
        int hour, minute;
        bool dials;
    };
    for (const Case& c : {Case{9, 59, false}, Case{10, 0, true}, Case{18, 59, true}, Case{19, 0, false}}) {
        base::CalendarComponents parts = base::Calendar::current()->components(*base::Date::now());
        parts.hour = c.hour;
        parts.minute = c.minute;
        parts.second = 0;
        (*clock_)->setWallTime(base::Calendar::current()->dateFromComponents(parts)->timePoint());
        base::Application::shared().clearOpenedURLs();
        bar->callHotline();
        const auto opened = base::Application::shared().openedURLs();
        EXPECT_EQ(opened.size(), c.dials ? 1u : 0u) << c.hour << ":" << c.minute;
        if (c.dials && !opened.empty()) {
            EXPECT_EQ(opened[0], "tel://" + QVCustomServiceBar::hotline());
        }
    }
    base::Application::shared().clearOpenedURLs();
    EXPECT_FALSE(bar->joinGroup(std::nullopt, std::nullopt));
    auto huds = ui::ProgressHUD::allHUDsForView(*bar);
    ASSERT_FALSE(huds.empty());
    auto message = std::dynamic_pointer_cast<ui::Label>(huds.back()->customView());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), "请在手机内安装QQ");
    base::DeviceSettings::shared().setSetting("installedApps", "mqqapi");
    EXPECT_TRUE(bar->joinGroup(std::nullopt, std::nullopt));
    ASSERT_EQ(base::Application::shared().openedURLs().size(), 1u);
    EXPECT_TRUE(base::Application::shared().openedURLs()[0].starts_with("mqqapi://card/show_pslcard?src_type=internal"));
}

} // namespace
