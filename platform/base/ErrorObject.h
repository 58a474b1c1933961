#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Error.h"
#include "platform/base/Object.h"

namespace base {

// userInfo keys the phone platform's errors use besides kLocalizedDescriptionKey.
inline constexpr std::string_view kUnderlyingErrorKey = "NSUnderlyingError";
inline constexpr std::string_view kLocalizedFailureReasonKey = "NSLocalizedFailureReason";

// An Error as an object, so that one error can carry another in its userInfo
// (under kUnderlyingErrorKey) or travel in any collection.
class ErrorObject final : public Object {
    QV_CLASS_NAMED(ErrorObject, "NSError", Object)

    static std::shared_ptr<ErrorObject> make(Error error);

    ErrorObject() = default;
    explicit ErrorObject(Error error) : error_(std::move(error)) {}

    const Error& error() const { return error_; }

    // Equal when domain, code and userInfo are.
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override { return error_.description(); }

private:
    Error error_;
};

// The error stored under kUnderlyingErrorKey in the userInfo, if any.
std::optional<Error> underlyingError(const Error& error);

} // namespace base
