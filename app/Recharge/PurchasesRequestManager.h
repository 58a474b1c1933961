#pragma once

// The recharge API: the App Store product list, the coin packages, Alipay and
// WeChat Pay orders and the order inquiry. Class methods only; each starts
// one request and returns it; completions come on the main thread, a null
// block is not called.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/NetWork/BaseRequest.h"
#include "platform/base/Error.h"
#include "platform/base/Object.h"

class QVRechargeObject;

class PurchasesRequestManager {
public:
    using ProductIdsBlock = std::function<void(const std::set<std::string>& identifiers)>;
    using PackagesBlock = std::function<void(const std::vector<std::shared_ptr<QVRechargeObject>>& packages)>;
    using DataBlock = std::function<void(const base::ObjectPtr& data)>;
    using FailedBlock = std::function<void(const base::Error& error)>;

    // The price as the order requests send it ("%f": 6 gives "6.000000").
    static std::string priceText(double price);

    // GET "v1/iap/products" ("payment_start" first; "app_store_load_error" on failure).
    static BaseRequest::Pointer getAPPProducts(ProductIdsBlock success, FailedBlock failed);
    // GET "v1/android/products".
    static BaseRequest::Pointer getAilpayProducts(PackagesBlock success, FailedBlock failed);
    // POST "v1/alipay/recharge" and "v1/wechat/recharge" with {"price"}.
    static BaseRequest::Pointer sendAilpayRecharge(double price, DataBlock success, FailedBlock failed);
    static BaseRequest::Pointer sendWxRecharge(double price, DataBlock success, FailedBlock failed);
    // GET "v1/trade/inquiry" with {"tradeId"}.
    static BaseRequest::Pointer getOrderStatus(const std::string& tradeId, DataBlock success, FailedBlock failed);
};
