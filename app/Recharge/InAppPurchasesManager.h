#pragma once

// Sells coins through the store. One instance for the process, on the main
// thread; from its creation it observes the default payment queue, so the
// transactions earlier runs left unfinished reach it then.
// A purchase's record (transaction id, product, buyer) is written durably
// before its report; the store's transaction is finished only after the
// server accepted the report, so a purchase survives the app dying at any
// point. Records belong to their buyer and are reported only while that
// user is signed in. The server credits; this class never counts coins.
// Receipts are never logged: logs name the transaction id or a short hash.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/NetWork/BaseRequest.h"

namespace base {
class Timer;
}
namespace outside {
class Product;
class PaymentTransaction;
class ProductsRequest;
} // namespace outside
namespace ui {
class AlertView;
}

class InAppPurchasesManager {
public:
    static InAppPurchasesManager& shareInstance();

    // Asks the store for the products; "ProductsLoaded" follows with them
    // sorted by whole-unit price. Nothing for an empty set.
    void requestProduct(const std::set<std::string>& identifiers);
    // The can-buy check, then the payment in the signed-in user's name.
    void buyProductIdentifier(const std::shared_ptr<outside::Product>& product);
    // Reports every kept record of the signed-in user once, and inquires the
    // user's kept orders (after each push-channel connection).
    void retryPostRechargeApiFromLocalFailed();

    // The price without fraction digits, as the sort key.
    static std::string getProductPrice(const outside::Product& product);
    // Standard Base64, "=" padded, no line breaks.
    static std::string encode(const std::uint8_t* bytes, std::size_t length);

    // The store's callbacks.
    void productsRequestDidReceiveResponse(const std::vector<std::shared_ptr<outside::Product>>& products,
                                           const std::vector<std::string>& invalid);
    void paymentQueueUpdatedTransactions(const std::vector<std::shared_ptr<outside::PaymentTransaction>>& transactions);

    // The time between failed reports, and how many reports one purchase gets.
    static constexpr double kRetryDelaySeconds = 2.5;
    static constexpr int kReportAttempts = 4;

    // Drops timers, requests in flight and the alert; observes the queue again (tests).
    void resetForTesting();
    std::size_t reportsInFlight() const { return inFlight_.size(); }

private:
    InAppPurchasesManager();
    struct Bridge;

    void completeTransaction(const std::shared_ptr<outside::PaymentTransaction>& transaction);
    void failedTransaction(const std::shared_ptr<outside::PaymentTransaction>& transaction);
    // Sends one report of a kept record; `attempt` counts reports in a live
    // chain (0 for a single re-post that posts nothing to the screen).
    void report(const std::string& userId, const std::string& transactionId, int attempt);
    void moveOldPreferenceRecords();

    std::shared_ptr<Bridge> bridge_;
    std::shared_ptr<outside::ProductsRequest> request_;
    std::set<std::string> inFlight_;
    std::map<std::string, std::shared_ptr<base::Timer>> retries_;
    std::vector<BaseRequest::Pointer> requests_;
    std::shared_ptr<ui::AlertView> alert_;
};
