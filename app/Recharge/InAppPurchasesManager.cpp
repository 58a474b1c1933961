#include "app/Recharge/InAppPurchasesManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include <spdlog/spdlog.h>

#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Recharge/RechargeNotifications.h"
#include "app/Recharge/RechargeOrders.h"
#include "app/Recharge/RechargeRecords.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "platform/base/Array.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Base64.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/base/Timer.h"
#include "platform/base/UserDefaults.h"
#include "platform/outside/StoreKit.h"
#include "platform/ui/AlertView.h"

namespace {

// Where the receipts waited before (keyed by receipt text, in the preferences).
constexpr std::string_view kOldPreferenceRecordsKey = "PurchaseRequestDic";

using Transaction = outside::PaymentTransaction;
using State = outside::PaymentTransactionState;

bool refusedForGood(const base::Error& error) {
    auto code = codeForError(error);
    return code && (*code == "RECEIPT_INVALID" || *code == "RECEIPT_OWNER");
}

} // namespace

// Hears the store on the manager's behalf (the store holds it weakly).
struct InAppPurchasesManager::Bridge : outside::ProductsRequestDelegate, outside::PaymentTransactionObserver {
    void productsRequestDidReceiveResponse(outside::ProductsRequest&, const outside::ProductsResponse& response) override {
        InAppPurchasesManager::shareInstance().productsRequestDidReceiveResponse(response.products,
                                                                                  response.invalidProductIdentifiers);
    }
    void paymentQueueUpdatedTransactions(outside::PaymentQueue&,
                                         const std::vector<std::shared_ptr<Transaction>>& transactions) override {
        InAppPurchasesManager::shareInstance().paymentQueueUpdatedTransactions(transactions);
    }
};

InAppPurchasesManager& InAppPurchasesManager::shareInstance() {
    static InAppPurchasesManager manager;
    return manager;
}

InAppPurchasesManager::InAppPurchasesManager() : bridge_(std::make_shared<Bridge>()) {
    outside::PaymentQueue::defaultQueue().addTransactionObserver(bridge_);
}

void InAppPurchasesManager::resetForTesting() {
    for (auto& [id, timer] : retries_) timer->invalidate();
    retries_.clear();
    for (auto& request : requests_) request->cancel();
    requests_.clear();
    inFlight_.clear();
    if (request_) request_->cancel();
    request_.reset();
    if (alert_ && alert_->isVisible()) alert_->dismissWithClickedButtonIndex(-1, false);
    alert_.reset();
    outside::PaymentQueue::defaultQueue().resetForTesting();
    outside::PaymentQueue::defaultQueue().addTransactionObserver(bridge_);
}

std::string InAppPurchasesManager::encode(const std::uint8_t* bytes, std::size_t length) {
    if (!bytes || length == 0) return {};
    return base::base64Encode(std::span<const std::uint8_t>(bytes, length));
}

std::string InAppPurchasesManager::getProductPrice(const outside::Product& product) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", product.priceValue());
    return text;
}

void InAppPurchasesManager::requestProduct(const std::set<std::string>& identifiers) {
    if (identifiers.empty()) return;
    if (request_) request_->cancel();
    request_ = outside::ProductsRequest::make(identifiers);
    request_->setDelegate(bridge_);
    request_->start();
}

void InAppPurchasesManager::productsRequestDidReceiveResponse(const std::vector<std::shared_ptr<outside::Product>>& products,
                                                              const std::vector<std::string>& invalid) {
    auto sorted = products;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return std::atoll(getProductPrice(*a).c_str()) < std::atoll(getProductPrice(*b).c_str());
    });
    std::string invalidText;
    for (const auto& id : invalid) invalidText += (invalidText.empty() ? "" : ", ") + id;
    spdlog::info("无效的产品Product ID:{}", invalidText);
    spdlog::info("产品付费数量: {}", sorted.size());
    request_.reset();
    std::vector<base::ObjectPtr> list(sorted.begin(), sorted.end());
    RechargeRecords::post(kProductsLoadedNotification, base::Array::make(std::move(list)));
}

void InAppPurchasesManager::buyProductIdentifier(const std::shared_ptr<outside::Product>& product) {
    if (!product) return;
    const std::string pid = product->productIdentifier;
    auto parameters = base::Dictionary::make({{"pid", base::String::make(pid)}});
    requests_.push_back(BaseRequest::sendGetRequestWithMethod(
        "v1/iap/can", parameters,
        [this, pid](const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            if (error) {
                const std::string text = titleForError(*error);
                spdlog::error("re iap/can error: {}", text);
                RechargeRecords::post(kProductPurchaseFailedNotification, base::String::make(text));
                return;
            }
            const int fb = intForKey(data, "fb", 1);
            auto tip = stringForKey(data, "tip");
            const std::string buyer = RechargeRecords::signedInUser();
            // Only a signed-in user pays: the purchase belongs to the buyer's records.
            if (fb == 1 || buyer.empty()) {
                RechargeRecords::post(kProductPurchaseFailedNotification);
                alert_ = ui::AlertView::create("充值异常", tip ? tip->utf8() : std::string(), {}, std::string("确定"));
                alert_->show();
                return;
            }
            spdlog::info("Buying {}...", pid);
            outside::PaymentQueue::defaultQueue().addPayment({pid, buyer});
        }));
    if (requests_.size() > 16) requests_.erase(requests_.begin());
}

void InAppPurchasesManager::paymentQueueUpdatedTransactions(const std::vector<std::shared_ptr<Transaction>>& transactions) {
    for (const auto& transaction : transactions) {
        switch (transaction->transactionState) {
            case State::Purchased:
                spdlog::info("completeTransaction...");
                completeTransaction(transaction);
                break;
            case State::Restored:
                spdlog::info("restoreTransaction...");
                completeTransaction(transaction);
                break;
            case State::Failed:
                failedTransaction(transaction);
                break;
            case State::Purchasing:
            case State::Deferred:
                break;
        }
    }
}

void InAppPurchasesManager::failedTransaction(const std::shared_ptr<Transaction>& transaction) {
    if (transaction->errorCode == outside::kPaymentCancelledErrorCode) {
        RechargeRecords::post(kProductPurchaseFailedNotification);
    } else {
        spdlog::error("Transaction error: {}", transaction->errorDescription);
        QVAnalytics::shared().logEvent("app_store_payment_error");
        RechargeRecords::post(kProductPurchaseFailedNotification, base::String::make(transaction->errorDescription));
    }
    outside::PaymentQueue::defaultQueue().finishTransaction(transaction->transactionIdentifier);
}

// The record is made durable first; the store keeps the transaction until
// the server has taken the report.
void InAppPurchasesManager::completeTransaction(const std::shared_ptr<Transaction>& transaction) {
    const std::string buyer = transaction->payment.applicationUsername;
    const std::string id = transaction->transactionIdentifier;
    if (!RechargeRecords::isUserId(buyer)) {
        spdlog::error("recharge: transaction {} names no buyer; left with the store", id);
        return;
    }
    auto records = RechargeRecords::load(buyer);
    auto found = records.store.find(id);
    if (found == records.store.end()) {
        records.store[id] = {transaction->payment.productIdentifier, RechargeRecords::nowMs(), {}, {}};
        if (!RechargeRecords::save(buyer, records)) spdlog::error("recharge: transaction {} is kept by the store only", id);
    } else if (!found->second.setAside.empty()) {
        return;
    }
    if (RechargeRecords::signedInUser() != buyer) {
        spdlog::info("recharge: transaction {} waits for its buyer to sign in", id);
        return;
    }
    report(buyer, id, 1);
}

void InAppPurchasesManager::report(const std::string& userId, const std::string& transactionId, int attempt) {
    if (inFlight_.contains(transactionId)) return;
    auto records = RechargeRecords::load(userId);
    auto found = records.store.find(transactionId);
    if (found == records.store.end() || !found->second.setAside.empty()) return;
    const std::string pid = found->second.pid;
    std::string receipt = found->second.receipt;
    if (receipt.empty()) {
        auto bytes = base::readWholeFile(outside::PaymentQueue::appStoreReceiptURL());
        if (bytes) receipt = encode(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
    }
    inFlight_.insert(transactionId);
    auto parameters = base::Dictionary::make(
        {{"pid", base::String::make(pid)},
         {"request_post_body", base::Dictionary::make({{"receipt", base::String::make(receipt)}})}});
    requests_.push_back(BaseRequest::sendPostRequestWithMethod(
        "v1/iap/recharge", parameters,
        [this, userId, transactionId, pid, attempt](const base::ObjectPtr&, const base::ObjectPtr&,
                                                    const std::optional<base::Error>& error) {
            inFlight_.erase(transactionId);
            const bool legacy = transactionId.starts_with("legacy-");
            if (!error) {
                spdlog::info("recharge: transaction {} accepted", transactionId);
                if (attempt > 1) QVAnalytics::shared().logEvent("retry_payment_finished");
                QVAnalytics::shared().logEvent("payment_finished");
                auto records = RechargeRecords::load(userId);
                if (records.store.erase(transactionId) > 0) RechargeRecords::save(userId, records);
                if (!legacy) outside::PaymentQueue::defaultQueue().finishTransaction(transactionId);
                if (attempt > 0) RechargeRecords::post(kProductPurchasedNotification, base::String::make(pid));
                return;
            }
            const std::string text = titleForError(*error);
            if (refusedForGood(*error)) {
                auto records = RechargeRecords::load(userId);
                if (auto kept = records.store.find(transactionId); kept != records.store.end()) {
                    kept->second.setAside = codeForError(*error).value_or("");
                    RechargeRecords::save(userId, records);
                }
                spdlog::error("recharge: transaction {} refused for good ({}); set aside", transactionId,
                              codeForError(*error).value_or(""));
                if (attempt > 0) RechargeRecords::post(kProductPurchaseFailedNotification, base::String::make(text));
                return;
            }
            if (attempt == 0) return;  // a re-post waits for the next connection
            spdlog::error("{} error: {}", attempt == 1 ? "v1/iap/recharge" : "re iap/recharge", text);
            QVAnalytics::shared().logEvent("app_store_check_error");
            if (attempt >= kReportAttempts) {
                QVAnalytics::shared().logEvent("app_store_check_error_and_end");
                RechargeRecords::post(kProductPurchasePendingNotification);
                return;
            }
            auto timer = base::Timer::scheduled(
                std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(kRetryDelaySeconds)), false,
                [this, userId, transactionId, attempt](base::Timer&) {
                    retries_.erase(transactionId);
                    // Signed out meanwhile: the record waits for its buyer.
                    if (RechargeRecords::signedInUser() != userId) return;
                    report(userId, transactionId, attempt + 1);
                });
            if (auto old = retries_.find(transactionId); old != retries_.end()) old->second->invalidate();
            retries_[transactionId] = timer;
        }));
    if (requests_.size() > 64) requests_.erase(requests_.begin());
}

void InAppPurchasesManager::moveOldPreferenceRecords() {
    auto stored = UserGlobalSetting::purchaseRequestDic();
    if (!stored) return;
    std::map<std::string, RechargeRecordSet> byUser;
    stored->enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
        auto receipt = base::as<base::String>(key);
        auto record = base::as<base::Dictionary>(value);
        if (!receipt || !record) return;
        auto owner = stringForKey(*record, "userId");
        auto pid = stringForKey(*record, "pid");
        const std::string userId = owner ? owner->utf8() : std::string();
        if (!RechargeRecords::isUserId(userId)) return;
        if (!byUser.contains(userId)) byUser[userId] = RechargeRecords::load(userId);
        byUser[userId].store["legacy-" + RechargeRecords::shortHash(receipt->utf8())] = {
            pid ? pid->utf8() : std::string(), RechargeRecords::nowMs(), {}, receipt->utf8()};
    });
    bool saved = true;
    for (const auto& [userId, records] : byUser) saved = RechargeRecords::save(userId, records) && saved;
    // Removed only once every record is safely in its user's file.
    if (saved) {
        base::UserDefaults::standard().removeObjectForKey(kOldPreferenceRecordsKey);
        base::UserDefaults::standard().synchronize();
    }
    spdlog::info("recharge: moved the kept receipts of {} user(s) out of the preferences", byUser.size());
}

void InAppPurchasesManager::retryPostRechargeApiFromLocalFailed() {
    moveOldPreferenceRecords();
    const std::string userId = RechargeRecords::signedInUser();
    if (userId.empty()) return;
    auto records = RechargeRecords::load(userId);
    std::size_t sent = 0;
    for (const auto& [id, record] : records.store) {
        if (!record.setAside.empty() || inFlight_.contains(id)) continue;
        report(userId, id, 0);
        ++sent;
    }
    spdlog::info("recharge: re-posting {} kept record(s)", sent);
    RechargeOrders::inquireKeptOrders();
}
