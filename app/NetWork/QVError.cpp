#include "app/NetWork/QVError.h"

#include <algorithm>
#include <array>

#include "app/NetWork/ErrorQVAppError.h"
#include "platform/base/ErrorObject.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"

namespace {

// Data not allowed, call active, roaming off, not connected, DNS failure,
// connection lost, cannot connect, host not found, timed out.
constexpr std::array<std::int64_t, 9> kNetworkErrorCodes = {-1020, -1019, -1018, -1009, -1006,
                                                            -1005, -1004, -1003, -1001};
// Deeper chains of underlying errors are not followed.
constexpr int kMaxUnderlyingDepth = 32;

std::string describeOrNull(const base::ObjectPtr& object) { return object ? object->description() : "(null)"; }
std::string nameOrNull(QVError::Name name) { return name ? std::string(*name) : "(null)"; }

bool isNetworkError(const base::Error& error, int depth) {
    if (std::find(kNetworkErrorCodes.begin(), kNetworkErrorCodes.end(), error.code) != kNetworkErrorCodes.end())
        return true;
    if (depth >= kMaxUnderlyingDepth) return false;
    auto underlying = base::underlyingError(error);
    return underlying && isNetworkError(*underlying, depth + 1);
}

} // namespace

std::string_view QVError::errorDomain() { return kQVAppErrorDomain; }

base::Error QVError::errorWithCode(std::int64_t code, Message message, const Underlying& underlyingError) {
    return errorWithCode(code, nullptr, message, underlyingError);
}

base::Error QVError::errorWithCode(std::int64_t code, const base::Dictionary* userInfo, Message message,
                                   const Underlying& underlyingError) {
    auto info = userInfo ? userInfo->mutableCopy() : base::MutableDictionary::make();
    if (message) info->setObjectForKey(base::String::make(*message), kQVErrorMessageKey);
    if (underlyingError) info->setObjectForKey(base::ErrorObject::make(*underlyingError), base::kUnderlyingErrorKey);
    return base::Error(std::string(kQVAppErrorDomain), code, info->empty() ? nullptr : info->immutableCopy());
}

base::Error QVError::invalidArgumentErrorWithName(Name name, const base::ObjectPtr& value, Message message,
                                                  const Underlying& underlyingError) {
    auto info = base::MutableDictionary::make();
    if (name) info->setObjectForKey(base::String::make(*name), kQVErrorArgumentNameKey);
    if (value) info->setObjectForKey(value, kQVErrorArgumentValueKey);
    const std::string fallback = "Invalid value for " + nameOrNull(name) + ": " + describeOrNull(value);
    return errorWithCode(1, info.get(), message ? message : Message(fallback), underlyingError);
}

base::Error QVError::invalidCollectionErrorWithName(Name name, const base::ObjectPtr& collection,
                                                    const base::ObjectPtr& item, Message message,
                                                    const Underlying& underlyingError) {
    auto info = base::MutableDictionary::make();
    if (name) info->setObjectForKey(base::String::make(*name), kQVErrorArgumentNameKey);
    if (item) info->setObjectForKey(item, kQVErrorArgumentValueKey);
    if (collection) info->setObjectForKey(collection, kQVErrorArgumentCollectionKey);
    const std::string fallback = "Invalid item (" + describeOrNull(item) + ") found in collection for " +
                                 nameOrNull(name) + ": " + describeOrNull(collection);
    return errorWithCode(1, info.get(), message ? message : Message(fallback), underlyingError);
}

base::Error QVError::requiredArgumentErrorWithName(Name name, Message message, const Underlying& underlyingError) {
    const std::string fallback = "Value for " + nameOrNull(name) + " is required.";
    return invalidArgumentErrorWithName(name, nullptr, message ? message : Message(fallback), underlyingError);
}

base::Error QVError::unknownErrorWithMessage(Message message) { return errorWithCode(-1, message); }

std::optional<std::string> QVError::messageWithError(const base::Error* error) {
    if (!error) return std::nullopt;
    if (error->domain == kQVAppErrorDomain) {
        auto text = error->userInfo ? error->userInfo->objectForKey(kQVErrorMessageKey) : nullptr;
        if (!text) return std::nullopt;
        return text->description();
    }
    if (error->domain == kNSURLErrorDomain)
        return std::string(error->code == kNSURLErrorTimedOut ? kQVTimedOutText : kQVNetworkFailureText);
    return error->localizedDescription();
}

bool QVError::errorIsNetworkError(const base::Error* error) { return error && isNetworkError(*error, 0); }
