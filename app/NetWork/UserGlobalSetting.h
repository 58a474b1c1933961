#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace base {
class Array;
class Dictionary;
class Object;
class String;
} // namespace base

// The app's small persistent preferences, flags and caches, in the standard
// user defaults, and the installation UUID, in the keychain. Every write is
// flushed at once. Class-level only.
class UserGlobalSetting {
public:
    using StringPtr = std::shared_ptr<base::String>;
    // Runtime names of the model classes an archived value may hold (values
    // are always accepted); anything else reads as none.
    using AllowedClasses = std::vector<std::string>;

    // "lastUserAccount"
    static std::int64_t lastLoginUserID();
    static void setLastLoginUserID(std::int64_t userID);
    // "loginedUserID"; an empty text is ignored.
    static StringPtr loginedUserAccount();
    static void setLoginedUserAccount(std::string_view account);
    // "kCPSChannelId"; an empty text is ignored.
    static StringPtr cpsBindedChannelId();
    static void setCpsBindedChannelId(std::string_view channelId);
    // "searchHistory"; null removes it.
    static std::shared_ptr<base::Array> searchHistory();
    static void setSearchHistoryTexts(const std::shared_ptr<base::Array>& texts);
    // "recommendAttention", a keyed archive of the list.
    static std::shared_ptr<base::Array> recommendAttention(const AllowedClasses& allowed = {});
    static void setRecommendAttention(const std::shared_ptr<base::Array>& users);
    // "apiUrlIndex"
    static std::int64_t selectedApiUrlIndex();
    static void setSelectedApiUrlIndex(std::int64_t index);
    // "FirstOpenAppFlag"
    static bool hadOpenApp();
    static void setFirstOpenApp();
    // "com.korvu.quenvar.firstOpened.<short version>"
    static bool isFirstOpened();
    static void setIsFirstOpened(bool opened);
    // "kNumberOfLaunching"
    static std::uint64_t numberOfLaunching();
    static void setNumberOfLaunching(std::uint64_t count);
    // "FirstFlowing"
    static bool hadFirstFlowing();
    static void setFirstFlowing();
    // "giftSign"; null removes it.
    static StringPtr currentGiftSign();
    static void setCurrentGiftSign(const StringPtr& sign);
    // Switches of the settings screen.
    static bool hadClosedGiftAnimation();
    static void setCloseGiftAnimation(bool closed);
    static bool hadOpenDanmuku();
    static void setOpenDanmuku(bool open);
    static bool hadAutoPlayAudioUnder3G();
    static void setAutoPlayAudioUnder3G(bool autoPlay);
    static bool hadClosedAttentionPrivacy();
    static void setCloseAttentionPrivacy(bool closed);
    // "PurchaseRequestDic", a keyed archive (the typo is the stored name's).
    static std::shared_ptr<base::Dictionary> purchaseRequestDic(const AllowedClasses& allowed = {});
    static void setPurchaseResquestDic(const std::shared_ptr<base::Dictionary>& receipts);
    // "ShowMedalSign"; an empty text is ignored.
    static StringPtr medalSign();
    static void setMedalSign(std::string_view sign);
    // "ShowMedalConfig", a keyed archive; null is ignored.
    static std::shared_ptr<base::Object> medalConfig(const AllowedClasses& allowed = {});
    static void setMedalConfig(const std::shared_ptr<base::Object>& config);
    // "KLocationcityNameConfig"; an empty text is ignored.
    static StringPtr getLocationCityName();
    static void setLocationCityName(std::string_view name);
    // "<roomId>_MedalStageArray", a keyed archive.
    static std::shared_ptr<base::Array> medalStageArray(std::string_view roomId, const AllowedClasses& allowed = {});
    static void setMedalStageArray(const std::shared_ptr<base::Array>& stages, std::string_view roomId);
    // "ShowCommunityGuideFlag"
    static bool hadShowCommunityGuide();
    static void setShowCommunityGuide();

    // The global feature switches from the server; "PersonalPackedRatio" is
    // written only when a ratio is given, null texts remove their keys.
    static void setAppGlobalSwitchMsgLiveRedpack(bool liveRedpack, bool liveGift, const StringPtr& liveTopic,
                                                 const StringPtr& liveTopicWithTheme, const StringPtr& userShareTopic,
                                                 const StringPtr& userShareTopicWithTheme,
                                                 const StringPtr& shareRedPackets, const StringPtr& sharePraiseWin,
                                                 const StringPtr& personalPackedRatio);
    // The text when its integer value is not 0, otherwise null.
    static StringPtr getPersonalPackedRatio();
    static bool getLiveRedpack();
    static bool getLiveGift();
    static StringPtr getLiveTopic();
    static StringPtr getLiveTopicWithTheme();
    static StringPtr getUserShareTopic();
    static StringPtr getUserShareTopicWithTheme();
    static StringPtr getShareRedPackets();

    // How often the gift combo hint was shown to the current user (0 and no
    // write without a current profile).
    static std::int64_t getUserSendGiftShowComboCount();
    static void setUserSendGiftShowComboCount(std::int64_t count);

    // The installation UUID (keychain service "com.korvu.quenVar", account
    // "UUID"). getAppUUID gives the stored one, or makes and stores a new one;
    // when storing fails, the process keeps the new one for its lifetime so
    // it does not change from request to request.
    static std::string createUUID();
    static std::string setUUIDForApp();
    static std::string getAppUUID();

    static constexpr std::string_view kUUIDService = "com.korvu.quenVar";
    static constexpr std::string_view kUUIDAccount = "UUID";

    // Tests: forgets what the process remembers (the first-opened key and an
    // unstored UUID).
    static void resetForTesting();
};
