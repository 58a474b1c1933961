#include "app/Recharge/RechargeOrders.h"

#include <set>

#include <spdlog/spdlog.h>

#include "app/NetWork/ErrorQVAppError.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Recharge/PurchasesRequestManager.h"
#include "app/Recharge/RechargeRecords.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Date.h"
#include "platform/base/String.h"

namespace {

// Orders with an inquiry on the way; a second ask waits for the first.
std::set<std::string>& ordersAsked() {
    static std::set<std::string> asked;
    return asked;
}

} // namespace

bool RechargeOrders::keep(const std::string& userId, const std::string& tradeId, const std::string& channel, double price) {
    auto records = RechargeRecords::load(userId);
    records.orders[tradeId] = {channel, price,
                               static_cast<std::int64_t>(base::Date::now()->timeIntervalSince1970() * 1000)};
    return RechargeRecords::save(userId, records);
}

void RechargeOrders::inquire(const std::string& userId, const std::string& tradeId, Handler handler) {
    PurchasesRequestManager::getOrderStatus(
        tradeId,
        [userId, tradeId, handler](const base::ObjectPtr& data) {
            const int state = intForKey(data, "state", 0);
            auto message = stringForKey(data, "message");
            const std::string text = message ? message->utf8() : std::string();
            Outcome outcome = state == 1 ? Outcome::Paid : state == 2 ? Outcome::Closed : Outcome::Open;
            if (outcome != Outcome::Open) {
                auto records = RechargeRecords::load(userId);
                if (records.orders.erase(tradeId) > 0) RechargeRecords::save(userId, records);
                spdlog::info("recharge: order {} {}", tradeId, outcome == Outcome::Paid ? "paid" : "closed unpaid");
            }
            if (handler) handler(outcome, text);
        },
        [handler](const base::Error& error) {
            if (handler) handler(Outcome::Open, titleForError(error));
        });
}

void RechargeOrders::inquireKeptOrders() {
    const std::string userId = RechargeRecords::signedInUser();
    if (userId.empty()) return;
    auto records = RechargeRecords::load(userId);
    for (const auto& [tradeId, record] : records.orders) {
        if (!ordersAsked().insert(tradeId).second) continue;
        inquire(userId, tradeId, [tradeId = tradeId](Outcome, const std::string&) { ordersAsked().erase(tradeId); });
    }
}
