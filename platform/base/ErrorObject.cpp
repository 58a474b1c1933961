#include "platform/base/ErrorObject.h"

#include <functional>

#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"

namespace base {

QV_REGISTER_CLASS(ErrorObject)

std::shared_ptr<ErrorObject> ErrorObject::make(Error error) { return std::make_shared<ErrorObject>(std::move(error)); }

bool ErrorObject::isEqual(const Object& other) const {
    auto* that = dynamic_cast<const ErrorObject*>(&other);
    return that && error_.domain == that->error_.domain && error_.code == that->error_.code &&
           base::isEqual(error_.userInfo.get(), that->error_.userInfo.get());
}

std::size_t ErrorObject::hash() const {
    return std::hash<std::string>()(error_.domain) ^ static_cast<std::size_t>(error_.code);
}

std::optional<Error> underlyingError(const Error& error) {
    if (!error.userInfo) return std::nullopt;
    auto boxed = error.userInfo->objectForKeyAs<ErrorObject>(kUnderlyingErrorKey);
    if (!boxed) return std::nullopt;
    return boxed->error();
}

} // namespace base
