#include "platform/outside/StoreKit.h"

#include <chrono>
#include <cstdlib>
#include <utility>

#include <spdlog/spdlog.h>

#include "platform/base/AppFolders.h"
#include "platform/base/Array.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Dictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Json.h"
#include "platform/base/LinkSocket.h"
#include "platform/base/MutableArray.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/Uuid.h"
#include "platform/outside/Simulator.h"

namespace outside {
namespace {

std::string storeText(const base::Dictionary& body, std::string_view key) {
    auto value = body.objectForKey(key);
    if (auto text = base::as<base::String>(value)) return text->utf8();
    if (auto number = base::as<base::Number>(value)) return number->stringValue();
    return {};
}

int storeNumber(const base::Dictionary& body, std::string_view key) {
    auto value = body.objectForKey(key);
    if (auto number = base::as<base::Number>(value)) return number->intValue();
    if (auto text = base::as<base::String>(value)) return std::atoi(text->utf8().c_str());
    return 0;
}

std::filesystem::path storeFolder() { return base::AppFolders::library() / "StoreKit"; }

// The simulator's enveloped reply's data object.
std::shared_ptr<base::Dictionary> storeReplyData(const std::optional<std::string>& body) {
    if (!body) return nullptr;
    auto parsed = base::Json::parse(*body);
    if (!parsed) return nullptr;
    auto outer = base::as<base::Dictionary>(*parsed);
    auto response = outer ? outer->objectForKeyAs<base::Dictionary>("response") : nullptr;
    if (!response) return nullptr;
    auto code = response->objectForKeyAs<base::String>("code");
    if (!code || code->utf8() != "SUCCESS") return nullptr;
    return response->objectForKeyAs<base::Dictionary>("data");
}

bool isPurchase(const PaymentTransaction& transaction) {
    return transaction.transactionState == PaymentTransactionState::Purchased ||
           transaction.transactionState == PaymentTransactionState::Restored;
}

// Fetches the installation's receipt and writes it to the receipt file, then
// runs `then` with whether the file now holds the store's latest receipt.
void refreshReceipt(std::function<void(bool)> then) {
    Simulator::query("store/receipt", {{"installation", PaymentQueue::installation()}},
                     [then = std::move(then)](std::optional<std::string> body) {
                         auto data = storeReplyData(body);
                         auto receipt = data ? data->objectForKeyAs<base::String>("receipt") : nullptr;
                         bool written = false;
                         if (receipt) {
                             std::error_code ignored;
                             std::filesystem::create_directories(storeFolder(), ignored);
                             written = base::writeFileAtomically(PaymentQueue::appStoreReceiptURL(), receipt->utf8()).ok();
                             if (!written) spdlog::warn("store: the receipt file could not be written");
                         } else {
                             spdlog::warn("store: no receipt from the store");
                         }
                         then(written);
                     });
}

constexpr int kReceiptAttempts = 5;

} // namespace

double Product::priceValue() const { return std::strtod(price.c_str(), nullptr); }

std::shared_ptr<ProductsRequest> ProductsRequest::make(std::set<std::string> identifiers) {
    auto request = std::make_shared<ProductsRequest>();
    request->identifiers_ = std::move(identifiers);
    return request;
}

void ProductsRequest::start() {
    auto list = base::MutableArray::make();
    for (const auto& id : identifiers_) list->addObject(base::String::make(id));
    auto text = base::Json::write(list);
    std::weak_ptr<ProductsRequest> weak = shared_from_this();
    Simulator::query("store/products", {{"identifiers", text ? *text : "[]"}},
                     [weak](std::optional<std::string> body) {
                         auto self = weak.lock();
                         if (!self || self->cancelled_) return;
                         auto data = storeReplyData(body);
                         // No answer from the store: the request never answers.
                         if (!data) return;
                         ProductsResponse response;
                         if (auto products = data->objectForKeyAs<base::Array>("products")) {
                             for (const auto& item : *products) {
                                 auto entry = base::as<base::Dictionary>(item);
                                 if (!entry) continue;
                                 auto product = std::make_shared<Product>();
                                 product->productIdentifier = storeText(*entry, "productIdentifier");
                                 product->localizedTitle = storeText(*entry, "localizedTitle");
                                 product->price = storeText(*entry, "price");
                                 product->priceLocale = storeText(*entry, "priceLocale");
                                 if (!product->productIdentifier.empty()) response.products.push_back(std::move(product));
                             }
                         }
                         if (auto invalid = data->objectForKeyAs<base::Array>("invalidProductIdentifiers")) {
                             for (const auto& item : *invalid)
                                 if (auto id = base::as<base::String>(item)) response.invalidProductIdentifiers.push_back(id->utf8());
                         }
                         auto delegate = self->delegate_.lock();
                         if (delegate) delegate->productsRequestDidReceiveResponse(*self, response);
                     });
}

std::vector<std::shared_ptr<PaymentTransaction>> transactionsFromStore(const base::Dictionary& body) {
    std::vector<std::shared_ptr<PaymentTransaction>> out;
    auto list = body.objectForKeyAs<base::Array>("transactions");
    if (!list) return out;
    for (const auto& item : *list) {
        auto entry = base::as<base::Dictionary>(item);
        if (!entry) continue;
        auto transaction = std::make_shared<PaymentTransaction>();
        transaction->transactionIdentifier = storeText(*entry, "transactionIdentifier");
        transaction->payment.productIdentifier = storeText(*entry, "productIdentifier");
        transaction->payment.applicationUsername = storeText(*entry, "applicationUsername");
        int state = storeNumber(*entry, "transactionState");
        if (state < 0 || state > 4 || transaction->transactionIdentifier.empty()) continue;
        transaction->transactionState = static_cast<PaymentTransactionState>(state);
        transaction->errorCode = storeNumber(*entry, "errorCode");
        transaction->errorDescription = storeText(*entry, "errorDescription");
        out.push_back(std::move(transaction));
    }
    return out;
}

PaymentQueue& PaymentQueue::defaultQueue() {
    static PaymentQueue queue;
    return queue;
}

std::filesystem::path PaymentQueue::appStoreReceiptURL() { return storeFolder() / "receipt"; }

std::string PaymentQueue::installation() {
    auto path = storeFolder() / "installation";
    if (auto kept = base::readWholeFile(path); kept && kept->size() == 36) return *kept;
    std::error_code ignored;
    std::filesystem::create_directories(storeFolder(), ignored);
    std::string made = base::makeUuidString();
    if (!base::writeFileAtomically(path, made)) spdlog::warn("store: the installation id could not be kept");
    return made;
}

void PaymentQueue::listen() {
    if (storeLines_) return;
    storeLines_ = std::make_unique<base::ObserverToken>(base::NotificationCenter::defaultCenter().addObserver(
        std::string(base::kLinkSocketStoreNotification), nullptr, [](const base::Notification& note) {
            PaymentQueue::defaultQueue().handleStoreLine(base::as<base::Dictionary>(note.object));
        }));
}

void PaymentQueue::handleStoreLine(const std::shared_ptr<base::Dictionary>& line) {
    if (!line) return;
    if (storeText(*line, "installation") != installation()) return;
    deliver(transactionsFromStore(*line));
}

void PaymentQueue::deliver(std::vector<std::shared_ptr<PaymentTransaction>> transactions) {
    std::vector<std::shared_ptr<PaymentTransaction>> purchases;
    std::vector<std::shared_ptr<PaymentTransaction>> others;
    for (auto& t : transactions) (isPurchase(*t) ? purchases : others).push_back(std::move(t));
    if (!others.empty()) hand(others);
    if (!purchases.empty()) handWithReceipt(std::move(purchases), 0);
}

void PaymentQueue::hand(const std::vector<std::shared_ptr<PaymentTransaction>>& transactions) {
    if (auto observer = observer_.lock()) observer->paymentQueueUpdatedTransactions(*this, transactions);
}

// Purchases reach the observer only once the receipt file lists them: a
// report with an older receipt would be taken as already credited, and one
// without any as forged. Asked again a few times; after that they stay
// unfinished with the store, which hands them to the next observer.
void PaymentQueue::handWithReceipt(std::vector<std::shared_ptr<PaymentTransaction>> purchases, int attempt) {
    refreshReceipt([purchases = std::move(purchases), attempt](bool written) mutable {
        auto& queue = PaymentQueue::defaultQueue();
        if (written) {
            queue.hand(purchases);
            return;
        }
        if (attempt + 1 >= kReceiptAttempts) {
            spdlog::error("store: no receipt after {} tries; {} purchase(s) wait for the next observer", kReceiptAttempts,
                          purchases.size());
            return;
        }
        base::DispatchQueue::main().after(std::chrono::seconds(1 << attempt), [purchases = std::move(purchases), attempt]() mutable {
            PaymentQueue::defaultQueue().handWithReceipt(std::move(purchases), attempt + 1);
        });
    });
}

void PaymentQueue::addTransactionObserver(std::weak_ptr<PaymentTransactionObserver> observer) {
    observer_ = std::move(observer);
    listen();
    // No store configured (a run without the outside platforms): nothing to ask.
    if (Simulator::baseUrl().empty()) return;
    Simulator::query("store/pending", {{"installation", installation()}}, [](std::optional<std::string> body) {
        auto data = storeReplyData(body);
        if (data) PaymentQueue::defaultQueue().deliver(transactionsFromStore(*data));
    });
}

void PaymentQueue::removeTransactionObserver() { observer_.reset(); }

void PaymentQueue::addPayment(const Payment& payment) {
    listen();
    Simulator::send("store/pay", {{"installation", installation()},
                                  {"product", payment.productIdentifier},
                                  {"buyer", payment.applicationUsername}});
}

void PaymentQueue::finishTransaction(const std::string& transactionIdentifier, std::function<void(bool)> done) {
    Simulator::query("store/finish", {{"installation", installation()}, {"transaction", transactionIdentifier}},
                     [done = std::move(done)](std::optional<std::string> body) {
                         bool taken = storeReplyData(body) != nullptr;
                         if (done) done(taken);
                     });
}

void PaymentQueue::resetForTesting() {
    observer_.reset();
    storeLines_.reset();
}

} // namespace outside
