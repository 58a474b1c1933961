// The store client's reading of the store's news: transactions from a line
// or reply, and lines on the link socket reaching the queue's observer only
// for this installation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/LinkSocket.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/outside/StoreKit.h"

namespace outside {
namespace {

std::shared_ptr<base::Dictionary> object(const std::string& json) { return base::as<base::Dictionary>(*base::Json::parse(json)); }

TEST(StoreKit, TransactionsAreReadWithTheirStatesAndBadOnesDropped) {
    auto list = transactionsFromStore(*object(R"({"transactions":[
        {"transactionIdentifier":"1","productIdentifier":"p6","applicationUsername":"10101","transactionState":1},
        {"transactionIdentifier":2,"productIdentifier":"p6","applicationUsername":"10101","transactionState":"2","errorCode":2,"errorDescription":"已取消"},
        {"transactionIdentifier":"3","transactionState":7},
        {"productIdentifier":"p6","transactionState":1},
        "junk",
        {"transactionIdentifier":"4","transactionState":4}]})"));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->transactionState, PaymentTransactionState::Purchased);
    EXPECT_EQ(list[0]->payment.applicationUsername, "10101");
    EXPECT_EQ(list[1]->transactionIdentifier, "2");
    EXPECT_EQ(list[1]->errorCode, kPaymentCancelledErrorCode);
    EXPECT_EQ(list[1]->errorDescription, "已取消");
    EXPECT_EQ(list[2]->transactionState, PaymentTransactionState::Deferred);
    EXPECT_TRUE(transactionsFromStore(*object(R"({"transactions":"x"})")).empty());
}

struct StoreRecorder : PaymentTransactionObserver {
    void paymentQueueUpdatedTransactions(PaymentQueue&, const std::vector<std::shared_ptr<PaymentTransaction>>& list) override {
        for (const auto& t : list) seen.push_back(t->transactionIdentifier);
    }
    std::vector<std::string> seen;
};

TEST(StoreKit, StoreLinesReachTheObserverOfTheirInstallationOnly) {
    base::testing::ScopedDataRoot root;
    const std::string mine = PaymentQueue::installation();
    EXPECT_EQ(PaymentQueue::installation(), mine) << "kept below the data root";
    auto recorder = std::make_shared<StoreRecorder>();
    auto& queue = PaymentQueue::defaultQueue();
    queue.addTransactionObserver(recorder);
    auto line = [](const std::string& installation, const std::string& id) {
        return R"({"store":{"installation":")" + installation + R"(","transactions":[{"transactionIdentifier":")" + id +
               R"(","transactionState":2,"errorCode":2}]}})";
    };
    EXPECT_FALSE(base::LinkSocket::refusalForLine(line(mine, "a")));
    EXPECT_TRUE(base::LinkSocket::refusalForLine(R"({"store":5})"));
    base::LinkSocket::handleLine(line("another-installation", "b"));
    base::LinkSocket::handleLine(line(mine, "a"));
    EXPECT_EQ(recorder->seen, std::vector<std::string>{"a"});
    queue.resetForTesting();
    base::LinkSocket::handleLine(line(mine, "c"));
    EXPECT_EQ(recorder->seen, std::vector<std::string>{"a"}) << "no observer, nobody hears";
}

} // namespace
} // namespace outside
