#include "tests/recharge/RechargeTesting.h"

#include "app/LoginGuide/QVTPPIdentifiers.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/Recharge/InAppPurchasesManager.h"
#include "app/Recharge/RechargeNotifications.h"
#include "platform/base/Array.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/net/HttpClient.h"
#include "platform/outside/StoreKit.h"
#include "platform/outside/WXApi.h"
#include "platform/ui/AlertCenter.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"

namespace recharge_testing {
namespace {

std::optional<net::HttpResponse> fetch(net::HttpRequest request) {
    std::optional<net::HttpResponse> reply;
    net::HttpClient::shared().start(std::move(request), [&](net::HttpResponse response) { reply = std::move(response); });
    if (!testing_support::runUntil([&] { return reply.has_value(); })) return std::nullopt;
    return reply;
}

long long numberOf(const std::shared_ptr<base::Dictionary>& entry, const char* key) {
    auto number = entry ? entry->objectForKeyAs<base::Number>(key) : nullptr;
    return number ? number->longLongValue() : 0;
}

} // namespace

void RechargeTest::SetUp() {
    AccountTest::SetUp();
    postJson("__test/fault/clear", "{}");
    postJson("__test/recharge/switches", "{}");
    QVAnalytics::shared().resetForTesting();
    session_->signInAs(kBuyer);
    outside::WXApi::registerApp(QVTPPIdentifiers::weChatAppID());
    InAppPurchasesManager::shareInstance().resetForTesting();
    for (const char* path : {"v1/iap/recharge", "v1/trade/inquiry", "v1/alipay/recharge", "v1/wechat/recharge", "v1/iap/can"})
        requestsBefore_[path] = requestsSinceStart(path);
    creditsBefore_ = 0;
    transactionsBefore_ = 0;
    storePaymentsBefore_ = 0;
    tradesBefore_ = 0;
    creditsBefore_ = credits().size();
    transactionsBefore_ = transactionsFinished().size();
    storePaymentsBefore_ = storePayments();
    if (auto list = state()->objectForKeyAs<base::Array>("trades")) tradesBefore_ = list->count();
    trail_ = std::make_unique<account_testing::NotificationTrail>(std::vector<std::string>{
        std::string(kProductsLoadedNotification), std::string(kProductsLoadFailedNotification),
        std::string(kProductPurchasedNotification),
        std::string(kProductPurchaseFailedNotification), std::string(kProductPurchasePendingNotification)});
}

void RechargeTest::TearDown() {
    trail_.reset();
    if (session_) {
        postJson("__test/fault/clear", "{}");
        postJson("__test/recharge/switches", "{}");
    }
    InAppPurchasesManager::shareInstance().resetForTesting();
    outside::PaymentQueue::defaultQueue().resetForTesting();
    ui::AlertCenter::shared().reset();
    AccountTest::TearDown();
}

base::ObjectPtr RechargeTest::postJson(const std::string& path, const std::string& json) const {
    net::HttpRequest request;
    request.url = standIn_->baseUrl() + path;
    request.method = net::HttpMethod::Post;
    request.setHeader("Content-Type", "application/json");
    request.body = json;
    auto reply = fetch(std::move(request));
    if (!reply || reply->failed()) return nullptr;
    auto parsed = base::Json::parse(reply->body);
    auto outer = parsed ? base::as<base::Dictionary>(*parsed) : nullptr;
    auto response = outer ? outer->objectForKeyAs<base::Dictionary>("response") : nullptr;
    return response ? response->objectForKey("data") : nullptr;
}

base::ObjectPtr RechargeTest::getRaw(const std::string& pathAndQuery) const {
    net::HttpRequest request;
    request.url = standIn_->baseUrl() + pathAndQuery;
    auto reply = fetch(std::move(request));
    if (!reply || reply->failed()) return nullptr;
    auto parsed = base::Json::parse(reply->body);
    return parsed ? *parsed : nullptr;
}

void RechargeTest::queue(const std::string& platform, const std::string& outcome) const {
    postJson("__test/sim/next", R"({"platform":")" + platform + R"(","outcome":")" + outcome + R"("})");
}

void RechargeTest::fault(const std::string& path, const std::string& mode, int count) const {
    postJson("__test/fault", R"({"path":")" + path + R"(","mode":")" + mode + R"(","count":)" + std::to_string(count) + "}");
}

std::size_t RechargeTest::requestsSinceStart(const std::string& path) const {
    return static_cast<std::size_t>(numberOf(base::as<base::Dictionary>(getRaw("__test/requests?path=" + path)), "count"));
}

std::size_t RechargeTest::requestsTo(const std::string& path) const {
    auto before = requestsBefore_.find(path);
    return requestsSinceStart(path) - (before == requestsBefore_.end() ? 0 : before->second);
}

std::shared_ptr<base::Dictionary> RechargeTest::state() const {
    return base::as<base::Dictionary>(hook("__test/recharge/state"));
}

std::vector<Credit> RechargeTest::credits() const {
    std::vector<Credit> out;
    auto all = state();
    auto list = all ? all->objectForKeyAs<base::Array>("credits") : nullptr;
    for (std::size_t i = creditsBefore_; list && i < list->count(); ++i) {
        auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
        auto source = entry ? entry->objectForKeyAs<base::String>("source") : nullptr;
        out.push_back({numberOf(entry, "user"), source ? source->utf8() : "", numberOf(entry, "coins")});
    }
    return out;
}

std::vector<bool> RechargeTest::transactionsFinished() const {
    std::vector<bool> out;
    auto all = state();
    auto list = all ? all->objectForKeyAs<base::Array>("transactions") : nullptr;
    for (std::size_t i = transactionsBefore_; list && i < list->count(); ++i) {
        auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
        auto finished = entry ? entry->objectForKeyAs<base::Number>("finished") : nullptr;
        out.push_back(finished && finished->boolValue());
    }
    return out;
}

std::size_t RechargeTest::storePayments() const {
    auto data = base::as<base::Dictionary>(hook("__test/sim/log"));
    auto log = data ? data->objectForKeyAs<base::Array>("log") : nullptr;
    std::size_t count = 0;
    for (std::size_t i = 0; log && i < log->count(); ++i) {
        auto entry = base::as<base::Dictionary>(log->objectAtIndex(i));
        auto platform = entry ? entry->objectForKeyAs<base::String>("platform") : nullptr;
        auto action = entry ? entry->objectForKeyAs<base::String>("action") : nullptr;
        count += platform && action && platform->utf8() == "store" && action->utf8() == "pay";
    }
    return count - storePaymentsBefore_;
}

void RechargeTest::buy(const std::string& pid) const {
    auto product = std::make_shared<outside::Product>();
    product->productIdentifier = pid;
    product->price = "6";
    InAppPurchasesManager::shareInstance().buyProductIdentifier(product);
}

void RechargeTest::advance(base::Duration time) {
    using namespace std::chrono_literals;
    for (base::Duration t{}; t < time; t += 50ms) {
        (*clock_)->advance(50ms);
        base::RunLoop::main().runPending();
    }
}

bool RechargeTest::until(const std::function<bool()>& done) {
    using namespace std::chrono_literals;
    for (int i = 0; i < 600; ++i) {
        if (done()) return true;
        advance(100ms);
        testing_support::runFor(10ms);
    }
    return done();
}

std::size_t RechargeTest::seen(std::string_view name) const {
    std::size_t count = 0;
    for (const auto& n : trail_->seen) count += n.name == name;
    return count;
}

bool RechargeTest::waitForNotification(std::string_view name, std::size_t count) {
    return testing_support::runUntil([&] { return seen(name) >= count; });
}

std::optional<std::string> RechargeTest::lastText(std::string_view name) const {
    for (auto it = trail_->seen.rbegin(); it != trail_->seen.rend(); ++it) {
        if (it->name != name) continue;
        auto text = base::as<base::String>(it->object);
        return text ? text->utf8() : std::string("<nil>");
    }
    return std::nullopt;
}

} // namespace recharge_testing
