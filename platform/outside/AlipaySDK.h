#pragma once

// The Alipay client: reads a payment-result link ("<scheme>://safepay/?...")
// and hands the result to the callback of the payment that was started, or
// to the fallback given with the link.

#include <functional>
#include <map>
#include <string>

namespace base {
class URL;
}

namespace outside {

class AlipaySDK {
public:
    using ResultCallback = std::function<void(const std::map<std::string, std::string>& result)>;

    AlipaySDK() = delete;

    // The callback of the payment in progress (the recharge flow sets it).
    static void setPaymentCallback(ResultCallback callback);
    // Hands the order to the Alipay app (the simulator's "alipay/pay"); its
    // result link, back through processOrderWithPaymentResult, reaches
    // `callback`, which replaces any payment still waiting.
    static void payOrder(const std::string& order, const std::string& scheme, ResultCallback callback);
    // Passes the result of a "safepay" link on; the fallback runs when no
    // payment is waiting. Other links are ignored.
    static void processOrderWithPaymentResult(const base::URL& url, const ResultCallback& fallback);
};

} // namespace outside
