#pragma once

// The store client: products by identifier, the default payment queue with
// its one transaction observer, and the application receipt. The store is
// the simulator's "store/": payments are answered on the app's link socket
// as {"store": {...}} lines, which the queue turns into transaction updates.
// Everything here lives on the main thread. A products request may never
// answer (the store unreachable): callers keep their own time-out.
// Transactions stay with the store until finished, across processes: a new
// observer receives every unfinished one of this installation (the app's
// data root), and the receipt file below the data root is rewritten before
// a purchase is delivered (a purchase waits while the receipt cannot be had).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/ObserverToken.h"

namespace base {
class Dictionary;
}

namespace outside {

class Product : public base::Object {
public:
    std::string productIdentifier;
    std::string localizedTitle;
    std::string price;        // decimal text, "6" or "6.50"
    std::string priceLocale;  // "zh_CN@currency=CNY"
    double priceValue() const;
};

struct ProductsResponse {
    std::vector<std::shared_ptr<Product>> products;
    std::vector<std::string> invalidProductIdentifiers;
};

class ProductsRequest;

class ProductsRequestDelegate {
public:
    virtual ~ProductsRequestDelegate() = default;
    virtual void productsRequestDidReceiveResponse(ProductsRequest& request, const ProductsResponse& response) = 0;
};

class ProductsRequest : public std::enable_shared_from_this<ProductsRequest> {
public:
    static std::shared_ptr<ProductsRequest> make(std::set<std::string> identifiers);
    void setDelegate(std::weak_ptr<ProductsRequestDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::set<std::string>& identifiers() const { return identifiers_; }
    // Asks the store; the delegate hears once, unless cancelled (or the
    // store never answers).
    void start();
    void cancel() { cancelled_ = true; }

private:
    std::set<std::string> identifiers_;
    std::weak_ptr<ProductsRequestDelegate> delegate_;
    bool cancelled_ = false;
};

enum class PaymentTransactionState : int { Purchasing = 0, Purchased = 1, Failed = 2, Restored = 3, Deferred = 4 };

// The store's error code for a payment the user cancelled.
inline constexpr int kPaymentCancelledErrorCode = 2;

struct Payment {
    std::string productIdentifier;
    std::string applicationUsername;  // the buyer's user id
};

class PaymentTransaction : public base::Object {
public:
    std::string transactionIdentifier;
    Payment payment;
    PaymentTransactionState transactionState = PaymentTransactionState::Purchasing;
    int errorCode = 0;
    std::string errorDescription;
};

class PaymentQueue;

class PaymentTransactionObserver {
public:
    virtual ~PaymentTransactionObserver() = default;
    virtual void paymentQueueUpdatedTransactions(PaymentQueue& queue,
                                                 const std::vector<std::shared_ptr<PaymentTransaction>>& transactions) = 0;
};

class PaymentQueue {
public:
    static PaymentQueue& defaultQueue();

    // The one observer; setting one asks the store for this installation's
    // unfinished transactions and delivers them.
    void addTransactionObserver(std::weak_ptr<PaymentTransactionObserver> observer);
    void removeTransactionObserver();
    void addPayment(const Payment& payment);
    // Tells the store the transaction is done with; `done` hears whether the
    // store took it (a transaction the store did not take comes again).
    void finishTransaction(const std::string& transactionIdentifier, std::function<void(bool)> done = {});

    // This installation's id (made once, kept below the data root).
    static std::string installation();
    // The application receipt file (may be missing).
    static std::filesystem::path appStoreReceiptURL();

    // Forgets the observer and stops listening (tests).
    void resetForTesting();

private:
    PaymentQueue() = default;
    void listen();
    void handleStoreLine(const std::shared_ptr<base::Dictionary>& line);
    void deliver(std::vector<std::shared_ptr<PaymentTransaction>> transactions);
    void hand(const std::vector<std::shared_ptr<PaymentTransaction>>& transactions);
    // Hands purchases over once the receipt file holds the store's latest receipt.
    void handWithReceipt(std::vector<std::shared_ptr<PaymentTransaction>> purchases, int attempt);

    std::weak_ptr<PaymentTransactionObserver> observer_;
    std::unique_ptr<base::ObserverToken> storeLines_;
};

// The transactions a store line or reply lists ({"transactions": [...]}).
std::vector<std::shared_ptr<PaymentTransaction>> transactionsFromStore(const base::Dictionary& body);

} // namespace outside
