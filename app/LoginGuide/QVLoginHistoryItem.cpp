#include "app/LoginGuide/QVLoginHistoryItem.h"

#include <fmt/format.h>

#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

namespace {

constexpr std::string_view kHistoryClassKey = "$class";
constexpr std::string_view kHistoryRefreshDateKey = "refreshDate";
constexpr std::string_view kHistoryAccountStringKey = "accountString";
constexpr std::string_view kHistoryAvatarURLKey = "avatarURL";
constexpr std::string_view kHistoryNicknameKey = "nickname";

std::string historyText(const base::ObjectPtr& value) { return value ? value->description() : "(null)"; }

} // namespace

void QVLoginHistoryItem::setRefreshDate(const std::shared_ptr<base::Date>& date) {
    refreshDate_ = date ? base::Date::make(date->timeIntervalSince1970()) : nullptr;
}

int QVLoginHistoryItem::compare(const QVLoginHistoryItem& other) const {
    double mine = refreshDate_ ? refreshDate_->timeIntervalSince1970() : 0;
    double theirs = other.refreshDate_ ? other.refreshDate_->timeIntervalSince1970() : 0;
    return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}

void QVLoginHistoryItem::encode(base::MutableDictionary& fields) const {
    if (refreshDate_) fields.setObjectForKey(refreshDate_, kHistoryRefreshDateKey);
}

void QVLoginHistoryItem::decode(const base::Dictionary& fields) {
    refreshDate_ = fields.objectForKeyAs<base::Date>(kHistoryRefreshDateKey);
}

void QVLoginAccounHistoryItem::encode(base::MutableDictionary& fields) const {
    QVLoginHistoryItem::encode(fields);
    if (accountString) fields.setObjectForKey(accountString, kHistoryAccountStringKey);
    if (avatarURL) fields.setObjectForKey(avatarURL, kHistoryAvatarURLKey);
    if (nickname) fields.setObjectForKey(nickname, kHistoryNicknameKey);
}

void QVLoginAccounHistoryItem::decodeAccount(const base::Dictionary& fields) {
    accountString = fields.objectForKeyAs<base::String>(kHistoryAccountStringKey);
    avatarURL = fields.objectForKeyAs<base::URL>(kHistoryAvatarURLKey);
    nickname = fields.objectForKeyAs<base::String>(kHistoryNicknameKey);
}

std::string QVLoginHistoryItem::archivedBytes() const {
    auto fields = base::MutableDictionary::make();
    fields->setObjectForKey(base::String::make(archiveClassName()), kHistoryClassKey);
    encode(*fields);
    auto bytes = base::KeyedArchiver::archivedBytes(fields);
    return bytes ? *bytes : std::string();
}

std::shared_ptr<QVLoginHistoryItem> QVLoginHistoryItem::fromArchivedBytes(std::string_view bytes) {
    auto root = base::KeyedUnarchiver::unarchivedObjectOfClass<base::Dictionary>(bytes, {});
    if (!root || !*root) return nullptr;
    const base::Dictionary& fields = **root;
    auto className = fields.objectForKeyAs<base::String>(kHistoryClassKey);
    if (!className) return nullptr;
    if (className->utf8() == "QVLoginAccounHistoryItem") {
        auto item = std::make_shared<QVLoginAccounHistoryItem>();
        item->decode(fields);
        item->decodeAccount(fields);
        return item;
    }
    if (className->utf8() == "QVLoginHistoryItem") {
        auto item = std::make_shared<QVLoginHistoryItem>();
        item->decode(fields);
        return item;
    }
    return nullptr;
}

std::string QVLoginHistoryItem::description() const {
    return fmt::format("<QVLoginHistoryItem refreshDate: {}>", historyText(refreshDate_));
}

std::string QVLoginAccounHistoryItem::description() const {
    return fmt::format("<QVLoginAccounHistoryItem refreshDate: {}, accountString: {}, avatarURL: {}, nickname: {}>",
                       historyText(refreshDate()), historyText(accountString), historyText(avatarURL),
                       historyText(nickname));
}
