#pragma once

// Coin packages paid through Alipay and WeChat Pay. Each manager creates the
// order with the server, keeps the order's record durably (trade id, buyer,
// price, time), hands the order to the payment app and, once that answers,
// asks the server for the order's state. The record goes only when the
// server says paid (credited) or closed; an order that is still open after
// three inquiries is reported as pending, never as failed, and asked after
// again later (RechargeOrders). Both live for the process, on the main thread.

#include <memory>
#include <string>

#include "platform/base/ObserverToken.h"

namespace base {
struct Notification;
}

// The app's scheme for the Alipay return.
inline constexpr const char* kAlipayReturnScheme = "RAVurizez";

class InAlipayPurchasesManager {
public:
    static InAlipayPurchasesManager& shareInstance();

    // Nothing at all for a price of 0 or less.
    void buyProductByAilPay(double price);
    // Inquires trade `tradeId` up to three times, 2.5 s after each answer;
    // `count` inquiries were made already, `message` is the latest answer.
    void getOrderStatus(const std::string& tradeId, int count, const std::string& message);

    // What a payment result code leads to.
    enum class ResultAction { Poll, Failed, Cancelled };
    static ResultAction actionForResultStatus(int resultStatus);

    static constexpr double kInquiryDelaySeconds = 2.5;
    static constexpr int kInquiries = 3;
};

class InWxPurchasesManager {
public:
    static InWxPurchasesManager& shareInstance();

    void buyProductByWxPay(double price);
    void getOrderStatus(const std::string& tradeId, int count, const std::string& message);
    // The WeChat result: a non-zero or missing "errCode" is a cancel; 0
    // inquires every kept WeChat order of the user, the latest first.
    void payNotification(const base::Notification& notification);

    const std::string& tradeId() const { return tradeId_; }
    void setTradeId(std::string tradeId) { tradeId_ = std::move(tradeId); }

private:
    InWxPurchasesManager();

    std::string tradeId_;
    base::ObserverToken payResults_;
};
