#include "app/UserCards/QVUserCards.h"

#include "app/UserCards/UserCardsText.h"

#include <algorithm>
#include <cstdio>

#include "app/Tools/Category/DateQVAdd.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/StringURLString.h"
#include "app/UserCards/QVUCMedal.h"
#include "app/UserCards/QVUserCardsRankCircleObject.h"
#include "app/UserCards/UserCardsText.h"
#include "platform/base/Array.h"
#include "platform/base/Bundle.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

QV_REGISTER_CLASS(QVUserCards,
                  QV_PROPERTY(city, base::attr::copy),
                  QV_PROPERTY(isBlocking),
                  QV_PROPERTY(followingTotality),
                  QV_PROPERTY(starTotality),
                  QV_PROPERTY(consumerLevel),
                  QV_PROPERTY(roomID, base::attr::copy),
                  QV_PROPERTY(journal, base::attr::copy),
                  QV_PROPERTY(showing, base::attr::getter("isShowing")),
                  QV_PROPERTY(isGuardian),
                  QV_PROPERTY(isRoomOwner),
                  QV_PROPERTY(remainingNumberOfDays),
                  QV_PROPERTY(remainingNumberOfHours),
                  QV_PROPERTY(showCommunity),
                  QV_PROPERTY(isAdmin),
                  QV_PROPERTY(adminLevel),
                  QV_PROPERTY(isGhost),
                  QV_PROPERTY(optRight),
                  QV_PROPERTY(optRole),
                  QV_METHOD(canBeManaged))

namespace {

// A number's decimal text, or a text as it is; none otherwise.
std::shared_ptr<base::String> userCardsIdText(const ModelValueDictionary& values, std::string_view key) {
    auto number = numberForKey(values, key);
    return number ? base::String::make(number->stringValue()) : nullptr;
}

std::string userCardsFormat(const char* pattern, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

} // namespace

std::shared_ptr<QVUserCards> QVUserCards::initWithDictionary(const base::ObjectPtr& dictionary) {
    auto card = std::make_shared<QVUserCards>();
    card->readCardDictionary(ModelValueDictionary(dictionary));
    return card;
}

std::shared_ptr<QVUserCards> QVUserCards::userCardInfoWithDictionary(const base::ObjectPtr& dictionary) {
    return initWithDictionary(dictionary);
}

std::shared_ptr<QVUserCards> QVUserCards::initWithSocketDictionary(const base::ObjectPtr& dictionary) {
    auto card = std::make_shared<QVUserCards>();
    card->readSocketDictionary(ModelValueDictionary(dictionary));
    return card;
}

void QVUserCards::readCardDictionary(const ModelValueDictionary& d) {
    setID(userCardsIdText(d, "uid"));
    auto face = stringForKey(d, "faceUrl");
    setAvatarURL(face ? toURL(face->utf8()) : nullptr);
    setGender(static_cast<std::uint64_t>(intForKey(d, "gender", 0)));
    setNickname(stringForKey(d, "nickName"));
    city = stringForKey(d, "city", base::String::make(userCardsLocalized("火星")));
    isAttention = boolForKey(d, "attentioned", false);
    followingTotality = unsignedLongLongForKey(d, "attentionedNum", 0);
    starTotality = unsignedLongLongForKey(d, "starNum", 0);
    showing = boolForKey(d, "isShowing", false);
    consumerLevel = unsignedIntegerForKey(d, "consumerLevel", 0);
    activeLevel = static_cast<std::int64_t>(unsignedIntegerForKey(d, "activeLevel", 0));
    nobleLevel = integerForKey(d, "userLevel", 0);
    anchorLevel = integerForKey(d, "anchorLevel", 0);
    showCommunity = boolForKey(d, "showCommunity", false);
    isRoomOwner = boolForKey(d, "localAnchor", false);
    if (auto roomUri = stringForKey(d, "roomUri")) {
        const std::string& text = roomUri->utf8();
        roomURL = toURL(text);
        auto slash = text.rfind('/');
        roomID = base::String::make(slash == std::string::npos ? text : text.substr(slash + 1));
    } else {
        roomURL = nullptr;
        roomID = nullptr;
    }
    double birthdayMs = doubleForKey(d, "birthday", 0);
    if (birthdayMs / 1000 > 0) setBirthday(base::Date::make(birthdayMs / 1000));
    double guardianLeftMs = doubleForKey(d, "patronSaintEndTime", 0);
    double serverNowMs = doubleForKey(d, "sysCurTime", 0);
    patronSaintEndTime = base::Date::make((guardianLeftMs + serverNowMs) / 1000);
    isGuardian = guardianLeftMs / 1000 > 0;
    roles = userRolesWithNumber(static_cast<std::uint64_t>(integerForKey(d, "userRole", 0)));
    optRight = userRightWithNumber(static_cast<std::uint64_t>(integerForKey(d, "rights", 0)));
    optRole = userRolesWithNumber(static_cast<std::uint64_t>(integerForKey(d, "role", 0)));
    activeDetail = QVUserCardsRankCircleObject::initWithUserCardsActiveDictionary(
        qv_objectForKey<base::Dictionary>(d, "activeDetail"));
    consumerDetail = QVUserCardsRankCircleObject::initWithUserCardsConsumerDictionary(
        qv_objectForKey<base::Dictionary>(d, "consumerDetail"));
    remainingNumberOfDays = doubleForKey(d, "ld", 0);
    remainingNumberOfHours = doubleForKey(d, "lh", 0);
    medals.clear();
    if (auto ids = qv_objectForKey<base::Array>(d, "medal")) medals = QVUCMedal::arrayWithMedalIDs(ids->objects());
}

void QVUserCards::readSocketDictionary(const ModelValueDictionary& d) {
    setNickname(stringForKey(d, "n"));
    setAge(std::max(0, intForKey(d, "ag", 0)));
    userId = stringForKey(d, "u");
    setGender(static_cast<std::uint64_t>(intForKey(d, "gd", 0)));
    auto face = stringForKey(d, "f");
    setAvatarURL(face ? toURL(face->utf8()) : nullptr);
    nobleLevel = intForKey(d, "l", 0);
    isAnchor = boolForKey(d, "ia", false);
    anchorLevel = intForKey(d, "al", 0);
    city = stringForKey(d, "uc");
    if (city && city->utf8() == "未知") city = base::String::make("北京");
    roomID = stringForKey(d, "r");
    isAttention = boolForKey(d, "iad", false);
    journal = stringForKey(d, "sg");
    if (!journal || journal->utf8().empty()) journal = base::String::make("欢迎来看我的直播");
    isAdmin = boolForKey(d, "ic", false);
    isGhost = boolForKey(d, "vi", false);
    if (boolForKey(d, "im1", false)) adminLevel = 1;
    if (boolForKey(d, "im2", false)) adminLevel = 2;
    isKickOut = boolForKey(d, "ik", false);
    isBanSpeak = boolForKey(d, "ib", false);
    roles = unsignedIntForKey(d, "tr", 0);
    optRole = unsignedIntForKey(d, "or", 0);
    optRight = unsignedIntForKey(d, "rs", 0);
    followingTotality = static_cast<std::uint64_t>(longLongForKey(d, "atn", 0));
    isBlocking = boolForKey(d, "bk", false);
}

std::shared_ptr<base::URL> QVUserCards::avatarURL() const {
    if (!headUrl || stringIsNull(headUrl->utf8())) return nullptr;
    return toURL(headUrl->utf8());
}

void QVUserCards::setAvatarURL(const std::shared_ptr<base::URL>& avatarURL) {
    headUrl = avatarURL ? base::String::make(avatarURL->absoluteString()) : nullptr;
}

void QVUserCards::setBirthday(std::shared_ptr<base::Date> birthday) {
    if (birthday_ && birthday && birthday_->isEqualToDate(*birthday)) return;
    birthday_ = std::move(birthday);
    if (!birthday_) return;
    // Whole years: one less until this year's birthday has come.
    auto now = base::Date::now();
    std::int64_t years = DateQVAdd::year(*now) - DateQVAdd::year(*birthday_);
    std::int64_t month = DateQVAdd::month(*now), bornMonth = DateQVAdd::month(*birthday_);
    if (month < bornMonth || (month == bornMonth && DateQVAdd::day(*now) < DateQVAdd::day(*birthday_))) --years;
    age_ = static_cast<std::int32_t>(years);
}

std::string QVUserCards::intro() const { return city ? city->utf8() : userCardsLocalized("火星"); }

std::string QVUserCards::intro2() const {
    std::string text;
    if (age_ > 0) text = std::to_string(age_) + "岁  ";
    return text + (city ? city->utf8() : userCardsLocalized("北京"));
}

std::optional<std::string> QVUserCards::formatUID() const {
    if (roles == kRoleSuperAdmin) return std::nullopt;
    return "UID:" + (userId ? userId->utf8() : std::string("(null)"));
}

std::optional<std::string> QVUserCards::remainingTimeText() const {
    if (!isGuardian) return std::nullopt;
    if (remainingNumberOfDays > 0) return userCardsFormat("守护时长:剩余%0.f天", remainingNumberOfDays);
    if (remainingNumberOfHours >= 1) return userCardsFormat("守护时长:剩余%.0f小时", remainingNumberOfHours);
    return std::string("守护时长:不足一小时");
}

bool QVUserCards::canBeManaged() const {
    if (isRoomOwner) return false;
    return !isSuperAdmin();
}
