#include "app/QVCore/AppUser.h"

#include <algorithm>

#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVAddress.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/DateQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

QV_REGISTER_CLASS(AppUser,
                  QV_PROPERTY(isAnchor),
                  QV_PROPERTY(notice, base::attr::copy),
                  QV_PROPERTY(firstPlayTimeStr, base::attr::copy),
                  QV_PROPERTY(sign, base::attr::copy),
                  QV_METHOD(userId), QV_METHOD(setUserId), QV_METHOD(userName), QV_METHOD(setUserName),
                  QV_METHOD(headUrl), QV_METHOD(setHeadUrl), QV_METHOD(token), QV_METHOD(setToken),
                  QV_METHOD(secretKey), QV_METHOD(setSecretKey), QV_METHOD(nobleLevel), QV_METHOD(setNobleLevel),
                  QV_METHOD(anchorLevel), QV_METHOD(setAnchorLevel), QV_METHOD(coins), QV_METHOD(setCoins),
                  QV_METHOD(isLogined), QV_METHOD(setIsLogined), QV_METHOD(gender), QV_METHOD(setGender),
                  QV_METHOD(birthday), QV_METHOD(setBirthday), QV_METHOD(cityCode), QV_METHOD(setCityCode),
                  QV_METHOD(cityName), QV_METHOD(setCityName), QV_METHOD(province), QV_METHOD(setProvince),
                  QV_METHOD(posterUrl), QV_METHOD(setPosterUrl), QV_METHOD(newFeeds), QV_METHOD(setNewFeeds),
                  QV_METHOD(hasExp), QV_METHOD(setHasExp), QV_METHOD(needExp), QV_METHOD(setNeedExp),
                  QV_METHOD(tel), QV_METHOD(setTel))

namespace {

constexpr std::string_view kDayFormat = "yyyy-MM-dd";

using StringPtr = AppUser::StringPtr;

std::shared_ptr<QVProfile> profile() { return QVProfile::currentProfile(); }

StringPtr textOfURL(const std::shared_ptr<base::URL>& url) {
    return url ? base::String::make(url->absoluteString()) : nullptr;
}

std::shared_ptr<base::URL> urlOfText(const StringPtr& text) {
    return text ? base::URL::URLWithString(text->utf8()) : nullptr;
}

template <class Read>
auto fromProfile(Read read) -> decltype(read(std::declval<QVProfile&>())) {
    auto current = profile();
    if (!current) return {};
    return read(*current);
}

template <class Write>
void intoProfile(Write write) {
    if (auto current = profile()) write(*current);
}

} // namespace

StringPtr AppUser::userId() const { return fromProfile([](QVProfile& p) { return p.userID(); }); }

std::string AppUser::userIdText() const {
    auto id = userId();
    return id ? id->utf8() : std::string();
}

StringPtr AppUser::userName() const { return fromProfile([](QVProfile& p) { return p.username; }); }
void AppUser::setUserName(const StringPtr& name) { intoProfile([&](QVProfile& p) { p.username = name; }); }

StringPtr AppUser::headUrl() const { return fromProfile([](QVProfile& p) { return textOfURL(p.avatarURL); }); }
void AppUser::setHeadUrl(const StringPtr& url) { intoProfile([&](QVProfile& p) { p.avatarURL = urlOfText(url); }); }

StringPtr AppUser::token() const {
    auto current = QVAccessToken::currentAccessToken();
    return current ? current->tokenString() : nullptr;
}

StringPtr AppUser::secretKey() const {
    auto current = QVAccessToken::currentAccessToken();
    return current ? current->secretKey() : nullptr;
}

std::int64_t AppUser::nobleLevel() const { return fromProfile([](QVProfile& p) { return p.level; }); }
void AppUser::setNobleLevel(std::int64_t level) { intoProfile([&](QVProfile& p) { p.level = level; }); }

std::int64_t AppUser::anchorLevel() const { return fromProfile([](QVProfile& p) { return p.authorLevel; }); }
void AppUser::setAnchorLevel(std::int64_t level) { intoProfile([&](QVProfile& p) { p.authorLevel = level; }); }

std::int64_t AppUser::coins() const { return fromProfile([](QVProfile& p) { return p.idealMoney; }); }
void AppUser::setCoins(std::int64_t coins) {
    intoProfile([&](QVProfile& p) { p.idealMoney = std::max<std::int64_t>(coins, 0); });
}

bool AppUser::isLogined() const { return fromProfile([](QVProfile& p) { return p.isLogged; }); }
void AppUser::setIsLogined(bool logined) { intoProfile([&](QVProfile& p) { p.isLogged = logined; }); }

std::int64_t AppUser::gender() const { return fromProfile([](QVProfile& p) { return p.gender; }); }
void AppUser::setGender(std::int64_t gender) { intoProfile([&](QVProfile& p) { p.gender = gender; }); }

StringPtr AppUser::birthday() const {
    return fromProfile([](QVProfile& p) -> StringPtr {
        if (!p.birthday) return nullptr;
        return base::String::make(DateQVAdd::stringWithFormat(*p.birthday, kDayFormat));
    });
}

void AppUser::setBirthday(const StringPtr& text) {
    intoProfile([&](QVProfile& p) { p.birthday = text ? DateQVAdd::dateWithString(text->utf8(), kDayFormat) : nullptr; });
}

StringPtr AppUser::cityCode() const { return fromProfile([](QVProfile& p) { return p.cityID; }); }
void AppUser::setCityCode(const StringPtr& code) { intoProfile([&](QVProfile& p) { p.cityID = code; }); }

StringPtr AppUser::cityName() const {
    return fromProfile([](QVProfile& p) { return p.address ? p.address->city() : nullptr; });
}

// The city code kept in the old address is deliberately not carried over.
void AppUser::setCityName(const StringPtr& name) {
    intoProfile([&](QVProfile& p) {
        p.address = QVAddress::create(nullptr, p.address ? p.address->state() : nullptr, name, nullptr, nullptr);
    });
}

StringPtr AppUser::province() const {
    return fromProfile([](QVProfile& p) { return p.address ? p.address->state() : nullptr; });
}

void AppUser::setProvince(const StringPtr& name) {
    intoProfile([&](QVProfile& p) {
        p.address = QVAddress::create(nullptr, name, p.address ? p.address->city() : nullptr, nullptr, nullptr);
    });
}

StringPtr AppUser::posterUrl() const { return fromProfile([](QVProfile& p) { return textOfURL(p.posterURL); }); }
void AppUser::setPosterUrl(const StringPtr& url) { intoProfile([&](QVProfile& p) { p.posterURL = urlOfText(url); }); }

std::int64_t AppUser::newFeeds() const { return fromProfile([](QVProfile& p) { return p.unreadNewsfeedNumber; }); }
void AppUser::setNewFeeds(std::int64_t count) { intoProfile([&](QVProfile& p) { p.unreadNewsfeedNumber = count; }); }

std::int64_t AppUser::hasExp() const { return fromProfile([](QVProfile& p) { return p.currentEXP; }); }
void AppUser::setHasExp(std::int64_t exp) { intoProfile([&](QVProfile& p) { p.currentEXP = exp; }); }

std::int64_t AppUser::needExp() const { return fromProfile([](QVProfile& p) { return p.upgradeNeededEXP; }); }
void AppUser::setNeedExp(std::int64_t exp) { intoProfile([&](QVProfile& p) { p.upgradeNeededEXP = exp; }); }

StringPtr AppUser::tel() const { return fromProfile([](QVProfile& p) { return p.phoneNumber; }); }
void AppUser::setTel(const StringPtr& tel) { intoProfile([&](QVProfile& p) { p.phoneNumber = tel; }); }

void AppUser::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeObject(userId(), "userId");
    coder.encodeObject(userName(), "userName");
    coder.encodeObject(headUrl(), "headUrl");
    coder.encodeInt64(nobleLevel(), "nobleLevel");
    coder.encodeInt64(anchorLevel(), "anchorLevel");
    coder.encodeBool(isAnchor, "isAnchor");
    coder.encodeInt64(coins(), "coins");
    coder.encodeBool(isLogined(), "isLogined");
    coder.encodeInt64(gender(), "gender");
    coder.encodeObject(cityCode(), "cityCode");
    coder.encodeObject(birthday(), "birthday");
    coder.encodeObject(cityName(), "cityName");
    coder.encodeObject(province(), "province");
    coder.encodeObject(posterUrl(), "posterUrl");
    coder.encodeInt64(hasExp(), "hasExp");
    coder.encodeInt64(needExp(), "needExp");
    coder.encodeInt64(newFeeds(), "newFeeds");
    coder.encodeObject(tel(), "tel");
    coder.encodeObject(notice, "notice");
    coder.encodeObject(firstPlayTimeStr, "firstPlayTimeStr");
}

bool AppUser::initWithCoder(base::KeyedUnarchiver& coder) {
    auto text = [&](std::string_view key) { return base::as<base::String>(coder.decodeObject(key)); };
    auto number = [&](std::string_view key) {
        auto value = base::as<base::Number>(coder.decodeObject(key));
        return value ? value->longLongValue() : 0;
    };
    auto flag = [&](std::string_view key) {
        auto value = base::as<base::Number>(coder.decodeObject(key));
        return value && value->boolValue();
    };
    setUserId(text("userId"));
    setUserName(text("userName"));
    setHeadUrl(text("headUrl"));
    setToken(text("token"));
    setSecretKey(text("secretKey"));
    setNobleLevel(number("nobleLevel"));
    setAnchorLevel(number("anchorLevel"));
    isAnchor = flag("isAnchor");
    setCoins(number("coins"));
    setIsLogined(flag("isLogined"));
    setGender(number("gender"));
    setCityCode(text("cityCode"));
    setBirthday(text("birthday"));
    setCityName(text("cityName"));
    setProvince(text("province"));
    setPosterUrl(text("posterUrl"));
    setHasExp(number("hasExp"));
    setNeedExp(number("needExp"));
    setNewFeeds(number("newFeeds"));
    setTel(text("tel"));
    notice = text("notice");
    firstPlayTimeStr = text("firstPlayTimeStr");
    return !coder.hasFailed();
}
