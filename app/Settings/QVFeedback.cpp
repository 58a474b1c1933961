#include "app/Settings/QVFeedback.h"

#include "platform/base/Bundle.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

QV_REGISTER_CLASS(QVUserModel);
QV_REGISTER_CLASS(QVFeedbackReason);
QV_REGISTER_CLASS(QVFeedbackAsset);
QV_REGISTER_CLASS(QVFeedback);

std::string QVFeedbackText(std::string_view key) {
    auto bundle = base::Bundle::main();
    return bundle ? bundle->localizedString(key, "", "QuenVar") : std::string(key);
}

std::size_t QVFeedbackTextLength(const std::string& text) { return base::String::make(text)->length(); }

std::string QVFeedbackTextPrefix(const std::string& text, std::size_t limit) {
    auto units = base::String::make(text)->utf16();
    if (units.size() <= limit) return text;
    std::size_t end = limit;
    if (end > 0 && units[end - 1] >= 0xD800 && units[end - 1] <= 0xDBFF) --end;
    return base::String::fromUtf16(std::u16string_view(units).substr(0, end))->utf8();
}

std::shared_ptr<QVUserModel> QVUserModel::make(std::string id, std::string nickname) {
    auto user = std::make_shared<QVUserModel>();
    user->ID = std::move(id);
    user->nickname = std::move(nickname);
    return user;
}

bool QVUserModel::isEqual(const base::Object& other) const {
    if (this == &other) return true;
    auto* user = dynamic_cast<const QVUserModel*>(&other);
    return user && base::Object::isEqual(other) && isEqualToUser(*user);
}

std::size_t QVUserModel::hash() const {
    std::size_t value = 0;
    if (!ID.empty()) value ^= base::String::make(ID)->hash();
    if (birthday) value ^= birthday->hash();
    value ^= base::Number::make(static_cast<std::int64_t>(gender))->hash();
    value ^= base::Number::make(role)->hash();
    value ^= base::Number::make(static_cast<std::int64_t>(age))->hash();
    if (!nickname.empty()) value ^= base::String::make(nickname)->hash();
    if (avatarURL) value ^= avatarURL->hash();
    return value;
}

QVFeedbackReason::QVFeedbackReason(std::uint64_t option) : option_(option) {
    const char* key = "其他";
    switch (option) {
    case 1: key = "播放录像"; break;
    case 2: key = "涉黄行为"; break;
    case 3: key = "低俗行为"; break;
    case 4: key = "敏感信息"; break;
    default: break;
    }
    text_ = QVFeedbackText(key);
}

std::shared_ptr<QVFeedbackReason> QVFeedbackReason::reasonWithOption(std::uint64_t option) {
    return std::make_shared<QVFeedbackReason>(option);
}

QVFeedback::QVFeedback() : reasons{QVFeedbackReason::reasonWithOption(1)} {}

bool QVFeedback::isValid() const {
    return fromUser && !fromUser->ID.empty() && toUser && !toUser->ID.empty() && !reasons.empty();
}
