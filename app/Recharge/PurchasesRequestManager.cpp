#include "app/Recharge/PurchasesRequestManager.h"

#include <cstdio>

#include <spdlog/spdlog.h>

#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/Recharge/QVRechargeObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

void QVRechargeObject::initWidhDic(const base::ObjectPtr& dictionary) {
    coins = longForKey(dictionary, "coins", 0);
    price = static_cast<double>(floatForKey(dictionary, "rmb", 0));
}

std::string PurchasesRequestManager::priceText(double price) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", price);
    return text;
}

namespace {

BaseRequest::CompleteBlock dataCompletion(PurchasesRequestManager::DataBlock success,
                                          PurchasesRequestManager::FailedBlock failed) {
    return [success = std::move(success), failed = std::move(failed)](
               const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
        if (error) {
            if (failed) failed(*error);
            return;
        }
        if (success) success(data);
    };
}

} // namespace

BaseRequest::Pointer PurchasesRequestManager::getAPPProducts(ProductIdsBlock success, FailedBlock failed) {
    QVAnalytics::shared().logEvent("payment_start");
    return BaseRequest::sendGetRequestWithMethod(
        "v1/iap/products", nullptr,
        [success = std::move(success), failed = std::move(failed)](
            const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            if (error) {
                QVAnalytics::shared().logEvent("app_store_load_error");
                if (failed) failed(*error);
                spdlog::info("{}", titleForError(*error));
                return;
            }
            std::set<std::string> identifiers;
            if (auto list = base::as<base::Array>(data)) {
                for (const auto& item : *list)
                    if (auto id = base::as<base::String>(item)) identifiers.insert(id->utf8());
            }
            if (success) success(identifiers);
        });
}

BaseRequest::Pointer PurchasesRequestManager::getAilpayProducts(PackagesBlock success, FailedBlock failed) {
    return BaseRequest::sendGetRequestWithMethod(
        "v1/android/products", nullptr,
        [success = std::move(success), failed = std::move(failed)](
            const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            if (error) {
                spdlog::info("{}", titleForError(*error));
                if (failed) failed(*error);
                return;
            }
            std::vector<std::shared_ptr<QVRechargeObject>> packages;
            if (auto list = base::as<base::Array>(data)) {
                for (const auto& item : *list) packages.push_back(std::make_shared<QVRechargeObject>(item));
            }
            if (success) success(packages);
        });
}

BaseRequest::Pointer PurchasesRequestManager::sendAilpayRecharge(double price, DataBlock success, FailedBlock failed) {
    auto parameters = base::Dictionary::make({{"price", base::String::make(priceText(price))}});
    return BaseRequest::sendPostRequestWithMethod("v1/alipay/recharge", parameters,
                                                  dataCompletion(std::move(success), std::move(failed)));
}

BaseRequest::Pointer PurchasesRequestManager::sendWxRecharge(double price, DataBlock success, FailedBlock failed) {
    auto parameters = base::Dictionary::make({{"price", base::String::make(priceText(price))}});
    return BaseRequest::sendPostRequestWithMethod("v1/wechat/recharge", parameters,
                                                  dataCompletion(std::move(success), std::move(failed)));
}

BaseRequest::Pointer PurchasesRequestManager::getOrderStatus(const std::string& tradeId, DataBlock success,
                                                             FailedBlock failed) {
    auto parameters = base::Dictionary::make({{"tradeId", base::String::make(tradeId)}});
    return BaseRequest::sendGetRequestWithMethod("v1/trade/inquiry", parameters,
                                                 dataCompletion(std::move(success), std::move(failed)));
}
