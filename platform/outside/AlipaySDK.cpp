#include "platform/outside/AlipaySDK.h"

#include <mutex>

#include "platform/base/URL.h"
#include "platform/outside/Simulator.h"

namespace outside {
namespace {

std::mutex& alipayMutex() {
    static std::mutex mutex;
    return mutex;
}

AlipaySDK::ResultCallback& alipayPending() {
    static AlipaySDK::ResultCallback pending;
    return pending;
}

} // namespace

void AlipaySDK::setPaymentCallback(ResultCallback callback) {
    std::lock_guard lock(alipayMutex());
    alipayPending() = std::move(callback);
}

void AlipaySDK::payOrder(const std::string& order, const std::string& scheme, ResultCallback callback) {
    setPaymentCallback(std::move(callback));
    Simulator::send("alipay/pay", {{"order", order}, {"scheme", scheme}});
}

void AlipaySDK::processOrderWithPaymentResult(const base::URL& url, const ResultCallback& fallback) {
    if (url.host() != "safepay") return;
    auto result = Simulator::queryItems(url);
    ResultCallback pending;
    {
        std::lock_guard lock(alipayMutex());
        pending = std::move(alipayPending());
        alipayPending() = nullptr;
    }
    if (pending) {
        pending(result);
    } else if (fallback) {
        fallback(result);
    }
}

} // namespace outside
