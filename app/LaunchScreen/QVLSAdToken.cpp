#include "app/LaunchScreen/QVLSAdToken.h"

#include <array>

#include <spdlog/spdlog.h>

#include "app/LaunchScreen/QVLUtility.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Data.h"
#include "platform/base/Date.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"

QV_REGISTER_CLASS(QVLSAdToken)

std::shared_ptr<QVLSAdToken> QVLSAdToken::initWithTokenString(std::shared_ptr<base::String> tokenString,
                                                              std::shared_ptr<base::Date> refreshDate) {
    auto token = std::make_shared<QVLSAdToken>();
    token->tokenString_ = tokenString ? std::static_pointer_cast<base::String>(tokenString->copy()) : nullptr;
    token->refreshDate_ = std::move(refreshDate);
    return token;
}

bool QVLSAdToken::isValid() const { return tokenString_ && !tokenString_->utf8().empty() && refreshDate_; }

bool QVLSAdToken::isEqualToToken(const QVLSAdToken& other) const {
    return base::isEqual(tokenString_.get(), other.tokenString_.get()) &&
           base::isEqual(refreshDate_.get(), other.refreshDate_.get());
}

bool QVLSAdToken::isEqual(const base::Object& other) const {
    if (this == &other) return true;
    auto token = dynamic_cast<const QVLSAdToken*>(&other);
    return token && isEqualToToken(*token);
}

std::size_t QVLSAdToken::hash() const {
    const std::array<std::uint64_t, 2> values{tokenString_ ? tokenString_->hash() : 0,
                                              refreshDate_ ? refreshDate_->hash() : 0};
    return std::size_t(QVLUtility::hashWithIntegerArray(values));
}

void QVLSAdToken::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeObject(tokenString_, "tokenString");
    coder.encodeObject(refreshDate_, "refreshDate");
}

bool QVLSAdToken::initWithCoder(base::KeyedUnarchiver& coder) {
    tokenString_ = coder.decodeObjectOfClass<base::String>("tokenString");
    refreshDate_ = coder.decodeObjectOfClass<base::Date>("refreshDate");
    return !coder.hasFailed();
}

void QVLSAdToken::cacheAdToken(const std::shared_ptr<QVLSAdToken>& token) {
    auto& defaults = base::UserDefaults::standard();
    if (!token) {
        defaults.removeObjectForKey(kCachedTokenKey);
        defaults.synchronize();
        return;
    }
    auto archived = base::KeyedArchiver::archivedDataWithRootObject(token);
    if (!archived) {
        spdlog::warn("launch ads: the token could not be archived: {}", archived.error().description());
        return;
    }
    defaults.setObject(*archived, kCachedTokenKey);
    defaults.synchronize();
}

std::shared_ptr<QVLSAdToken> QVLSAdToken::fetchAdToken() {
    auto data = base::UserDefaults::standard().dataForKey(kCachedTokenKey);
    if (!data) return nullptr;
    auto root = base::KeyedUnarchiver::unarchivedObjectFromData(*data, {"QVLSAdToken"});
    if (!root) return nullptr;  // damaged: as if nothing were stored
    return std::dynamic_pointer_cast<QVLSAdToken>(*root);
}
