#include "app/Recharge/InAlipayPurchasesManager.h"

#include <chrono>
#include <cstdlib>

#include <spdlog/spdlog.h>

#include "app/LoginGuide/QVTPPIdentifiers.h"
#include "app/LoginGuide/QVTPPWeChat.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Recharge/PurchasesRequestManager.h"
#include "app/Recharge/RechargeNotifications.h"
#include "app/Recharge/RechargeOrders.h"
#include "app/Recharge/RechargeRecords.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "platform/base/Dictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Json.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/outside/AlipaySDK.h"
#include "platform/outside/WXApi.h"

namespace {

constexpr const char* kOrderFailedText = "生成订单失败";
constexpr const char* kAlipayPaymentFailedText = "订单支付失败";

base::Duration inquiryDelay() {
    return std::chrono::duration_cast<base::Duration>(
        std::chrono::duration<double>(InAlipayPurchasesManager::kInquiryDelaySeconds));
}

// The order's trade id: a text, or a number's decimal text.
std::string tradeIdOf(const base::ObjectPtr& data) {
    auto text = stringForKey(data, "tradeId");
    return text ? text->utf8() : std::string();
}

// One inquiry chain of a trade; `post` decides what the end of the chain shows.
template <class Again>
void pollOrder(const std::string& tradeId, int count, const std::string& message, Again again) {
    if (count >= InAlipayPurchasesManager::kInquiries) {
        // Paid or not is still unknown: the record stays and is asked after later.
        spdlog::info("recharge: order {} still open after {} inquiries ({})", tradeId, count, message);
        RechargeRecords::post(kProductPurchasePendingNotification);
        return;
    }
    const std::string userId = RechargeRecords::signedInUser();
    if (userId.empty()) return;
    RechargeOrders::inquire(userId, tradeId, [tradeId, count, again](RechargeOrders::Outcome outcome, const std::string& text) {
        switch (outcome) {
            case RechargeOrders::Outcome::Paid:
                RechargeRecords::postText(kProductPurchasedNotification, text);
                break;
            case RechargeOrders::Outcome::Closed:
                RechargeRecords::postText(kProductPurchaseFailedNotification, text);
                break;
            case RechargeOrders::Outcome::Open:
                base::DispatchQueue::main().after(inquiryDelay(), [tradeId, count, text, again] { again(tradeId, count + 1, text); });
                break;
        }
    });
}

// Keeps the order's record before anything goes to the payment app.
bool keepOrder(const std::string& buyer, const std::string& tradeId, const char* channel, double price) {
    if (tradeId.empty() || !RechargeOrders::keep(buyer, tradeId, channel, price)) {
        spdlog::error("recharge: the {} order could not be kept; not paid", channel);
        RechargeRecords::postText(kProductPurchaseFailedNotification, kOrderFailedText);
        return false;
    }
    return true;
}

} // namespace

InAlipayPurchasesManager& InAlipayPurchasesManager::shareInstance() {
    static InAlipayPurchasesManager manager;
    return manager;
}

InAlipayPurchasesManager::ResultAction InAlipayPurchasesManager::actionForResultStatus(int resultStatus) {
    switch (resultStatus) {
        case 4000:
            return ResultAction::Failed;
        case 6001:
            return ResultAction::Cancelled;
        default:
            // 9000 paid, 8000 processing, 6004 unknown outcome, and codes
            // never seen: only the server knows, so ask it.
            return ResultAction::Poll;
    }
}

void InAlipayPurchasesManager::buyProductByAilPay(double price) {
    if (!(price > 0)) return;
    const std::string buyer = RechargeRecords::signedInUser();
    if (buyer.empty()) {
        RechargeRecords::postText(kProductPurchaseFailedNotification, "请先登录");
        return;
    }
    PurchasesRequestManager::sendAilpayRecharge(
        price,
        [buyer, price](const base::ObjectPtr& data) {
            auto reply = base::as<base::Dictionary>(data);
            auto order = reply ? reply->objectForKeyAs<base::String>("chanelParams") : nullptr;
            const std::string orderText = order ? order->utf8() : std::string();
            if (orderText.empty()) return;
            const std::string tradeId = tradeIdOf(data);
            if (!keepOrder(buyer, tradeId, "alipay", price)) return;
            outside::AlipaySDK::payOrder(orderText, kAlipayReturnScheme, [tradeId](const std::map<std::string, std::string>& result) {
                auto found = result.find("resultStatus");
                const int status = found == result.end() ? 0 : std::atoi(found->second.c_str());
                spdlog::info("recharge: Alipay answered {} for order {}", status, tradeId);
                switch (actionForResultStatus(status)) {
                    case ResultAction::Poll:
                        InAlipayPurchasesManager::shareInstance().getOrderStatus(tradeId, 0, "");
                        break;
                    case ResultAction::Failed:
                        RechargeRecords::postText(kProductPurchaseFailedNotification, kAlipayPaymentFailedText);
                        break;
                    case ResultAction::Cancelled:
                        RechargeRecords::post(kProductPurchaseFailedNotification);
                        break;
                }
            });
        },
        [](const base::Error&) { RechargeRecords::postText(kProductPurchaseFailedNotification, kOrderFailedText); });
}

void InAlipayPurchasesManager::getOrderStatus(const std::string& tradeId, int count, const std::string& message) {
    pollOrder(tradeId, count, message, [](const std::string& t, int n, const std::string& m) {
        InAlipayPurchasesManager::shareInstance().getOrderStatus(t, n, m);
    });
}

InWxPurchasesManager& InWxPurchasesManager::shareInstance() {
    static InWxPurchasesManager manager;
    return manager;
}

InWxPurchasesManager::InWxPurchasesManager() {
    payResults_ = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kWxPayNotification), nullptr,
        [](const base::Notification& note) { InWxPurchasesManager::shareInstance().payNotification(note); });
}

void InWxPurchasesManager::buyProductByWxPay(double price) {
    if (!(price > 0)) return;
    const std::string buyer = RechargeRecords::signedInUser();
    if (buyer.empty()) {
        RechargeRecords::postText(kProductPurchaseFailedNotification, "请先登录");
        return;
    }
    PurchasesRequestManager::sendWxRecharge(
        price,
        [buyer, price](const base::ObjectPtr& data) {
            auto raw = base::as<base::Dictionary>(data) ? base::as<base::Dictionary>(data)->objectForKey("chanelParams")
                                                          : nullptr;
            auto params = base::as<base::Dictionary>(raw);
            if (!params) {
                if (auto text = base::as<base::String>(raw)) {
                    base::JsonReadingOptions options;
                    options.allowFragments = true;
                    auto parsed = base::Json::parse(text->utf8(), options);
                    if (parsed) params = base::as<base::Dictionary>(*parsed);
                }
            }
            if (!params) {
                spdlog::error("recharge: the WeChat order carried no usable parameters");
                return;
            }
            const std::string tradeId = tradeIdOf(data);
            if (!keepOrder(buyer, tradeId, "wechat", price)) return;
            InWxPurchasesManager::shareInstance().setTradeId(tradeId);
            auto text = [&](const char* key) {
                auto value = stringForKey(params, key);
                return value ? value->utf8() : std::string();
            };
            outside::PayReq request;
            request.openID = text("appid");
            request.partnerId = text("partnerid");
            request.prepayId = text("prepayid");
            request.package = text("package");
            request.nonceStr = text("noncestr");
            request.timeStamp = static_cast<std::uint32_t>(unsignedIntForKey(params, "timestamp", 0));
            request.sign = text("sign");
            if (!outside::WXApi::sendReq(request)) RechargeRecords::post(kProductPurchaseFailedNotification);
        },
        [](const base::Error&) { RechargeRecords::postText(kProductPurchaseFailedNotification, kOrderFailedText); });
}

void InWxPurchasesManager::payNotification(const base::Notification& notification) {
    auto errCode = notification.userInfo ? notification.userInfo->objectForKey("errCode") : nullptr;
    if (!errCode || intForKey(notification.userInfo, "errCode", -1) != 0) {
        RechargeRecords::post(kProductPurchaseFailedNotification);
        return;
    }
    const std::string userId = RechargeRecords::signedInUser();
    if (userId.empty()) return;
    // Every kept WeChat order of the user, so an earlier paid one is not skipped.
    auto records = RechargeRecords::load(userId);
    for (const auto& [id, record] : records.orders) {
        if (record.channel != "wechat" || id == tradeId_) continue;
        RechargeOrders::inquire(userId, id, [](RechargeOrders::Outcome outcome, const std::string& text) {
            if (outcome == RechargeOrders::Outcome::Paid) RechargeRecords::postText(kProductPurchasedNotification, text);
        });
    }
    if (!tradeId_.empty()) getOrderStatus(tradeId_, 0, "");
}

void InWxPurchasesManager::getOrderStatus(const std::string& tradeId, int count, const std::string& message) {
    pollOrder(tradeId, count, message, [](const std::string& t, int n, const std::string& m) {
        InWxPurchasesManager::shareInstance().getOrderStatus(t, n, m);
    });
}
