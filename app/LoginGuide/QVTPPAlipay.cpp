#include "app/LoginGuide/QVTPPAlipay.h"

#include <spdlog/spdlog.h>

#include "platform/base/URL.h"
#include "platform/outside/AlipaySDK.h"

namespace {

bool processAlipayResult(const std::shared_ptr<base::URL>& url) {
    spdlog::info("QVTPPAlipay took a payment result link");
    if (url) outside::AlipaySDK::processOrderWithPaymentResult(*url, [](const auto&) {});
    return true;
}

} // namespace

bool QVTPPAlipay::applicationOpenURLSourceApplicationAnnotation(const std::shared_ptr<base::URL>& url,
                                                                const std::string&, const base::ObjectPtr&) {
    return processAlipayResult(url);
}

bool QVTPPAlipay::applicationHandleOpenURL(const std::shared_ptr<base::URL>&) { return false; }

bool QVTPPAlipay::applicationOpenURLOptions(const std::shared_ptr<base::URL>& url,
                                            const std::shared_ptr<const base::Dictionary>&) {
    return processAlipayResult(url);
}
