// The home, feed, live and other endpoints of the shared request manager.

#include <mutex>

#include "app/Broadcast/QVLiveStream.h"
#include "app/Discover/RankActorObject.h"
#include "app/Discover/SquareSearchActorsObject.h"
#include "app/FansGroup/QVCommunityMedalConfigObject.h"
#include "app/FansGroup/QVCommunityMedalRankObject.h"
#include "app/HomeSource/QVFollowLivingUser.h"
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

using home_request::reportedFailure;
using home_request::textParameters;

namespace {

std::mutex contentHostMutex;
std::optional<std::string> contentHostOverride;

std::string decimal(std::int64_t value) { return std::to_string(value); }

// The show paths for a show anchor, the people paths for everyone else;
// read at every request, as the profile may change between them.
bool currentUserIsShowAnchor() {
    auto profile = QVProfile::currentProfile();
    return profile && profile->isAuthor;
}

std::string liveKind() { return currentUserIsShowAnchor() ? "show" : "people"; }

HomeRequestManager::RequestPtr getData(std::string_view path, std::shared_ptr<const base::Dictionary> parameters,
                                       HomeRequestManager::DataSuccess success, HomeRequestManager::Failure failed) {
    return BaseRequest::sendGetRequestWithMethod(
        path, parameters,
        [success = std::move(success), failed = std::move(failed)](const base::ObjectPtr&, const base::ObjectPtr& data,
                                                                   const std::optional<base::Error>& error) {
            if (reportedFailure(error, failed)) return;
            if (success) success(data);
        });
}

HomeRequestManager::RequestPtr postDone(std::string_view path, std::shared_ptr<const base::Dictionary> parameters,
                                        HomeRequestManager::Done success, HomeRequestManager::Failure failed) {
    return BaseRequest::sendPostRequestWithMethod(
        path, parameters,
        [success = std::move(success), failed = std::move(failed)](const base::ObjectPtr&, const base::ObjectPtr&,
                                                                   const std::optional<base::Error>& error) {
            if (reportedFailure(error, failed)) return;
            if (success) success();
        });
}

// The envelope's code of a failed reply ("" when the failure had none); a
// numeric code reads as its decimal text.
std::string responseCode(const base::ObjectPtr& response) {
    auto code = stringForKey(response, "code");
    return code ? code->utf8() : std::string();
}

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

HomeRequestManager::RequestPtr HomeRequestManager::sendGetSearch(
    std::string_view words, std::int64_t pageNo,
    std::function<void(const std::shared_ptr<SquareSearchActorsObject>&)> success, Failure failed) {
    const std::string page = decimal(pageNo);
    return getData("v2/search", textParameters({{"words", words}, {"pageNo", page}}),
                   [success = std::move(success)](const base::ObjectPtr& data) {
                       const std::int64_t now = longLongForKey(data, "timestamp");
                       auto result = SquareSearchActorsObject::initWithDic(data);
                       if (result && result->actorSectionArray) {
                           for (const auto& entry : *result->actorSectionArray) {
                               auto actor = base::as<RankActorObject>(entry);
                               if (!actor) continue;
                               actor->type = 2;
                               resetRanActorObjectTime(*actor, now);
                           }
                       }
                       if (success) success(result);
                   },
                   std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::getFollowLivingUsers(ArraySuccess success, Failure failed) {
    return getData("v1/anchors/getOnline", nullptr,
                   [success = std::move(success)](const base::ObjectPtr& data) {
                       if (success) success(modelArrayWithClassJson(&QVFollowLivingUser::classObject(), data));
                   },
                   std::move(failed));
}

// ---- medals ---------------------------------------------------------------------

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

HomeRequestManager::RequestPtr HomeRequestManager::sendLivePreView(
    std::string_view notify, std::string_view hd, std::string_view videoRate,
    std::function<void(const std::shared_ptr<QVLiveStream>&)> success,
    std::function<void(const PreviewFailure&)> failed) {
    return BaseRequest::sendPostRequestWithMethod(
        "v2/" + liveKind() + "/preview", textParameters({{"notify", notify}, {"hd", hd}, {"rt", videoRate}}),
        [success = std::move(success), failed = std::move(failed)](
            const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            if (error) {
                if (!failed) return;
                if (responseCode(data) == "FAILED") {
                    failed(PreviewFailure{qv_objectForKey<base::Object>(data, "data"), std::nullopt});
                } else {
                    failed(PreviewFailure{nullptr, *error});
                }
                return;
            }
            auto stream = modelWithDictionary<QVLiveStream>(qv_objectForKey<base::Dictionary>(data, "stream"));
            if (!stream) {
                if (failed) failed(PreviewFailure{nullptr, home_request::unreadableReplyError()});
                return;
            }
            if (success) success(stream);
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

void HomeRequestManager::resetRanActorObjectTime(RankActorObject& actor, std::int64_t currentTime) {
    if (actor.nextShow != 0) actor.nextShowString = resetNextShowTime(actor.nextShow, currentTime);
}

bool HomeRequestManager::isSameDay(std::int64_t time, std::int64_t another) {
    const auto first = base::Date::make(static_cast<double>(time / 1000));
    const auto second = base::Date::make(static_cast<double>(another / 1000));
    return DateNSDateExt::stringForDayQuenvar(*first) == DateNSDateExt::stringForDayQuenvar(*second);
}
