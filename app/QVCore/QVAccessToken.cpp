#include "app/QVCore/QVAccessToken.h"

#include <array>

#include "app/NetWork/QVSettings.h"
#include "app/QVCore/CurrentHolder.h"
#include "app/QVCore/PresentAndEqual.h"
#include "app/QVCore/QVAccessTokenCache.h"
#include "app/QVCore/QVCoreProperty.h"
#include "app/Tools/Category/CommonFunc.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVAccessToken,
                  QV_NAMED_PROPERTY(userID_, "userID", base::attr::readonly, base::attr::copy),
                  QV_NAMED_PROPERTY(platform_, "platform", base::attr::readonly, base::attr::copy),
                  QV_NAMED_PROPERTY(tokenString_, "tokenString", base::attr::readonly, base::attr::copy),
                  QV_NAMED_PROPERTY(secretKey_, "secretKey", base::attr::readonly, base::attr::copy),
                  QV_NAMED_PROPERTY(zbtk_, "zbtk", base::attr::readonly, base::attr::copy),
                  QV_NAMED_PROPERTY(expirationDate_, "expirationDate", base::attr::readonly, base::attr::copy),
                  QV_NAMED_PROPERTY(refreshDate_, "refreshDate", base::attr::readonly, base::attr::copy))

namespace {

constexpr std::string_view kUserIDKey = "QV_ACCESSTOKEN_USER_ID_KEY";
constexpr std::string_view kPlatformKey = "QV_ACCESSTOKEN_PLATFORM_KEY";
constexpr std::string_view kTokenStringKey = "QV_ACCESSTOKEN_TOKEN_STRING_KEY";
constexpr std::string_view kSecretKey = "QV_ACCESSTOKEN_SECRE_KEY";
constexpr std::string_view kZbtkKey = "QV_ACCESSTOKEN_ZBTK_KEY";
constexpr std::string_view kExpirationDateKey = "QV_ACCESSTOKEN_EXPIRATION_DATE_KEY";
constexpr std::string_view kRefreshDateKey = "QV_ACCESSTOKEN_REFRESH_DATE_KEY";

CurrentHolder<QVAccessToken>& currentHolder() {
    static CurrentHolder<QVAccessToken> holder;
    return holder;
}

template <class T>
std::shared_ptr<T> copied(const std::shared_ptr<T>& value) {
    if (!value) return nullptr;
    return std::static_pointer_cast<T>(value->copy());
}

std::shared_ptr<base::String> textOrNull(std::string_view text) {
    return text.empty() ? nullptr : base::String::make(text);
}

std::string text(const std::shared_ptr<base::String>& value) { return value ? value->utf8() : std::string(); }

std::string redacted(const std::shared_ptr<base::String>& value) { return value ? "<redacted>" : "(null)"; }

std::uint64_t hashOf(const std::shared_ptr<base::Object>& value) { return value ? value->hash() : 0; }

} // namespace

QVAccessToken::QVAccessToken(Passkey, StringPtr userID, StringPtr platform, StringPtr tokenString,
                             StringPtr secretKey, StringPtr zbtk, DatePtr expirationDate, DatePtr refreshDate)
    : userID_(copied(userID)),
      platform_(copied(platform)),
      tokenString_(copied(tokenString)),
      secretKey_(copied(secretKey)),
      zbtk_(copied(zbtk)),
      expirationDate_(copied(expirationDate)),
      refreshDate_(copied(refreshDate)) {}

std::shared_ptr<QVAccessToken> QVAccessToken::create(StringPtr userID, StringPtr platform, StringPtr tokenString,
                                                     StringPtr secretKey, StringPtr zbtk, DatePtr expirationDate,
                                                     DatePtr refreshDate) {
    return std::make_shared<QVAccessToken>(Passkey{}, std::move(userID), std::move(platform), std::move(tokenString),
                                           std::move(secretKey), std::move(zbtk), std::move(expirationDate),
                                           std::move(refreshDate));
}

std::shared_ptr<QVAccessToken> QVAccessToken::make(std::string_view userID, std::string_view platform,
                                                   std::string_view tokenString, std::string_view secretKey,
                                                   std::string_view zbtk) {
    return create(textOrNull(userID), textOrNull(platform), textOrNull(tokenString), textOrNull(secretKey),
                  textOrNull(zbtk), base::Date::distantFuture(), base::Date::now());
}

std::string QVAccessToken::userIDText() const { return text(userID_); }
std::string QVAccessToken::tokenText() const { return text(tokenString_); }
std::string QVAccessToken::secretKeyText() const { return text(secretKey_); }

bool QVAccessToken::canSignRequests() const {
    return tokenString_ && secretKey_ && tokenString_->length() > 5 && secretKey_->length() > 5;
}

bool QVAccessToken::belongsToUser() const { return userID_ && userID_->length() > 1; }

std::shared_ptr<QVAccessToken> QVAccessToken::currentAccessToken() {
    return currentHolder().get();
}

void QVAccessToken::setCurrentAccessToken(const std::shared_ptr<QVAccessToken>& token) {
    setCurrentAccessToken(token, true);
}

void QVAccessToken::setCurrentAccessToken(const std::shared_ptr<QVAccessToken>& token, bool cahce) {
    auto change = base::MutableDictionary::make();
    bool changed = currentHolder().withLock([&](std::shared_ptr<QVAccessToken>& slot) {
        if (slot == token) return false;
        if (token) change->setObjectForKey(token, QVAccessTokenChangeNewKey);
        if (slot) change->setObjectForKey(slot, QVAccessTokenChangeOldKey);
        slot = token;
        return true;
    });
    if (!changed) return;
    // A failure to store is logged by the cache; the new token stays current.
    if (cahce) QVSettings::accessTokenCache()->cacheAccessToken(token, nullptr);
    postNotificationOnMainThreadWithName(std::string(QVAccessTokenDidChangeNotification),
                                         QVAccessToken::classObject().self(), change);
}

void QVAccessToken::resetCurrentForTesting() {
    currentHolder().set(nullptr);
}

bool QVAccessToken::isEqualToAccessToken(const QVAccessToken& other) const {
    return presentAndEqual(userID_, other.userID_) && presentAndEqual(tokenString_, other.tokenString_) &&
           presentAndEqual(secretKey_, other.secretKey_) && presentAndEqual(zbtk_, other.zbtk_) &&
           presentAndEqual(platform_, other.platform_) && presentAndEqual(expirationDate_, other.expirationDate_) &&
           presentAndEqual(refreshDate_, other.refreshDate_);
}

bool QVAccessToken::isEqual(const base::Object& other) const {
    if (this == &other) return true;
    auto token = dynamic_cast<const QVAccessToken*>(&other);
    return token && isEqualToAccessToken(*token);
}

std::size_t QVAccessToken::hash() const {
    const std::array<std::uint64_t, 7> values{hashOf(userID_),  hashOf(tokenString_),    hashOf(platform_),
                                              hashOf(secretKey_), hashOf(zbtk_), hashOf(expirationDate_),
                                              hashOf(refreshDate_)};
    return static_cast<std::size_t>(CommonFunc::hashWithIntegerArray(values));
}

std::shared_ptr<base::Object> QVAccessToken::copy() const { return self(); }

std::string QVAccessToken::description() const {
    return "<QVAccessToken: userID: " + base::describe(userID_) + "; platform: " + base::describe(platform_) +
           "; tokenString: " + redacted(tokenString_) + "; secretKey: " + redacted(secretKey_) +
           "; zbtk: " + redacted(zbtk_) + "; expirationDate: " + base::describe(expirationDate_) +
           "; refreshDate: " + base::describe(refreshDate_) + ">";
}

base::Result<std::string> QVAccessToken::archivedBytes() const {
    auto fields = base::MutableDictionary::make();
    const std::pair<std::string_view, base::ObjectPtr> entries[] = {
        {kUserIDKey, userID_},   {kPlatformKey, platform_},           {kTokenStringKey, tokenString_},
        {kSecretKey, secretKey_}, {kZbtkKey, zbtk_},                  {kExpirationDateKey, expirationDate_},
        {kRefreshDateKey, refreshDate_}};
    for (const auto& [key, value] : entries) {
        if (value) fields->setObjectForKey(value, key);
    }
    return base::KeyedArchiver::archivedBytes(fields);
}

base::Result<std::shared_ptr<QVAccessToken>> QVAccessToken::fromArchivedBytes(std::string_view bytes) {
    auto root = base::KeyedUnarchiver::unarchivedObjectOfClass<base::Dictionary>(bytes, {});
    if (!root) return root.error();
    if (!*root) return base::Error(std::string(base::kKeyedArchiveErrorDomain), static_cast<std::int64_t>(base::KeyedArchiveError::WrongType), "the token archive is empty");
    const base::Dictionary& fields = **root;
    bool wrongType = false;
    auto string = [&](std::string_view key) -> StringPtr {
        base::ObjectPtr value = fields.objectForKey(key);
        auto typed = base::as<base::String>(value);
        if (value && !typed) wrongType = true;
        return typed;
    };
    auto date = [&](std::string_view key) -> DatePtr {
        base::ObjectPtr value = fields.objectForKey(key);
        auto typed = base::as<base::Date>(value);
        if (value && !typed) wrongType = true;
        return typed;
    };
    auto token = create(string(kUserIDKey), string(kPlatformKey), string(kTokenStringKey), string(kSecretKey),
                        string(kZbtkKey), date(kExpirationDateKey), date(kRefreshDateKey));
    if (wrongType) return base::Error(std::string(base::kKeyedArchiveErrorDomain),
                                          static_cast<std::int64_t>(base::KeyedArchiveError::WrongType),
                                          "the token archive holds a value of the wrong class");
    return token;
}
