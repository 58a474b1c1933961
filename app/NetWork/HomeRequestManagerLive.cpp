// The home, feed, live and other endpoints of the shared request manager.

#include <mutex>

#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/HomeRequestParameters.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/QVCore/VersionUpdateObject.h"
#include "app/Tools/Category/DateNSDateExt.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/Array.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableArray.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"

using home_request::getData;
using home_request::liveKind;
using home_request::responseCode;
using home_request::textParameters;

namespace {

std::mutex contentHostMutex;
std::optional<std::string> contentHostOverride;

std::string decimal(std::int64_t value) { return std::to_string(value); }

// A POST whose success gets nothing.
HomeRequestManager::RequestPtr postDone(std::string_view path, std::shared_ptr<const base::Dictionary> parameters,
                                        HomeRequestManager::Done success, HomeRequestManager::Failure failed) {
    return home_request::postData(
        path, std::move(parameters),
        [success = std::move(success)](const base::ObjectPtr&) {
            if (success) success();
        },
        std::move(failed));
}

} // namespace

// ---- share binding and version ----------------------------------------------

void HomeRequestManager::setContentManagementHost(std::optional<std::string> host) {
    while (host && !host->empty() && host->back() == '/') host->pop_back();
    std::lock_guard lock(contentHostMutex);
    contentHostOverride = std::move(host);
}

std::string HomeRequestManager::contentManagementHost() {
    {
        std::lock_guard lock(contentHostMutex);
        if (contentHostOverride) return *contentHostOverride;
    }
    std::string host = QVApp::sharedApp().config()->getApiUrl();
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}

HomeRequestManager::RequestPtr HomeRequestManager::sendShareBindingRequestWithHandler(
    std::function<void(const base::ObjectPtr& data, const std::optional<base::Error>& error)> handler) {
    auto request = BaseRequest::create(
        contentManagementHost() + "/cms/app/share_binding/get", nullptr, kQVRequestTypeGet,
        [handler = std::move(handler)](const base::ObjectPtr&, const base::ObjectPtr& data,
                                       const std::optional<base::Error>& error) {
            if (handler) handler(data, error);
        });
    request->run();
    return request;
}

HomeRequestManager::RequestPtr HomeRequestManager::getVersionUpdate(
    std::function<void(const std::shared_ptr<VersionUpdateObject>&)> success, Failure failed) {
    const std::string version = QVApp::sharedApp().config()->versionText();
    return getData("v1/ios/check", textParameters({{"channel", "0"}, {"version", version}}),
                   [success = std::move(success)](const base::ObjectPtr& data) {
                       if (success) success(VersionUpdateObject::initWithDic(base::as<base::Dictionary>(data)));
                   },
                   std::move(failed));
}

// ---- feeds, search, follow-living ----------------------------------------------

HomeRequestManager::RequestPtr HomeRequestManager::getHomeListWithFeedID(
    std::optional<std::string_view> feedId, std::int64_t pageSize, std::int64_t pageNo,
    std::optional<std::string_view> anchorIds, bool /*isPublic: not sent*/, std::optional<std::string_view> timestamp,
    DataSuccess success, Failure failed) {
    const std::string size = decimal(pageSize);
    const std::string page = decimal(pageNo);
    auto parameters = textParameters({{"pageSize", size},
                                      {"fid", feedId ? *feedId : "-1"},
                                      {"pageNo", page},
                                      {"anchorIds", anchorIds.value_or("")},
                                      {"timestamp", timestamp.value_or("")}});
    return getData("v1/show/getAttentionList", parameters,
                   [success = std::move(success)](const base::ObjectPtr& data) {
                       if (success) success(base::as<base::Dictionary>(data));
                   },
                   std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::getSquareFeed(std::optional<std::string_view> feedId,
                                                                 std::int64_t pageNo, bool isPublic,
                                                                 DataSuccess success, Failure failed) {
    const std::string page = decimal(pageNo);
    return getData(isPublic ? "v1/square/feed" : "v1/square/my_as_feed",
                   textParameters({{"fid", feedId ? *feedId : "-1"}, {"pageNo", page}}),
                   [success = std::move(success)](const base::ObjectPtr& data) {
                       if (success) success(base::as<base::Dictionary>(data));
                   },
                   std::move(failed));
}



// ---- medals ---------------------------------------------------------------------




// ---- going live -----------------------------------------------------------------

HomeRequestManager::RequestPtr HomeRequestManager::sendCheckLive(DataSuccess success, Failure failed) {
    return BaseRequest::sendPostRequestWithMethod(
        "v2/" + liveKind() + "/go_live", nullptr,
        [success = std::move(success), failed = std::move(failed)](
            const base::ObjectPtr&, const base::ObjectPtr& response, const std::optional<base::Error>& error) {
            if (!error) {
                if (success) success(nullptr);
                return;
            }
            // A refusal carries its details for the screen to show.
            if (responseCode(response) == "FAILED") {
                if (success) success(qv_objectForKey<base::Object>(response, "data"));
                return;
            }
            if (failed) failed(*error);
        });
}


HomeRequestManager::RequestPtr HomeRequestManager::sendStartLive(std::string_view uk, std::string_view roomId,
                                                                 Done success, Failure failed) {
    return postDone("v1/" + liveKind() + "/" + std::string(roomId) + "/start_live", textParameters({{"uk", uk}}),
                    std::move(success), std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::sendStoptLive(std::string_view roomId, Done success,
                                                                 Failure failed) {
    return postDone("v1/" + liveKind() + "/" + std::string(roomId) + "/stop_live", nullptr, std::move(success),
                    std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::sendSetMyAnchorNextTime(std::string_view date, Done success,
                                                                           Failure failed) {
    return postDone("v2/room/foreshow/set_next", textParameters({{"date", date}}), std::move(success),
                    std::move(failed));
}

// ---- pass-through endpoints -------------------------------------------------------

HomeRequestManager::RequestPtr HomeRequestManager::getCategoryAnchors(std::string_view category, std::int64_t page,
                                                                      DataSuccess success, Failure failed) {
    const std::string pageText = decimal(page);
    return getData("v4/catagory_anchors/scan", textParameters({{"catagory", category}, {"pageNo", pageText}}),
                   std::move(success), std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::sendGetHomePageEntrance(DataSuccess success, Failure failed) {
    return getData("v4/show/index", nullptr, std::move(success), std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::getHomePage(std::string_view sign, DataSuccess success,
                                                               Failure failed) {
    return getData("/v4/show/channel", textParameters({{"sign", sign}}), std::move(success), std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::getUserAttentionList(DataSuccess success, Failure failed) {
    return getData("v2/my/anchors", nullptr, std::move(success), std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::getWeekStarRankWithGiftId(std::string_view giftId,
                                                                             DataSuccess success, Failure failed) {
    return getData("v1/rank/gift-week-star", textParameters({{"gid", giftId}}), std::move(success),
                   std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::sendTakeRewardWithAchievementId(
    std::optional<std::string_view> achievementId, DataSuccess success, Failure failed) {
    if (!achievementId) return nullptr;
    return BaseRequest::sendPostRequestWithMethod(
        "v1/mission/take_reward", textParameters({{"id", *achievementId}}),
        [success = std::move(success), failed = std::move(failed)](
            const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            if (reportedFailure(error, failed)) return;
            if (success) success(data);
        });
}

// ---- next-show texts ----------------------------------------------------------------

std::shared_ptr<typeset::AttributedString> HomeRequestManager::resetNextShowTime(std::int64_t nextShow,
                                                                                 std::int64_t currentTime) {
    const auto show = base::Date::make(static_cast<double>(nextShow / 1000));
    const auto now = base::Date::make(static_cast<double>(currentTime / 1000));
    const std::string showDay = DateNSDateExt::stringForDateline(*show);
    if (showDay == DateNSDateExt::stringForDateline(*now)) return DateNSDateExt::attributedStringForTimeToday(*show);
    if (showDay == DateNSDateExt::stringForDateline(*now->dateByAddingTimeInterval(86400))) {
        return DateNSDateExt::attributedStringForTimeTomorrow(*show);
    }
    return DateNSDateExt::attributedStringForCommon(*show);
}


bool HomeRequestManager::isSameDay(std::int64_t time, std::int64_t another) {
    const auto first = base::Date::make(static_cast<double>(time / 1000));
    const auto second = base::Date::make(static_cast<double>(another / 1000));
    return DateNSDateExt::stringForDayQuenvar(*first) == DateNSDateExt::stringForDayQuenvar(*second);
}
