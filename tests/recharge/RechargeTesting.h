#pragma once

// A recharge test against the stand-in: the account fixture (virtual clock,
// link socket, simulator) signed in as 看客老王, with the stand-in's recharge
// hooks: queued outcomes, faults, request counts, credits and records.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Dictionary.h"
#include "platform/base/Notification.h"
#include "tests/account/AccountFixture.h"

namespace recharge_testing {

inline constexpr const char* kBuyer = "10101";
inline constexpr const char* kSixYuan = "com.quenvar.coins.6";

struct Credit {
    long long user = 0;
    std::string source;
    long long coins = 0;
};

class RechargeTest : public account_testing::AccountTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A JSON POST to a stand-in hook; its reply's data.
    base::ObjectPtr postJson(const std::string& path, const std::string& json) const;
    // A raw GET of a stand-in hook's whole reply.
    base::ObjectPtr getRaw(const std::string& pathAndQuery) const;
    void queue(const std::string& platform, const std::string& outcome) const;
    void fault(const std::string& path, const std::string& mode, int count) const;
    std::size_t requestsTo(const std::string& path) const;
    std::shared_ptr<base::Dictionary> state() const;
    std::vector<Credit> credits() const;
    // The store transactions the stand-in knows, as [finished] flags.
    std::vector<bool> transactionsFinished() const;
    // The simulator's store payments so far.
    std::size_t storePayments() const;
    void buy(const std::string& pid = kSixYuan) const;
    void advance(base::Duration time);
    // Steps the clock by 100 ms at a time, letting replies in between, until
    // `done` (false after 60 virtual seconds).
    bool until(const std::function<bool()>& done);
    // Waits until a notification of `name` arrived (beyond those already seen).
    bool waitForNotification(std::string_view name, std::size_t count = 1);
    std::size_t seen(std::string_view name) const;
    // The object of the last notification of `name` as text; nullopt for none.
    std::optional<std::string> lastText(std::string_view name) const;

    std::unique_ptr<account_testing::NotificationTrail> trail_;

private:
    // The stand-in lives for the whole suite: counts are taken from where
    // this test found them.
    std::size_t requestsSinceStart(const std::string& path) const;
    std::map<std::string, std::size_t> requestsBefore_;
    std::size_t creditsBefore_ = 0;
    std::size_t transactionsBefore_ = 0;
    std::size_t storePaymentsBefore_ = 0;

protected:
    std::size_t tradesBefore_ = 0;
};

} // namespace recharge_testing
