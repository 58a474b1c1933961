// The shared request manager's calls that build the fans group's medal
// models: the two medal ranks and the medal table.

#include "app/FansGroup/QVCommunityMedalConfigObject.h"
#include "app/FansGroup/QVCommunityMedalRankObject.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/HomeRequestParameters.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableArray.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"

using home_request::reportedFailure;
using home_request::textParameters;

namespace {

HomeRequestManager::RequestPtr medalRank(std::string_view path, std::optional<std::string_view> anchorId,
                                         std::uint64_t medalType, HomeRequestManager::ArraySuccess success,
                                         HomeRequestManager::Failure failed) {
    if (!anchorId) return nullptr;
    return BaseRequest::sendGetRequestWithMethod(
        path, textParameters({{"anchor", *anchorId}}),
        [medalType, success = std::move(success), failed = std::move(failed)](
            const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            if (reportedFailure(error, failed)) return;
            auto rows = modelArrayWithClassJson(&QVCommunityMedalRankObject::classObject(),
                                                qv_objectForKey<base::Array>(data, "data"));
            if (rows) {
                for (const auto& row : *rows) {
                    if (auto rank = base::as<QVCommunityMedalRankObject>(row)) rank->medalType = medalType;
                }
            }
            if (success) success(rows);
        });
}

} // namespace

HomeRequestManager::RequestPtr HomeRequestManager::getCommunityGoldRankWithAnchorId(
    std::optional<std::string_view> anchorId, ArraySuccess success, Failure failed) {
    return medalRank("v1/gold/top", anchorId, QVCommunityMedalRankObject::ConsumeRank, std::move(success),
                     std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::getCommunityActiveRankWithAnchorId(
    std::optional<std::string_view> anchorId, ArraySuccess success, Failure failed) {
    return medalRank("v1/active/top", anchorId, QVCommunityMedalRankObject::ActiveRank, std::move(success),
                     std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::getMedalConfig(
    std::function<void(const std::shared_ptr<base::Dictionary>&)> success, Failure failed) {
    // The stored sign lets the server answer "C304" when nothing changed.
    const auto storedSign = UserGlobalSetting::medalSign();
    const std::string sign = storedSign ? storedSign->utf8() : std::string("0");
    return BaseRequest::sendGetRequestWithMethod(
        "v1/medal/list", textParameters({{"sign", sign}}),
        [success = std::move(success), failed = std::move(failed)](
            const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            if (error) {
                if (codeForError(*error) == "C304") {
                    if (success) {
                        success(base::as<base::Dictionary>(
                            UserGlobalSetting::medalConfig(QVCommunityMedalConfigObject::archivedTableClasses())));
                    }
                } else if (failed) {
                    failed(*error);
                }
                return;
            }
            if (auto sign = stringForKey(data, "sign")) UserGlobalSetting::setMedalSign(sign->utf8());
            auto table = base::MutableDictionary::make();
            auto entries = modelArrayWithClassJson(&QVCommunityMedalConfigObject::classObject(),
                                                   qv_objectForKey<base::Array>(data, "medalConf"));
            if (entries) {
                for (const auto& entry : *entries) {
                    auto medal = base::as<QVCommunityMedalConfigObject>(entry);
                    if (medal && medal->medalId && !medal->medalId->utf8().empty()) {
                        table->setObjectForKey(medal, medal->medalId->utf8());
                    }
                }
            }
            UserGlobalSetting::setMedalConfig(table);
            if (success) success(table);
        });
}
