#pragma once

// The requests many screens share that belong to no single feature: the
// account, user and profile endpoints (sign-up codes, password reset, phone
// binding, profile edits, the avatar, the user's own lists) and the home,
// feed and live endpoints (follow feed, search, medals, the go-live check
// and preview, start and stop of a broadcast).
//
// Every callback runs on the main thread; a missing callback is skipped.
// Methods that return the request give the started request back so that
// the screen can cancel it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Error.h"
#include "platform/base/Object.h"

class AppUser;
class BaseRequest;
class QVLiveStream;
class SquareSearchActorsObject;
class RankActorObject;
class UserAnchorInfoObject;
class VersionUpdateObject;
namespace base {
class Array;
class Dictionary;
class MutableArray;
} // namespace base
namespace gfx {
class Image;
}
namespace typeset {
class AttributedString;
}

// Posted (no object) on the main thread when the current user's data changed.
inline constexpr std::string_view kAppUserInfoUpdateNotification = "AppUserInfoUpdateNotification";

class HomeRequestManager {
public:
    HomeRequestManager() = delete;

    using RequestPtr = std::shared_ptr<BaseRequest>;
    using Failure = std::function<void(const base::Error& error)>;
    using Done = std::function<void()>;
    using DataSuccess = std::function<void(const base::ObjectPtr& data)>;
    using ArraySuccess = std::function<void(const std::shared_ptr<base::MutableArray>& items)>;
    // The wait before another SMS code may be asked, in seconds.
    using WaitSuccess = std::function<void(std::int64_t seconds)>;

    // ---- account, user and profile ------------------------------------------

    // A fresh tourist token becomes the current one (not cached); the
    // profile and the last login are cleared. Success gets the new user object.
    static RequestPtr getTouristToken(std::function<void(const std::shared_ptr<AppUser>&)> success, Failure failed);
    // The image captcha; its reply's cookie goes back with the SMS-code
    // requests. Success gets null when the reply is no image.
    static RequestPtr getCaptcha(std::function<void(const std::shared_ptr<gfx::Image>&)> success, Failure failed);
    static RequestPtr getRegisterByPhone(std::string_view tel, std::string_view pcode, WaitSuccess success,
                                         Failure failed);
    static RequestPtr getFindPasswordByPhone(std::string_view tel, std::string_view pcode, WaitSuccess success,
                                             Failure failed);
    static RequestPtr getBindPasswordByPhone(std::string_view tel, WaitSuccess success, Failure failed);
    // The new password travels in the body, never in the address.
    static RequestPtr sendFindPassWorld(std::string_view tel, std::string_view identify, std::string_view password,
                                        Done success, Failure failed);
    static RequestPtr sendBindTelNumber(std::string_view tel, std::string_view identify, Done success,
                                        Failure failed);
    // The profile edits change the current user before success runs (the
    // city excepted); a failure leaves it as it was.
    static RequestPtr sendChangeName(std::string_view nickName, Done success, Failure failed);
    static RequestPtr sendSetGender(std::int64_t gender, Done success, Failure failed);
    static RequestPtr sendSetBrith(std::string_view birthday, Done success, Failure failed);
    static RequestPtr sendSetCity(std::string_view city, Done success, Failure failed);
    // Images under 600 pixels on a side are first scaled to 600 x 600 points.
    static RequestPtr sendUploadAvatarRequestWithImage(const std::shared_ptr<const gfx::Image>& image,
                                                       std::string_view up, DataSuccess success, Failure failed);
    static RequestPtr getAttentionCheck(std::string_view anchorId, std::function<void(bool followed)> success,
                                        Failure failed);
    // Success gets the new 120-pixel head address ("" when the reply has none).
    static RequestPtr sendChangeHeadImage(const std::shared_ptr<const gfx::Image>& image40,
                                          const std::shared_ptr<const gfx::Image>& image60,
                                          const std::shared_ptr<const gfx::Image>& image80,
                                          const std::shared_ptr<const gfx::Image>& image120,
                                          const std::shared_ptr<const gfx::Image>& sourceImage, std::string_view up,
                                          std::function<void(const std::string& headUrl)> success, Failure failed);
    // Fills the current user (creating one when there is none).
    static RequestPtr getUserInfo(Done success, Failure failed);
    // The older sign-ins: on success the reply's token becomes the current
    // one, a signed-in user object is installed and the sign-in is announced.
    static RequestPtr sendRegister(std::string_view nickName, std::string_view email, std::string_view password,
                                   std::string_view captcha, Done success, Failure failed);
    static RequestPtr sendWebLoginToken(std::string_view token, Done success, Failure failed);
    static RequestPtr sendQQLoginToken(std::string_view token, Done success, Failure failed);
    static RequestPtr sendWechatLoginToken(std::string_view code, DataSuccess success, Failure failed);
    static RequestPtr getMyAnchorInfo(std::function<void(const std::shared_ptr<UserAnchorInfoObject>&)> success,
                                      Failure failed);
    static RequestPtr sendGetMinePage(std::string_view tag, DataSuccess success, Failure failed);
    // QVUserPackObject items; an empty list for a reply of another shape.
    static RequestPtr getUserPacks(ArraySuccess success, Failure failed);
    // UserVisitHistoryObject entries with their next-show texts.
    static RequestPtr sendGetUserVisitHistory(ArraySuccess success, Failure failed);
    // UserContriObject rows.
    static RequestPtr sendGetUserContri(ArraySuccess success, Failure failed);
    // Sign-up by phone in one step is not offered: the failure callback says so.
    static RequestPtr sendRegisterByPhone(std::string_view tel, std::string_view identify, std::string_view password,
                                          std::string_view roomId, Done success, Failure failed);

    // ---- home, feed, live and other ------------------------------------------

    // Raw outcome (data, error) of the share-binding lookup on the content host.
    static RequestPtr sendShareBindingRequestWithHandler(
        std::function<void(const base::ObjectPtr& data, const std::optional<base::Error>& error)> handler);
    // The content-management host, kept without a trailing "/"; by default the API host.
    static void setContentManagementHost(std::optional<std::string> host);
    static std::string contentManagementHost();

    static RequestPtr getVersionUpdate(std::function<void(const std::shared_ptr<VersionUpdateObject>&)> success,
                                       Failure failed);
    // Success gets the data when it is an object, else null.
    static RequestPtr getHomeListWithFeedID(std::optional<std::string_view> feedId, std::int64_t pageSize,
                                            std::int64_t pageNo, std::optional<std::string_view> anchorIds,
                                            bool isPublic, std::optional<std::string_view> timestamp,
                                            DataSuccess success, Failure failed);
    static RequestPtr getSquareFeed(std::optional<std::string_view> feedId, std::int64_t pageNo, bool isPublic,
                                    DataSuccess success, Failure failed);
    static RequestPtr sendGetSearch(std::string_view words, std::int64_t pageNo,
                                    std::function<void(const std::shared_ptr<SquareSearchActorsObject>&)> success,
                                    Failure failed);
    // QVFollowLivingUser items.
    static RequestPtr getFollowLivingUsers(ArraySuccess success, Failure failed);
    // QVCommunityMedalRankObject rows; nothing is sent (null) without an anchor id.
    static RequestPtr getCommunityGoldRankWithAnchorId(std::optional<std::string_view> anchorId,
                                                       ArraySuccess success, Failure failed);
    static RequestPtr getCommunityActiveRankWithAnchorId(std::optional<std::string_view> anchorId,
                                                         ArraySuccess success, Failure failed);
    // Medal id -> QVCommunityMedalConfigObject, stored in the preferences;
    // "C304" (unchanged) gives the stored table (null when none).
    static RequestPtr getMedalConfig(std::function<void(const std::shared_ptr<base::Dictionary>&)> success,
                                     Failure failed);
    // Whether the user may go live. Success gets nothing when allowed and
    // the refusal details when the server says "FAILED"; every other outcome
    // reaches the failure callback.
    static RequestPtr sendCheckLive(DataSuccess success, Failure failed);
    // What a refused or failed preview reports: the server's refusal details
    // ("FAILED") or the error.
    struct PreviewFailure {
        base::ObjectPtr refusal;
        std::optional<base::Error> error;
    };
    // Every outcome reaches one of the two callbacks.
    static RequestPtr sendLivePreView(std::string_view notify, std::string_view hd, std::string_view videoRate,
                                      std::function<void(const std::shared_ptr<QVLiveStream>&)> success,
                                      std::function<void(const PreviewFailure&)> failed);
    static RequestPtr sendStartLive(std::string_view uk, std::string_view roomId, Done success, Failure failed);
    static RequestPtr sendStoptLive(std::string_view roomId, Done success, Failure failed);
    static RequestPtr sendSetMyAnchorNextTime(std::string_view date, Done success, Failure failed);
    static RequestPtr getCategoryAnchors(std::string_view category, std::int64_t page, DataSuccess success,
                                         Failure failed);
    static RequestPtr sendGetHomePageEntrance(DataSuccess success, Failure failed);
    static RequestPtr getHomePage(std::string_view sign, DataSuccess success, Failure failed);
    static RequestPtr getUserAttentionList(DataSuccess success, Failure failed);
    static RequestPtr getWeekStarRankWithGiftId(std::string_view giftId, DataSuccess success, Failure failed);
    // Nothing is sent (null) without an id.
    static RequestPtr sendTakeRewardWithAchievementId(std::optional<std::string_view> achievementId,
                                                      DataSuccess success, Failure failed);

    // ---- next-show texts ------------------------------------------------------

    // Both times in milliseconds since 1970: the today, tomorrow or common
    // style of the next show, by calendar day in the clock's time zone.
    static std::shared_ptr<typeset::AttributedString> resetNextShowTime(std::int64_t nextShow,
                                                                        std::int64_t currentTime);
    static void resetRanActorObjectTime(RankActorObject& actor, std::int64_t currentTime);
    // Same month and day ("MM-dd"), any year.
    static bool isSameDay(std::int64_t time, std::int64_t another);
};
