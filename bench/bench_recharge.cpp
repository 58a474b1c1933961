// Store purchases against the stand-in over loopback: 200 purchases of the
// 6-yuan product, each from the store's "purchased" reaching the app to
// "ProductPurchased" (the receipt fetched and written, the record written
// durably, the report credited by the server, the record removed and the
// transaction finished); the median against 50 ms.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Recharge/InAppPurchasesManager.h"
#include "app/Recharge/RechargeNotifications.h"
#include "bench/BenchTiming.h"
#include "platform/base/AppFolders.h"
#include "platform/base/LinkSocket.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/outside/Simulator.h"
#include "platform/outside/StoreKit.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPurchases = 200;
constexpr double kBudgetMs = 50;

} // namespace

int main() {
    testing_support::StandIn standIn;
    if (!standIn.ok()) {
        std::printf("stand-in did not start: %s\n", standIn.failure().c_str());
        return 1;
    }
    testing_support::StandInSession session(standIn);
    session.signInAs("10101");
    auto listening = base::LinkSocket::listen(base::AppFolders::dataRoot());
    if (!listening) {
        std::printf("no link socket: %s\n", listening.error().description().c_str());
        return 1;
    }
    auto linkSocket = std::move(*listening);
    outside::Simulator::configure(standIn.baseUrl() + "sim/", linkSocket->path().string());

    auto& manager = InAppPurchasesManager::shareInstance();
    Clock::time_point purchasedAt{};
    int purchased = 0;
    std::vector<double> samples;
    auto& center = base::NotificationCenter::defaultCenter();
    auto storeNews = center.addObserver(std::string(base::kLinkSocketStoreNotification), nullptr,
                                        [&](const base::Notification&) { purchasedAt = Clock::now(); });
    auto done = center.addObserver(std::string(kProductPurchasedNotification), nullptr, [&](const base::Notification&) {
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - purchasedAt).count());
        ++purchased;
    });
    auto product = std::make_shared<outside::Product>();
    product->productIdentifier = "com.quenvar.coins.6";
    product->price = "6";
    for (int i = 0; i < kPurchases; ++i) {
        const int before = purchased;
        manager.buyProductIdentifier(product);
        if (!testing_support::runUntil([&] { return purchased > before; }, std::chrono::seconds(30))) {
            std::printf("purchase %d did not end\n", i);
            return 1;
        }
    }
    const double median = bench_timing::percentile(samples, 0.5);
    std::printf("purchase to credit: median %.2f ms, p90 %.2f ms over %d purchases\n", median,
                bench_timing::percentile(samples, 0.9), kPurchases);
    std::printf("RATIO recharge_purchase_to_credit_vs_50ms %.3f\n", median / kBudgetMs);
    return 0;
}
