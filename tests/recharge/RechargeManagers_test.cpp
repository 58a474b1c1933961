// The payment managers against the stand-in: store outcomes, the can-buy
// check, reports with their retries and re-posts, durable records, and the
// Alipay and WeChat Pay orders with their inquiries, on the virtual clock.
#include <gtest/gtest.h>

#include <chrono>

#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/LoginGuide/QVTPPWeChat.h"
#include "app/Recharge/InAlipayPurchasesManager.h"
#include "app/Recharge/InAppPurchasesManager.h"
#include "app/Recharge/RechargeNotifications.h"
#include "app/Recharge/RechargeOrders.h"
#include "app/Recharge/RechargeRecords.h"
#include "platform/base/Array.h"
#include "platform/base/LinkSocket.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/outside/StoreKit.h"
#include "platform/ui/AlertCenter.h"
#include "tests/recharge/RechargeTesting.h"
#include "tests/support/MainLoopWait.h"

namespace {

using namespace std::chrono_literals;
using recharge_testing::kBuyer;
using recharge_testing::kSixYuan;
using recharge_testing::RechargeTest;
using testing_support::runUntil;

class RechargeStoreTest : public RechargeTest {};
class RechargeOrdersTest : public RechargeTest {
protected:
    // The trade ids the stand-in made, oldest first.
    std::vector<std::string> trades() const {
        std::vector<std::string> out;
        auto list = state()->objectForKeyAs<base::Array>("trades");
        for (std::size_t i = tradesBefore_; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            out.push_back(entry->objectForKeyAs<base::String>("tradeId")->utf8());
        }
        return out;
    }
    std::size_t keptOrders() const { return RechargeRecords::load(kBuyer).orders.size(); }
    // Runs until `count` inquiries reached the stand-in, stepping the clock.
    bool inquiriesReach(std::size_t count) {
        return until([&] { return requestsTo("v1/trade/inquiry") >= count; });
    }
};

TEST_F(RechargeStoreTest, StoreOutcomes) {
    struct Case {
        const char* outcome;
        const char* purchased;        // the identifier posted, or null
        const char* failed;           // the failure's text ("<nil>" for none), or null
        std::size_t credits;
        std::size_t paymentErrors;
    };
    const Case cases[] = {
        {"success", kSixYuan, nullptr, 1, 0},
        {"cancel", nullptr, "<nil>", 1, 0},
        {"error", nullptr, "无法连接到 iTunes Store", 1, 1},
        {"deferred", nullptr, nullptr, 1, 1},
        {"silent", nullptr, nullptr, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        trail_->seen.clear();
        becameActive_ = 0;
        queue("store", c.outcome);
        buy();
        ASSERT_TRUE(waitUntilActiveAgain());
        if (c.purchased) {
            ASSERT_TRUE(waitForNotification(kProductPurchasedNotification));
            EXPECT_EQ(lastText(kProductPurchasedNotification), c.purchased);
        } else if (c.failed) {
            ASSERT_TRUE(waitForNotification(kProductPurchaseFailedNotification));
            EXPECT_EQ(lastText(kProductPurchaseFailedNotification), c.failed);
        } else {
            testing_support::runFor(200ms);
            EXPECT_TRUE(trail_->seen.empty()) << "nothing until the store answers";
        }
        EXPECT_EQ(credits().size(), c.credits);
        EXPECT_EQ(QVAnalytics::shared().countOfEvent("app_store_payment_error"), c.paymentErrors);
        // Every transaction that ended is finished with the store; the record is gone.
        ASSERT_TRUE(runUntil([&] {
            auto finished = transactionsFinished();
            return std::count(finished.begin(), finished.end(), true) ==
                   std::count_if(std::begin(cases), &c + 1, [](const Case& k) {
                       return std::string(k.outcome) != "deferred" && std::string(k.outcome) != "silent";
                   });
        }));
        EXPECT_TRUE(RechargeRecords::load(kBuyer).store.empty());
    }
    EXPECT_EQ(credits()[0].coins, 4200);
    // The deferred payment ends when the store resolves it.
    trail_->seen.clear();
    postJson("__test/sim/store/resolve", R"({"outcome":"success"})");
    ASSERT_TRUE(waitForNotification(kProductPurchasedNotification));
    EXPECT_EQ(credits().size(), 2u);
}

TEST_F(RechargeStoreTest, CanBuyRefusalsShowTheirTipAndStartNoPayment) {
    struct Case {
        const char* reply;
        const char* tip;
    };
    const Case cases[] = {{R"({"fb":1,"tip":"该账号暂不能充值"})", "该账号暂不能充值"},
                          {R"({"tip":"今日已达上限"})", "今日已达上限"},
                          {R"({})", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        trail_->seen.clear();
        postJson("__test/recharge/switches", std::string(R"({"canReply":)") + c.reply + "}");
        buy();
        ASSERT_TRUE(waitForNotification(kProductPurchaseFailedNotification));
        EXPECT_EQ(lastText(kProductPurchaseFailedNotification), "<nil>");
        auto alert = ui::AlertCenter::shared().current();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->content.title, "充值异常");
        EXPECT_EQ(alert->content.message, c.tip);
        ASSERT_EQ(alert->content.buttons.size(), 1u);
        EXPECT_EQ(alert->content.buttons[0].title, "确定");
        ui::AlertCenter::shared().reset();
    }
    EXPECT_EQ(storePayments(), 0u);
}

TEST_F(RechargeStoreTest, FourFailedReportsEndAsPendingAndTheRecordStays) {
    fault("v1/iap/recharge", "status", 0);
    buy();
    ASSERT_TRUE(runUntil([&] { return requestsTo("v1/iap/recharge") == 1; }));
    ASSERT_TRUE(runUntil([&] { return InAppPurchasesManager::shareInstance().reportsInFlight() == 0; }));
    ASSERT_EQ(RechargeRecords::load(kBuyer).store.size(), 1u) << "written before the report";
    for (std::size_t n = 2; n <= 4; ++n) {
        advance(2400ms);
        testing_support::runFor(50ms);
        EXPECT_EQ(requestsTo("v1/iap/recharge"), n - 1) << "not before 2.5 s";
        // Step only to the retry, then hold the clock: its failure, and so the
        // next 2.5 s, count from the moment its reply is handled.
        auto& manager = InAppPurchasesManager::shareInstance();
        for (int step = 0; step < 4 && manager.reportsInFlight() == 0 &&
                           QVAnalytics::shared().countOfEvent("app_store_check_error") < n;
             ++step)
            advance(50ms);
        ASSERT_TRUE(runUntil([&] { return requestsTo("v1/iap/recharge") == n; }));
        ASSERT_TRUE(runUntil([&] { return InAppPurchasesManager::shareInstance().reportsInFlight() == 0; }));
    }
    ASSERT_TRUE(waitForNotification(kProductPurchasePendingNotification));
    advance(5s);
    EXPECT_EQ(requestsTo("v1/iap/recharge"), 4u);
    EXPECT_EQ(seen(kProductPurchaseFailedNotification), 0u) << "a paid purchase is never reported as failed";
    EXPECT_EQ(QVAnalytics::shared().countOfEvent("app_store_check_error"), 4u);
    EXPECT_EQ(QVAnalytics::shared().countOfEvent("app_store_check_error_and_end"), 1u);
    EXPECT_EQ(RechargeRecords::load(kBuyer).store.size(), 1u);
    EXPECT_EQ(transactionsFinished(), std::vector<bool>{false});
    // The next re-post is taken: credited once, the record gone, the transaction finished.
    postJson("__test/fault/clear", "{}");
    InAppPurchasesManager::shareInstance().retryPostRechargeApiFromLocalFailed();
    ASSERT_TRUE(runUntil([&] { return transactionsFinished() == std::vector<bool>{true}; }));
    EXPECT_TRUE(RechargeRecords::load(kBuyer).store.empty());
    EXPECT_EQ(credits().size(), 1u);
}

TEST_F(RechargeStoreTest, ASuccessOnTheThirdReportOrBesideARepostCreditsOnce) {
    // Two failures, then taken on the third report.
    fault("v1/iap/recharge", "status", 2);
    buy();
    ASSERT_TRUE(until([&] { return seen(kProductPurchasedNotification) > 0; }));
    ASSERT_EQ(seen(kProductPurchasedNotification), 1u);
    EXPECT_EQ(requestsTo("v1/iap/recharge"), 3u);
    EXPECT_EQ(QVAnalytics::shared().countOfEvent("retry_payment_finished"), 1u);
    // A re-post while the retry waits: taken once, the waiting retry sends nothing.
    fault("v1/iap/recharge", "status", 1);
    queue("store", "success");
    buy();
    ASSERT_TRUE(runUntil([&] { return requestsTo("v1/iap/recharge") == 4; }));
    ASSERT_TRUE(runUntil([&] { return InAppPurchasesManager::shareInstance().reportsInFlight() == 0; }));
    InAppPurchasesManager::shareInstance().retryPostRechargeApiFromLocalFailed();
    ASSERT_TRUE(runUntil([&] { return requestsTo("v1/iap/recharge") == 5; }));
    ASSERT_TRUE(runUntil([&] { return RechargeRecords::load(kBuyer).store.empty(); }));
    advance(3s);
    EXPECT_EQ(requestsTo("v1/iap/recharge"), 5u);
    EXPECT_EQ(credits().size(), 2u);
}

// The store hands back a transaction whose re-post the server has just
// taken (its list was read before the finish): reported again, answered as
// already credited, finished; nothing is credited twice.
TEST_F(RechargeStoreTest, ATransactionHandedBackAfterItsRepostWasTakenCreditsNothingMore) {
    fault("v1/iap/recharge", "status", 0);
    buy();
    ASSERT_TRUE(runUntil([&] { return requestsTo("v1/iap/recharge") == 1; }));
    ASSERT_TRUE(runUntil([&] { return InAppPurchasesManager::shareInstance().reportsInFlight() == 0; }));
    const auto kept = RechargeRecords::load(kBuyer).store;
    ASSERT_EQ(kept.size(), 1u);
    const std::string id = kept.begin()->first;
    postJson("__test/fault/clear", "{}");
    InAppPurchasesManager::shareInstance().retryPostRechargeApiFromLocalFailed();
    ASSERT_TRUE(runUntil([&] { return transactionsFinished() == std::vector<bool>{true}; }));
    ASSERT_EQ(credits().size(), 1u);
    trail_->seen.clear();
    base::LinkSocket::handleLine(R"({"store":{"installation":")" + outside::PaymentQueue::installation() +
                                 R"(","transactions":[{"transactionIdentifier":")" + id + R"(","productIdentifier":")" +
                                 kSixYuan + R"(","applicationUsername":")" + kBuyer + R"(","transactionState":1}]}})");
    ASSERT_TRUE(until([&] { return requestsTo("v1/iap/recharge") == 3 && RechargeRecords::load(kBuyer).store.empty(); }));
    ASSERT_TRUE(until([&] { return InAppPurchasesManager::shareInstance().reportsInFlight() == 0; }));
    EXPECT_EQ(credits().size(), 1u);
    EXPECT_EQ(transactionsFinished(), std::vector<bool>{true});
}

TEST_F(RechargeStoreTest, RecordsWaitForTheirBuyerAndRefusedOnesAreSetAside) {
    // A purchase by another user of this installation that the store settles
    // after 看客老王 signed in waits, unreported: only his own records go.
    session_->signInAs("10103");
    queue("store", "deferred");
    buy();
    ASSERT_TRUE(waitUntilActiveAgain());
    session_->signInAs(kBuyer);
    postJson("__test/sim/store/resolve", R"({"outcome":"success"})");
    ASSERT_TRUE(runUntil([&] { return RechargeRecords::load("10103").store.size() == 1; }));
    auto old = base::MutableDictionary::make();
    old->setObjectForKey(base::Dictionary::make({{"userId", base::String::make(kBuyer)}, {"pid", base::String::make(kSixYuan)}}),
                         base::String::make("bm90IGEgcmVjZWlwdA=="));
    UserGlobalSetting::setPurchaseResquestDic(old);
    InAppPurchasesManager::shareInstance().retryPostRechargeApiFromLocalFailed();
    EXPECT_FALSE(UserGlobalSetting::purchaseRequestDic()) << "moved out of the preferences";
    ASSERT_TRUE(runUntil([&] { return requestsTo("v1/iap/recharge") == 1; }));
    ASSERT_TRUE(runUntil([&] {
        auto kept = RechargeRecords::load(kBuyer).store;
        return kept.size() == 1 && kept.begin()->second.setAside == "RECEIPT_INVALID";
    }));
    // Set aside: not sent again at the next connection.
    InAppPurchasesManager::shareInstance().retryPostRechargeApiFromLocalFailed();
    testing_support::runFor(200ms);
    EXPECT_EQ(requestsTo("v1/iap/recharge"), 1u);
    EXPECT_TRUE(credits().empty());
    EXPECT_EQ(RechargeRecords::load("10103").store.size(), 1u);
    EXPECT_EQ(transactionsFinished(), std::vector<bool>{false});
    // Its buyer signs in again and it is credited to them.
    session_->signInAs("10103");
    InAppPurchasesManager::shareInstance().retryPostRechargeApiFromLocalFailed();
    ASSERT_TRUE(runUntil([&] { return transactionsFinished() == std::vector<bool>{true}; }));
    ASSERT_EQ(credits().size(), 1u);
    EXPECT_EQ(credits()[0].user, 10103);
}

TEST_F(RechargeOrdersTest, AlipayResults) {
    struct Case {
        const char* outcome;       // the payment app's
        const char* link;          // a result sent by hand after a silent app, or null
        int settleAfter;           // the trade is paid after this many inquiries (-1 never)
        const char* notification;
        const char* text;
        std::size_t kept;
    };
    const Case cases[] = {
        {"success", nullptr, 0, "ProductPurchased", "支付成功", 0},
        {"unpaid-success", nullptr, 2, "ProductPurchased", "支付成功", 0},
        {"unpaid-success", nullptr, -1, "ProductPurchasePending", "<nil>", 1},
        {"error", nullptr, -1, "ProductPurchaseFailed", "订单支付失败", 1},
        {"cancel", nullptr, -1, "ProductPurchaseFailed", "<nil>", 1},
        {"processing", nullptr, 1, "ProductPurchased", "支付成功", 0},
        {"silent", "6004", 1, "ProductPurchased", "支付成功", 0},
        {"silent", "1234", -1, "ProductPurchasePending", "<nil>", 1},
    };
    std::size_t kept = 0;
    std::size_t inquiries = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.outcome) + (c.link ? c.link : ""));
        trail_->seen.clear();
        becameActive_ = 0;
        queue("alipay", c.outcome);
        InAlipayPurchasesManager::shareInstance().buyProductByAilPay(6);
        ASSERT_TRUE(waitUntilActiveAgain());
        const std::string trade = trades().back();
        if (c.settleAfter != 0) {
            EXPECT_EQ(keptOrders(), kept + 1) << "kept before it went to Alipay";
        }
        if (c.link) hook(std::string("__test/sim/alipay?resultStatus=") + c.link + "&socket=" + linkSocket_->path().string(),
                         kQVRequestTypePost);
        if (c.settleAfter >= 0) {
            if (c.settleAfter > 0) {
                ASSERT_TRUE(inquiriesReach(inquiries + c.settleAfter));
            }
            hook("__test/sim/trade/settle?tradeId=" + trade, kQVRequestTypePost);
        }
        ASSERT_TRUE(until([&] { return !trail_->seen.empty(); }));
        ASSERT_EQ(trail_->seen.size(), 1u);
        EXPECT_EQ(trail_->seen[0].name, c.notification);
        EXPECT_EQ(lastText(c.notification), c.text);
        kept += c.kept;
        EXPECT_EQ(keptOrders(), kept);
        inquiries = requestsTo("v1/trade/inquiry");
    }
    auto all = credits();
    EXPECT_EQ(all.size(), 4u);
    for (const auto& credit : all) EXPECT_EQ(credit.coins, 6000);
    // The kept orders are asked after at the next connection; a closed one drops its record.
    const auto open = trades();
    hook("__test/sim/trade/close?tradeId=" + open[2], kQVRequestTypePost);
    InAppPurchasesManager::shareInstance().retryPostRechargeApiFromLocalFailed();
    ASSERT_TRUE(runUntil([&] { return keptOrders() == kept - 1; }));
}

TEST_F(RechargeOrdersTest, OrderRequestsThatSendNothingOrFail) {
    InAlipayPurchasesManager::shareInstance().buyProductByAilPay(0);
    InWxPurchasesManager::shareInstance().buyProductByWxPay(-1);
    testing_support::runFor(200ms);
    EXPECT_EQ(requestsTo("v1/alipay/recharge") + requestsTo("v1/wechat/recharge"), 0u);
    EXPECT_TRUE(trail_->seen.empty());
    InAlipayPurchasesManager::shareInstance().buyProductByAilPay(5);
    ASSERT_TRUE(waitForNotification(kProductPurchaseFailedNotification));
    EXPECT_EQ(lastText(kProductPurchaseFailedNotification), "生成订单失败");
    for (const char* mode : {"garbage", "truncate"}) {
        fault("v1/wechat/recharge", mode, 1);
        InWxPurchasesManager::shareInstance().buyProductByWxPay(6);
        ASSERT_TRUE(waitForNotification(kProductPurchaseFailedNotification, mode == std::string("garbage") ? 2 : 3)) << mode;
        EXPECT_EQ(lastText(kProductPurchaseFailedNotification), "生成订单失败");
    }
    EXPECT_EQ(keptOrders(), 0u);
}

TEST_F(RechargeOrdersTest, WeChatResults) {
    auto& wx = InWxPurchasesManager::shareInstance();
    // Cancelled, and a response without a code.
    queue("wechat-pay", "cancel");
    wx.buyProductByWxPay(6);
    ASSERT_TRUE(waitForNotification(kProductPurchaseFailedNotification));
    EXPECT_EQ(lastText(kProductPurchaseFailedNotification), "<nil>");
    base::NotificationCenter::defaultCenter().post(std::string(kWxPayNotification), nullptr, base::Dictionary::make());
    EXPECT_EQ(seen(kProductPurchaseFailedNotification), 2u);
    EXPECT_EQ(requestsTo("v1/trade/inquiry"), 0u);
    // A first order paid while its result was lost, then a second one:
    // its result asks after both, so the first is not skipped.
    trail_->seen.clear();
    becameActive_ = 0;
    queue("wechat-pay", "silent");
    wx.buyProductByWxPay(30);
    ASSERT_TRUE(waitUntilActiveAgain());
    const std::string first = trades().back();
    hook("__test/sim/trade/settle?tradeId=" + first, kQVRequestTypePost);
    queue("wechat-pay", "unpaid-success");
    wx.buyProductByWxPay(6);
    ASSERT_TRUE(waitForNotification(kProductPurchasedNotification));
    ASSERT_TRUE(until([&] { return seen(kProductPurchasePendingNotification) > 0; }));
    EXPECT_EQ(seen(kProductPurchasePendingNotification), 1u) << "the unpaid second order";
    EXPECT_EQ(keptOrders(), 2u) << "the cancelled order and the unpaid one";
    auto all = credits();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].coins, 30000);
    EXPECT_EQ(all[0].source, "wechat");
    // Paid normally: credited once, whatever the inquiries.
    trail_->seen.clear();
    queue("wechat-pay", "success");
    wx.buyProductByWxPay(1);
    ASSERT_TRUE(waitForNotification(kProductPurchasedNotification));
    EXPECT_EQ(credits().size(), 2u);
}

} // namespace
