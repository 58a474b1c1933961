#include "app/NetWork/ErrorQVAppError.h"

#include "platform/base/AttachedValues.h"
#include "platform/base/ErrorObject.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

const char kHttpStatusCodeKey = 0;

base::Error fixedError(std::string_view reason, std::string_view description) {
    return base::Error(std::string(kQVAppErrorDomain), -1,
                       base::Dictionary::make({{base::kLocalizedFailureReasonKey, base::String::make(reason)},
                                               {base::kLocalizedDescriptionKey, base::String::make(description)},
                                               {kQVErrorMessageKey, base::String::make(description)}}));
}

// A copy with a userInfo object of its own, so a status attached to one
// copy stays with it.
base::Error freshCopy(const base::Error& error) {
    return base::Error(error.domain, error.code, error.userInfo ? base::Dictionary::make(error.userInfo->entries()) : nullptr);
}

} // namespace

base::Error errorWithCode(std::string_view code, std::optional<std::string_view> message) {
    auto userInfo = base::MutableDictionary::make({{kQVErrorCodeKey, base::String::make(code)}});
    if (message) userInfo->setObjectForKey(base::String::make(*message), kQVErrorMessageKey);
    return base::Error(std::string(kQVAppErrorDomain), 0, userInfo->immutableCopy());
}

base::Error errorWithCode(std::string_view code, std::optional<std::string_view> message, std::int64_t httpStatusCode) {
    base::Error error = errorWithCode(code, message);
    setHttpStatusCode(error, httpStatusCode);
    return error;
}

std::optional<base::Error> errorWithNSError(const base::Error* error) {
    if (!error) return std::nullopt;
    return freshCopy(*error);
}

std::optional<std::string> codeForError(const base::Error& error) {
    if (!error.userInfo) return std::nullopt;
    auto code = error.userInfo->objectForKeyAs<base::String>(kQVErrorCodeKey);
    if (!code) return std::nullopt;
    return code->utf8();
}

std::string titleForError(const base::Error& error) {
    if (error.domain == kNSURLErrorDomain) {
        if (error.code == kNSURLErrorTimedOut) return std::string(kQVTimedOutText);
        if (error.code == kNSURLErrorCancelled || error.code == kNSURLErrorNotConnectedToInternet)
            return std::string(kQVNetworkFailureText);
    } else if (error.domain == kNSPOSIXErrorDomain) {
        return std::string(kQVNetworkFailureText);
    }
    auto message = error.userInfo ? error.userInfo->objectForKey(kQVErrorMessageKey) : nullptr;
    if (base::isAbsent(message)) return std::string(kQVNetworkFailureText);
    return message->description();
}

void setHttpStatusCode(base::Error& error, std::int64_t status) {
    if (!error.userInfo) error.userInfo = base::Dictionary::make();
    base::setAttachedValue(*error.userInfo, &kHttpStatusCodeKey, base::Number::make(static_cast<long long>(status)));
}

std::int64_t httpStatusCode(const base::Error& error) {
    if (!error.userInfo) return 0;
    auto status = base::attachedValueAs<base::Number>(*error.userInfo, &kHttpStatusCodeKey);
    return status ? status->longLongValue() : 0;
}

base::Error qv_unkownError() {
    static const base::Error made = fixedError("未知", "未知错误!");
    return freshCopy(made);
}

base::Error qv_notLoggedInError() {
    static const base::Error made = fixedError("LOGIN_INNEED", "需要登陆");
    return freshCopy(made);
}
