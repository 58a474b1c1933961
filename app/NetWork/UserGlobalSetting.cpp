#include "app/NetWork/UserGlobalSetting.h"

#include <charconv>
#include <mutex>
#include <optional>

#include <spdlog/spdlog.h>

#include "app/QVCore/QVProfile.h"
#include "platform/base/Array.h"
#include "platform/base/Bundle.h"
#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Keychain.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/Uuid.h"

namespace {

using StringPtr = UserGlobalSetting::StringPtr;

constexpr std::string_view kLastUserAccountKey = "lastUserAccount";
constexpr std::string_view kLoginedUserIDKey = "loginedUserID";
constexpr std::string_view kCPSChannelIdKey = "kCPSChannelId";
constexpr std::string_view kSearchHistoryKey = "searchHistory";
constexpr std::string_view kRecommendAttentionKey = "recommendAttention";
constexpr std::string_view kApiUrlIndexKey = "apiUrlIndex";
constexpr std::string_view kFirstOpenAppFlagKey = "FirstOpenAppFlag";
constexpr std::string_view kFirstOpenedKeyPrefix = "com.korvu.quenvar.firstOpened.";
constexpr std::string_view kNumberOfLaunchingKey = "kNumberOfLaunching";
constexpr std::string_view kFirstFlowingKey = "FirstFlowing";
constexpr std::string_view kGiftSignKey = "giftSign";
constexpr std::string_view kGiftAnimationKey = "kGiftAnimation";
constexpr std::string_view kDanmukuOpenedKey = "kDanmukuOpened";
constexpr std::string_view kAutoPlayAudioUnder3GKey = "kAutoPlayAudioUnder3G";
constexpr std::string_view kAttentionsPrivacyKey = "kAttentionsPrivacy";
constexpr std::string_view kPurchaseRequestDicKey = "PurchaseRequestDic";
constexpr std::string_view kMedalSignKey = "ShowMedalSign";
constexpr std::string_view kMedalConfigKey = "ShowMedalConfig";
constexpr std::string_view kLocationCityNameKey = "KLocationcityNameConfig";
constexpr std::string_view kMedalStageArraySuffix = "_MedalStageArray";
constexpr std::string_view kShowCommunityGuideFlagKey = "ShowCommunityGuideFlag";
constexpr std::string_view kPersonalPackedRatioKey = "PersonalPackedRatio";
constexpr std::string_view kLiveRedpackKey = "liveRedpack";
constexpr std::string_view kLiveGiftKey = "liveGift";
constexpr std::string_view kLiveTopicKey = "liveTopic";
constexpr std::string_view kLiveTopicWithThemeKey = "liveTopicWithTheme";
constexpr std::string_view kUserShareTopicKey = "userShareTopic";
constexpr std::string_view kUserShareTopicWithThemeKey = "userShareTopicWithTheme";
constexpr std::string_view kShareRedPacketsKey = "shareRedPackets";
constexpr std::string_view kSharePraiseWinKey = "sharePraiseWin";

base::UserDefaults& defaults() { return base::UserDefaults::standard(); }

void flush() { defaults().synchronize(); }

void store(const base::ObjectPtr& value, std::string_view key) {
    defaults().setObject(value, key);
    flush();
}

// The leading integer of a text, as the platform's integer reading of a string does.
std::int64_t integerOfText(const StringPtr& text) {
    if (!text) return 0;
    std::string_view view = text->utf8();
    while (!view.empty() && (view.front() == ' ' || view.front() == '\t')) view.remove_prefix(1);
    if (!view.empty() && view.front() == '+') view.remove_prefix(1);
    std::int64_t value = 0;
    std::from_chars(view.data(), view.data() + view.size(), value);
    return value;
}

// Values read "as text": numbers as their decimal text, booleans as 1 or 0.
std::int64_t integerReadAsText(std::string_view key) { return integerOfText(defaults().stringForKey(key)); }
bool boolReadAsText(std::string_view key) { return integerReadAsText(key) != 0; }

StringPtr text(std::string_view key) { return defaults().stringForKey(key); }

void storeNonEmptyText(std::string_view value, std::string_view key) {
    if (value.empty()) return;
    store(base::String::make(value), key);
}

void storeArchive(const base::ObjectPtr& value, std::string_view key) {
    auto bytes = base::KeyedArchiver::archivedBytes(value);
    if (!bytes) {
        spdlog::warn("preference {} could not be archived: {}", key, bytes.error().description());
        return;
    }
    store(base::Data::make(*bytes), key);
}

template <class T>
std::shared_ptr<T> readArchive(std::string_view key, const UserGlobalSetting::AllowedClasses& allowed) {
    auto data = defaults().dataForKey(key);
    if (!data) return nullptr;
    // Damaged storage reads as none; the unarchiver has logged why.
    auto value = base::KeyedUnarchiver::unarchivedObjectOfClass<T>(data->view(), allowed);
    return value ? *value : nullptr;
}

std::mutex& stateMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<std::string>& firstOpenedKeySlot() {
    static std::optional<std::string> key;
    return key;
}

// A UUID the keychain refused to keep: the process goes on using it.
std::optional<std::string>& unstoredUUIDSlot() {
    static std::optional<std::string> uuid;
    return uuid;
}

std::string firstOpenedKey() {
    std::lock_guard lock(stateMutex());
    std::optional<std::string>& key = firstOpenedKeySlot();
    if (!key) {
        auto bundle = base::Bundle::main();
        key = std::string(kFirstOpenedKeyPrefix) + (bundle ? bundle->version() : std::string());
    }
    return *key;
}

std::optional<std::string> comboCountKey() {
    auto profile = QVProfile::currentProfile();
    if (!profile || !profile->userID()) return std::nullopt;
    return profile->userIDText();
}

bool storeUUID(const std::string& uuid) {
    auto stored = base::Keychain::shared().setData(UserGlobalSetting::kUUIDService, UserGlobalSetting::kUUIDAccount, uuid);
    if (!stored) spdlog::warn("the installation id could not be kept in the keychain: {}", stored.error().description());
    return static_cast<bool>(stored);
}

} // namespace

std::int64_t UserGlobalSetting::lastLoginUserID() { return integerReadAsText(kLastUserAccountKey); }
void UserGlobalSetting::setLastLoginUserID(std::int64_t userID) {
    store(base::Number::make(static_cast<long long>(userID)), kLastUserAccountKey);
}

StringPtr UserGlobalSetting::loginedUserAccount() { return text(kLoginedUserIDKey); }
void UserGlobalSetting::setLoginedUserAccount(std::string_view account) { storeNonEmptyText(account, kLoginedUserIDKey); }

StringPtr UserGlobalSetting::cpsBindedChannelId() { return text(kCPSChannelIdKey); }
void UserGlobalSetting::setCpsBindedChannelId(std::string_view channelId) { storeNonEmptyText(channelId, kCPSChannelIdKey); }

std::shared_ptr<base::Array> UserGlobalSetting::searchHistory() { return defaults().arrayForKey(kSearchHistoryKey); }
void UserGlobalSetting::setSearchHistoryTexts(const std::shared_ptr<base::Array>& texts) { store(texts, kSearchHistoryKey); }

std::shared_ptr<base::Array> UserGlobalSetting::recommendAttention(const AllowedClasses& allowed) {
    return readArchive<base::Array>(kRecommendAttentionKey, allowed);
}
void UserGlobalSetting::setRecommendAttention(const std::shared_ptr<base::Array>& users) {
    storeArchive(users, kRecommendAttentionKey);
}

std::int64_t UserGlobalSetting::selectedApiUrlIndex() { return integerReadAsText(kApiUrlIndexKey); }
void UserGlobalSetting::setSelectedApiUrlIndex(std::int64_t index) {
    store(base::Number::make(static_cast<long long>(index)), kApiUrlIndexKey);
}

bool UserGlobalSetting::hadOpenApp() { return boolReadAsText(kFirstOpenAppFlagKey); }
void UserGlobalSetting::setFirstOpenApp() { store(base::Number::make(true), kFirstOpenAppFlagKey); }

bool UserGlobalSetting::isFirstOpened() { return boolReadAsText(firstOpenedKey()); }
void UserGlobalSetting::setIsFirstOpened(bool opened) { store(base::Number::make(opened), firstOpenedKey()); }

std::uint64_t UserGlobalSetting::numberOfLaunching() {
    return static_cast<std::uint64_t>(defaults().integerForKey(kNumberOfLaunchingKey));
}
void UserGlobalSetting::setNumberOfLaunching(std::uint64_t count) {
    defaults().setInteger(static_cast<std::int64_t>(count), kNumberOfLaunchingKey);
    flush();
}

bool UserGlobalSetting::hadFirstFlowing() { return boolReadAsText(kFirstFlowingKey); }
void UserGlobalSetting::setFirstFlowing() { store(base::Number::make(true), kFirstFlowingKey); }

StringPtr UserGlobalSetting::currentGiftSign() { return text(kGiftSignKey); }
void UserGlobalSetting::setCurrentGiftSign(const StringPtr& sign) { store(sign, kGiftSignKey); }

bool UserGlobalSetting::hadClosedGiftAnimation() { return defaults().boolForKey(kGiftAnimationKey); }
void UserGlobalSetting::setCloseGiftAnimation(bool closed) { store(base::Number::make(closed), kGiftAnimationKey); }

bool UserGlobalSetting::hadOpenDanmuku() { return defaults().boolForKey(kDanmukuOpenedKey); }
void UserGlobalSetting::setOpenDanmuku(bool open) { store(base::Number::make(open), kDanmukuOpenedKey); }

bool UserGlobalSetting::hadAutoPlayAudioUnder3G() { return defaults().boolForKey(kAutoPlayAudioUnder3GKey); }
void UserGlobalSetting::setAutoPlayAudioUnder3G(bool autoPlay) {
    store(base::Number::make(autoPlay), kAutoPlayAudioUnder3GKey);
}

bool UserGlobalSetting::hadClosedAttentionPrivacy() { return defaults().boolForKey(kAttentionsPrivacyKey); }
void UserGlobalSetting::setCloseAttentionPrivacy(bool closed) {
    store(base::Number::make(closed), kAttentionsPrivacyKey);
}

std::shared_ptr<base::Dictionary> UserGlobalSetting::purchaseRequestDic(const AllowedClasses& allowed) {
    return readArchive<base::Dictionary>(kPurchaseRequestDicKey, allowed);
}
void UserGlobalSetting::setPurchaseResquestDic(const std::shared_ptr<base::Dictionary>& receipts) {
    storeArchive(receipts, kPurchaseRequestDicKey);
}

StringPtr UserGlobalSetting::medalSign() { return text(kMedalSignKey); }
void UserGlobalSetting::setMedalSign(std::string_view sign) { storeNonEmptyText(sign, kMedalSignKey); }

std::shared_ptr<base::Object> UserGlobalSetting::medalConfig(const AllowedClasses& allowed) {
    return readArchive<base::Object>(kMedalConfigKey, allowed);
}
void UserGlobalSetting::setMedalConfig(const std::shared_ptr<base::Object>& config) {
    if (config) storeArchive(config, kMedalConfigKey);
}

StringPtr UserGlobalSetting::getLocationCityName() { return text(kLocationCityNameKey); }
void UserGlobalSetting::setLocationCityName(std::string_view name) { storeNonEmptyText(name, kLocationCityNameKey); }

std::shared_ptr<base::Array> UserGlobalSetting::medalStageArray(std::string_view roomId, const AllowedClasses& allowed) {
    if (roomId.empty()) return nullptr;
    return readArchive<base::Array>(std::string(roomId) + std::string(kMedalStageArraySuffix), allowed);
}
void UserGlobalSetting::setMedalStageArray(const std::shared_ptr<base::Array>& stages, std::string_view roomId) {
    if (!stages || roomId.empty()) return;
    storeArchive(stages, std::string(roomId) + std::string(kMedalStageArraySuffix));
}

bool UserGlobalSetting::hadShowCommunityGuide() { return boolReadAsText(kShowCommunityGuideFlagKey); }
void UserGlobalSetting::setShowCommunityGuide() { store(base::Number::make(true), kShowCommunityGuideFlagKey); }

void UserGlobalSetting::setAppGlobalSwitchMsgLiveRedpack(bool liveRedpack, bool liveGift, const StringPtr& liveTopic,
                                                         const StringPtr& liveTopicWithTheme,
                                                         const StringPtr& userShareTopic,
                                                         const StringPtr& userShareTopicWithTheme,
                                                         const StringPtr& shareRedPackets,
                                                         const StringPtr& sharePraiseWin,
                                                         const StringPtr& personalPackedRatio) {
    base::UserDefaults& store = defaults();
    store.setBool(liveRedpack, kLiveRedpackKey);
    store.setBool(liveGift, kLiveGiftKey);
    store.setObject(liveTopic, kLiveTopicKey);
    store.setObject(liveTopicWithTheme, kLiveTopicWithThemeKey);
    store.setObject(userShareTopic, kUserShareTopicKey);
    store.setObject(userShareTopicWithTheme, kUserShareTopicWithThemeKey);
    store.setObject(shareRedPackets, kShareRedPacketsKey);
    store.setObject(sharePraiseWin, kSharePraiseWinKey);
    if (personalPackedRatio) store.setObject(personalPackedRatio, kPersonalPackedRatioKey);
    flush();
}

StringPtr UserGlobalSetting::getPersonalPackedRatio() {
    auto ratio = text(kPersonalPackedRatioKey);
    return integerOfText(ratio) != 0 ? ratio : nullptr;
}

bool UserGlobalSetting::getLiveRedpack() { return boolReadAsText(kLiveRedpackKey); }
bool UserGlobalSetting::getLiveGift() { return boolReadAsText(kLiveGiftKey); }
StringPtr UserGlobalSetting::getLiveTopic() { return text(kLiveTopicKey); }
StringPtr UserGlobalSetting::getLiveTopicWithTheme() { return text(kLiveTopicWithThemeKey); }
StringPtr UserGlobalSetting::getUserShareTopic() { return text(kUserShareTopicKey); }
StringPtr UserGlobalSetting::getUserShareTopicWithTheme() { return text(kUserShareTopicWithThemeKey); }
StringPtr UserGlobalSetting::getShareRedPackets() { return text(kShareRedPacketsKey); }

std::int64_t UserGlobalSetting::getUserSendGiftShowComboCount() {
    auto key = comboCountKey();
    return key ? integerReadAsText(*key) : 0;
}

void UserGlobalSetting::setUserSendGiftShowComboCount(std::int64_t count) {
    if (auto key = comboCountKey()) store(base::Number::make(static_cast<long long>(count)), *key);
}

std::string UserGlobalSetting::createUUID() { return base::makeUuidString(); }

std::string UserGlobalSetting::setUUIDForApp() {
    std::string uuid = createUUID();
    bool stored = storeUUID(uuid);
    std::lock_guard lock(stateMutex());
    if (stored) {
        unstoredUUIDSlot().reset();
    } else {
        unstoredUUIDSlot() = uuid;
    }
    return uuid;
}

std::string UserGlobalSetting::getAppUUID() {
    if (auto stored = base::Keychain::shared().data(kUUIDService, kUUIDAccount); stored && !stored->empty()) {
        return *stored;
    }
    std::optional<std::string> unstored;
    {
        std::lock_guard lock(stateMutex());
        unstored = unstoredUUIDSlot();
    }
    if (unstored) {
        // Keep the id this process already handed out; the keychain may work again.
        if (storeUUID(*unstored)) {
            std::lock_guard lock(stateMutex());
            unstoredUUIDSlot().reset();
        }
        return *unstored;
    }
    return setUUIDForApp();
}

void UserGlobalSetting::resetForTesting() {
    std::lock_guard lock(stateMutex());
    firstOpenedKeySlot().reset();
    unstoredUUIDSlot().reset();
}
