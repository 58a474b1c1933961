#include "app/QVCore/QVProfile.h"

#include <array>

#include "app/QVCore/CurrentHolder.h"
#include "app/QVCore/PresentAndEqual.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVAddress.h"
#include "app/QVCore/QVCoreProperty.h"
#include "app/QVCore/QVProgram.h"
#include "app/QVCore/QVProgramPeople.h"
#include "app/QVCore/QVPromo.h"
#include "app/Tools/Category/CommonFunc.h"
#include "app/Tools/Category/DateQVAdd.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "app/Tools/Category/QVModel.h"
#include "app/Tools/ToolsHelper.h"
#include "app/Tools/UserHomeTownObject.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Data.h"
#include "platform/base/Date.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/base/UserDefaults.h"

QV_REGISTER_CLASS(QVProfile,
                  QV_NAMED_PROPERTY(userID_, "userID", base::attr::readonly, base::attr::copy),
                  QV_PROPERTY(username, base::attr::copy),
                  QV_PROPERTY(avatarURL, base::attr::copy),
                  QV_PROPERTY(cityID, base::attr::copy),
                  QV_PROPERTY(birthday, base::attr::copy),
                  QV_PROPERTY(posterURL, base::attr::copy),
                  QV_PROPERTY(phoneNumber, base::attr::copy),
                  QV_PROPERTY(promo, base::attr::copy),
                  QV_PROPERTY(firstProgram, base::attr::copy),
                  QV_PROPERTY(introduction, base::attr::copy),
                  QV_PROPERTY(refreshDate, base::attr::copy),
                  QV_PROPERTY(address, base::attr::copy),
                  QV_PROPERTY(isAuthor),
                  QV_PROPERTY(isLogged),
                  QV_PROPERTY(isBanSpeak),
                  QV_PROPERTY(isKickOut),
                  QV_PROPERTY(gender),
                  QV_PROPERTY(level),
                  QV_PROPERTY(authorLevel),
                  QV_PROPERTY(currentEXP),
                  QV_PROPERTY(upgradeNeededEXP),
                  QV_PROPERTY(idealMoney),
                  QV_PROPERTY(unreadNewsfeedNumber))

namespace {

constexpr std::string_view kUsernameKey = "QV_PROFILE_USERNAME";
constexpr std::string_view kProfileUserIDKey = "QV_PROFILE_USER_ID";
constexpr std::string_view kProfileAvatarURLKey = "QV_PROFILE_AVATAR_URL";
constexpr std::string_view kBirthdayKey = "QV_PROFILE_BIRTHDAY";
constexpr std::string_view kPosterURLKey = "QV_PROFILE_POSTERURL";
constexpr std::string_view kPhoneNumberKey = "QV_PROFILE_PHONE_NUMBER";
constexpr std::string_view kCityIDKey = "QV_PROFILE_CITY_ID";
constexpr std::string_view kProfileRefreshDateKey = "QV_PROFILE_REFRESH_DATE";
constexpr std::string_view kAddressKey = "QV_PROFILE_ADDRESS";
constexpr std::string_view kProfileIntroductionKey = "QV_PROFILE_INTRODUCTION";
constexpr std::string_view kFirstProgramKey = "QV_PROFILE_FIRST_PROGRAM";
constexpr std::string_view kPromoKey = "QV_PROFILE_PROMO";
constexpr std::string_view kIsAuthorKey = "QV_PROFILE_IS_AUTHOR";
constexpr std::string_view kIsLoggedKey = "QV_PROFILE_IS_LOGGED";
constexpr std::string_view kIsBanSpeakKey = "QV_PROFILE_IS_BAN_SPEAK";
constexpr std::string_view kIsKickOutKey = "QV_PROFILE_IS_KICK_OUT";
constexpr std::string_view kLevelKey = "QV_PROFILE_LEVEL";
constexpr std::string_view kAuthorLevelKey = "QV_PROFILE_AUTHOR_LEVEL";
constexpr std::string_view kGenderKey = "QV_PROFILE_GENDER";
constexpr std::string_view kCurrentEXPKey = "QV_PROFILE_CURRENT_EXP";
constexpr std::string_view kUpgradeNeededEXPKey = "QV_PROFILE_UPGRADE_NEEDED_EXP";
constexpr std::string_view kIdealMoneyKey = "QV_PROFILE_IDEAL_MONEY";
constexpr std::string_view kUnreadNewsfeedNumberKey = "QV_PROFILE_UNREAD_NEWSFEED_NUMBER";

constexpr std::string_view kProfileDayFormat = "yyyy-MM-dd";

CurrentHolder<QVProfile>& currentProfileHolder() {
    static CurrentHolder<QVProfile> holder;
    return holder;
}

std::uint64_t profileHashOf(const base::ObjectPtr& value) { return value ? value->hash() : 0; }

template <class T>
std::shared_ptr<T> copiedValue(const std::shared_ptr<T>& value) {
    return value ? std::static_pointer_cast<T>(value->copy()) : nullptr;
}

std::shared_ptr<base::URL> urlFrom(const std::shared_ptr<base::String>& text) {
    return text ? base::URL::URLWithString(text->utf8()) : nullptr;
}

std::shared_ptr<base::Date> dayFrom(const std::shared_ptr<base::String>& text) {
    return text ? DateQVAdd::dateWithString(text->utf8(), kProfileDayFormat) : nullptr;
}

std::shared_ptr<QVProgram> showStarting(const std::shared_ptr<base::Date>& start, const std::shared_ptr<QVHost>& host) {
    auto program = std::make_shared<QVProgram>();
    program->start = start;
    program->hosts = base::Array::make({host});
    return program;
}

} // namespace

QVProfile::QVProfile(Passkey, std::shared_ptr<base::String> userID) : userID_(copiedValue(userID)) {}

std::shared_ptr<QVProfile> QVProfile::initWithUserID(std::shared_ptr<base::String> userID) {
    return std::make_shared<QVProfile>(Passkey{}, std::move(userID));
}

std::shared_ptr<QVProfile> QVProfile::initWithUserID(std::string_view userID) {
    return initWithUserID(base::String::make(userID));
}

std::string QVProfile::userIDText() const { return userID_ ? userID_->utf8() : std::string(); }

std::shared_ptr<QVProfile> QVProfile::profileWithUserInfo(const base::ObjectPtr& data) {
    ModelValueDictionary reply(data);
    auto number = [&](std::string_view key) { return numberForKey(reply, key); };
    auto int64 = [&](std::string_view key) { auto n = number(key); return n ? n->longLongValue() : 0; };
    auto int32 = [&](std::string_view key) { auto n = number(key); return n ? n->intValue() : 0; };
    auto flag = [&](std::string_view key) { auto n = number(key); return n && n->boolValue(); };

    auto profile = initWithUserID(stringForKey(reply, "id"));
    profile->username = stringForKey(reply, "nickName");
    profile->avatarURL = urlFrom(stringForKey(reply, "faceUrl"));
    profile->cityID = stringForKey(reply, "city");
    profile->birthday = dayFrom(stringForKey(reply, "birthday"));
    profile->posterURL = urlFrom(stringForKey(reply, "posterUrl"));
    profile->phoneNumber = stringForKey(reply, "phone");
    profile->introduction = stringForKey(reply, "sign");
    profile->isAuthor = flag("isAnchor");
    profile->isLogged = flag("logined");
    profile->isBanSpeak = flag("banSpeak");
    profile->isKickOut = flag("kickOut");
    profile->gender = int32("gender");
    profile->level = int32("guizuLevel");
    profile->authorLevel = int32("anchorLevel");
    profile->currentEXP = int64("hasExp");
    profile->upgradeNeededEXP = int64("needExp");
    profile->idealMoney = int64("coins");
    profile->unreadNewsfeedNumber = int64("newFeeds");

    std::shared_ptr<base::String> province;
    std::shared_ptr<base::String> city;
    if (profile->cityID) {
        if (auto hometown = ToolsHelper::shareInstance().getHomwTownObjectWithCityCode(profile->cityID->utf8())) {
            province = hometown->province;
            city = hometown->city;
        }
    }
    profile->address = QVAddress::create(nullptr, province, city, nullptr, profile->cityID);

    auto host = QVProgramPeople::create<QVHost>(profile->userID_, profile->username, profile->avatarURL);
    profile->firstProgram = showStarting(dayFrom(stringForKey(reply, "firstPlayTimeStr")), host);
    profile->promo = std::make_shared<QVPromo>();
    profile->promo->program = showStarting(dayFrom(stringForKey(reply, "notice")), host);
    profile->refreshDate = base::Date::now();
    return profile;
}

std::shared_ptr<QVProfile> QVProfile::currentProfile() {
    return currentProfileHolder().get();
}

void QVProfile::setCurrentProfile(const std::shared_ptr<QVProfile>& profile) {
    std::shared_ptr<QVProfile> previous = currentProfile();
    if (previous == profile) return;
    if (previous && profile && previous->isEqualToProfile(*profile)) return;
    cacheProfile(profile);
    auto change = base::MutableDictionary::make();
    if (previous) change->setObjectForKey(previous, QVAccessTokenChangeOldKey);
    if (profile) change->setObjectForKey(profile, QVAccessTokenChangeNewKey);
    currentProfileHolder().set(profile);
    postNotificationOnMainThreadWithName(std::string(QVProfileDidChangeNotification), QVProfile::classObject().self(),
                                         change);
}

void QVProfile::cacheProfile(const std::shared_ptr<QVProfile>& profile) {
    base::UserDefaults& defaults = base::UserDefaults::standard();
    if (profile) {
        if (auto bytes = profile->archivedBytes()) {
            defaults.setObject(base::Data::make(*bytes), kCurrentProfileDefaultsKey);
        } else {
            defaults.removeObjectForKey(kCurrentProfileDefaultsKey);
        }
    } else {
        defaults.removeObjectForKey(kCurrentProfileDefaultsKey);
    }
    defaults.synchronize();
}

std::shared_ptr<QVProfile> QVProfile::fetchCachedProfile() {
    auto data = base::UserDefaults::standard().dataForKey(kCurrentProfileDefaultsKey);
    if (!data) return nullptr;
    auto profile = fromArchivedBytes(data->view());
    return profile ? *profile : nullptr;
}

void QVProfile::resetCurrentForTesting() {
    currentProfileHolder().set(nullptr);
}

bool QVProfile::isEqualToProfile(const QVProfile& other) const {
    return presentAndEqual(refreshDate, other.refreshDate) && presentAndEqual(userID_, other.userID_) &&
           presentAndEqual(username, other.username) && presentAndEqual(avatarURL, other.avatarURL) &&
           presentAndEqual(birthday, other.birthday) && presentAndEqual(posterURL, other.posterURL) &&
           presentAndEqual(phoneNumber, other.phoneNumber) && isAuthor == other.isAuthor && isLogged == other.isLogged &&
           isBanSpeak == other.isBanSpeak && isKickOut == other.isKickOut && level == other.level &&
           authorLevel == other.authorLevel && gender == other.gender && currentEXP == other.currentEXP &&
           upgradeNeededEXP == other.upgradeNeededEXP && idealMoney == other.idealMoney &&
           unreadNewsfeedNumber == other.unreadNewsfeedNumber && presentAndEqual(address, other.address);
}

bool QVProfile::isEqual(const base::Object& other) const {
    if (this == &other) return true;
    auto profile = dynamic_cast<const QVProfile*>(&other);
    return profile && isEqualToProfile(*profile);
}

std::size_t QVProfile::hash() const {
    auto value = [](auto v) { return static_cast<std::uint64_t>(v); };
    const std::array<std::uint64_t, 19> values{
        profileHashOf(refreshDate), profileHashOf(username),   profileHashOf(userID_),         profileHashOf(avatarURL),
        profileHashOf(birthday),    profileHashOf(posterURL),  profileHashOf(phoneNumber),     profileHashOf(address),
        value(isAuthor),     value(isLogged),    value(isBanSpeak),       value(isKickOut),
        value(level),        value(authorLevel), value(gender),           value(currentEXP),
        value(upgradeNeededEXP), value(idealMoney), value(unreadNewsfeedNumber)};
    return static_cast<std::size_t>(CommonFunc::hashWithIntegerArray(values));
}

std::shared_ptr<base::Object> QVProfile::copy() const {
    auto profile = initWithUserID(userID_);
    profile->username = username;
    profile->avatarURL = avatarURL;
    profile->cityID = cityID;
    profile->birthday = birthday;
    profile->posterURL = posterURL;
    profile->phoneNumber = phoneNumber;
    profile->promo = copiedValue(promo);
    profile->firstProgram = copiedValue(firstProgram);
    profile->introduction = introduction;
    profile->refreshDate = refreshDate;
    profile->address = copiedValue(address);
    profile->isAuthor = isAuthor;
    profile->isLogged = isLogged;
    profile->isBanSpeak = isBanSpeak;
    profile->isKickOut = isKickOut;
    profile->gender = gender;
    profile->level = level;
    profile->authorLevel = authorLevel;
    profile->currentEXP = currentEXP;
    profile->upgradeNeededEXP = upgradeNeededEXP;
    profile->idealMoney = idealMoney;
    profile->unreadNewsfeedNumber = unreadNewsfeedNumber;
    return profile;
}

std::string QVProfile::description() const { return modelDescription(*this); }

base::Result<std::string> QVProfile::archivedBytes() const {
    auto fields = base::MutableDictionary::make();
    auto put = [&](std::string_view key, const base::ObjectPtr& value) {
        if (value) fields->setObjectForKey(value, key);
    };
    put(kUsernameKey, username);
    put(kProfileUserIDKey, userID_);
    put(kProfileAvatarURLKey, avatarURL);
    put(kBirthdayKey, birthday);
    put(kPosterURLKey, posterURL);
    put(kPhoneNumberKey, phoneNumber);
    put(kCityIDKey, cityID);
    put(kProfileRefreshDateKey, refreshDate);
    put(kAddressKey, address);
    put(kProfileIntroductionKey, introduction);
    put(kFirstProgramKey, firstProgram);
    put(kPromoKey, promo);
    put(kIsAuthorKey, base::Number::make(isAuthor));
    put(kIsLoggedKey, base::Number::make(isLogged));
    put(kIsBanSpeakKey, base::Number::make(isBanSpeak));
    put(kIsKickOutKey, base::Number::make(isKickOut));
    put(kLevelKey, base::Number::make(static_cast<long long>(level)));
    put(kAuthorLevelKey, base::Number::make(static_cast<long long>(authorLevel)));
    put(kGenderKey, base::Number::make(static_cast<long long>(gender)));
    put(kCurrentEXPKey, base::Number::make(static_cast<long long>(currentEXP)));
    put(kUpgradeNeededEXPKey, base::Number::make(static_cast<long long>(upgradeNeededEXP)));
    put(kIdealMoneyKey, base::Number::make(static_cast<long long>(idealMoney)));
    put(kUnreadNewsfeedNumberKey, base::Number::make(static_cast<long long>(unreadNewsfeedNumber)));
    return base::KeyedArchiver::archivedBytes(fields);
}

base::Result<std::shared_ptr<QVProfile>> QVProfile::fromArchivedBytes(std::string_view bytes) {
    static const base::KeyedUnarchiver::AllowedClasses allowed{"QVAddress", "QVProgram", "QVPromo",
                                                               "QVProgramPeople", "QVHost", "QVGuest"};
    auto root = base::KeyedUnarchiver::unarchivedObjectOfClass<base::Dictionary>(bytes, allowed);
    if (!root) return root.error();
    if (!*root) {
        return base::Error(std::string(base::kKeyedArchiveErrorDomain),
                           static_cast<std::int64_t>(base::KeyedArchiveError::WrongType), "the profile archive is empty");
    }
    const base::Dictionary& fields = **root;
    bool wrongClass = false;
    // Fields read without a class check: a value of another kind stays absent.
    auto loose = [&](std::string_view key, auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        return base::as<T>(fields.objectForKey(key));
    };
    // Fields read with their class: another kind rejects the archive.
    auto strict = [&](std::string_view key, auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        base::ObjectPtr value = fields.objectForKey(key);
        auto typed = base::as<T>(value);
        if (value && !typed) wrongClass = true;
        return typed;
    };
    auto number = [&](std::string_view key) { return base::as<base::Number>(fields.objectForKey(key)); };
    auto int64 = [&](std::string_view key) { auto n = number(key); return n ? n->longLongValue() : 0; };
    auto flag = [&](std::string_view key) { auto n = number(key); return n && n->boolValue(); };

    auto profile = initWithUserID(loose(kProfileUserIDKey, static_cast<base::String*>(nullptr)));
    profile->username = loose(kUsernameKey, static_cast<base::String*>(nullptr));
    profile->avatarURL = loose(kProfileAvatarURLKey, static_cast<base::URL*>(nullptr));
    profile->birthday = loose(kBirthdayKey, static_cast<base::Date*>(nullptr));
    profile->posterURL = loose(kPosterURLKey, static_cast<base::URL*>(nullptr));
    profile->phoneNumber = loose(kPhoneNumberKey, static_cast<base::String*>(nullptr));
    profile->cityID = loose(kCityIDKey, static_cast<base::String*>(nullptr));
    profile->refreshDate = loose(kProfileRefreshDateKey, static_cast<base::Date*>(nullptr));
    profile->address = strict(kAddressKey, static_cast<QVAddress*>(nullptr));
    profile->introduction = loose(kProfileIntroductionKey, static_cast<base::String*>(nullptr));
    profile->firstProgram = strict(kFirstProgramKey, static_cast<QVProgram*>(nullptr));
    profile->promo = strict(kPromoKey, static_cast<QVPromo*>(nullptr));
    profile->isAuthor = flag(kIsAuthorKey);
    profile->isLogged = flag(kIsLoggedKey);
    profile->isBanSpeak = flag(kIsBanSpeakKey);
    profile->isKickOut = flag(kIsKickOutKey);
    profile->level = int64(kLevelKey);
    profile->authorLevel = int64(kAuthorLevelKey);
    profile->gender = int64(kGenderKey);
    profile->currentEXP = int64(kCurrentEXPKey);
    profile->upgradeNeededEXP = int64(kUpgradeNeededEXPKey);
    profile->idealMoney = int64(kIdealMoneyKey);
    profile->unreadNewsfeedNumber = int64(kUnreadNewsfeedNumberKey);
    if (wrongClass) {
        return base::Error(std::string(base::kKeyedArchiveErrorDomain),
                           static_cast<std::int64_t>(base::KeyedArchiveError::WrongType),
                           "the profile archive holds a value of the wrong class");
    }
    return profile;
}
