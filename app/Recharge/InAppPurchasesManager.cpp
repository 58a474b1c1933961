#include "app/Recharge/InAppPurchasesManager.h"

#include <spdlog/spdlog.h>

#include <string>
#include <vector>

#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"

InAppPurchasesManager& InAppPurchasesManager::shareInstance() {
    static InAppPurchasesManager manager;
    return manager;
}

void InAppPurchasesManager::retryPostRechargeApiFromLocalFailed() {
    auto user = QVApp::sharedApp().currentUser();
    const std::string userId = user ? user->userIdText() : std::string();
    if (userId.empty()) return;
    auto stored = UserGlobalSetting::purchaseRequestDic();
    if (!stored) return;
    std::vector<std::pair<std::string, std::string>> mine;  // receipt, product id
    stored->enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
        auto receipt = base::as<base::String>(key);
        auto record = base::as<base::Dictionary>(value);
        if (!receipt || !record) return;
        auto owner = stringForKey(*record, "userId");
        if ((owner ? owner->utf8() : std::string()) != userId) return;
        auto pid = stringForKey(*record, "pid");
        mine.emplace_back(receipt->utf8(), pid ? pid->utf8() : std::string());
    });
    spdlog::info("recharge: re-posting {} kept receipt(s)", mine.size());
    for (const auto& [receipt, pid] : mine) {
        auto parameters = base::Dictionary::make(
            {{"pid", base::String::make(pid)},
             {"request_post_body", base::Dictionary::make({{"receipt", base::String::make(receipt)}})}});
        BaseRequest::sendPostRequestWithMethod(
            "v1/iap/recharge", parameters,
            [receipt = receipt](const base::ObjectPtr&, const base::ObjectPtr&, const std::optional<base::Error>& error) {
                if (error) return;
                auto current = UserGlobalSetting::purchaseRequestDic();
                if (!current) return;
                auto updated = current->mutableCopy();
                updated->removeObjectForKey(receipt);
                UserGlobalSetting::setPurchaseResquestDic(updated);
            });
    }
}
