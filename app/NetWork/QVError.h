#pragma once

// Errors with numeric codes in the app error domain, for argument checks
// and local failures, and the texts and tests screens apply to any error.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Error.h"
#include "platform/base/Object.h"

namespace base {
class Dictionary;
}

// userInfo keys of argument errors.
inline constexpr std::string_view kQVErrorArgumentNameKey = "com.korvu.quenvar.QVErrorArgumentNameKey";
inline constexpr std::string_view kQVErrorArgumentValueKey = "com.korvu.quenvar.QVErrorArgumentValueKey";
inline constexpr std::string_view kQVErrorArgumentCollectionKey = "com.korvu.quenvar.QVErrorArgumentCollectionKey";

// Class methods only: there are no QVError instances.
class QVError {
public:
    QVError() = delete;

    using Message = std::optional<std::string_view>;
    using Underlying = std::optional<base::Error>;
    using Name = std::optional<std::string_view>;

    static std::string_view errorDomain();

    // An error of the app domain with `code`; "error_msg" and the underlying
    // error (kUnderlyingErrorKey) when given; no userInfo when it would be empty.
    static base::Error errorWithCode(std::int64_t code, Message message, const Underlying& underlyingError = std::nullopt);
    // The same on top of a copy of `userInfo` (may be null).
    static base::Error errorWithCode(std::int64_t code, const base::Dictionary* userInfo, Message message,
                                     const Underlying& underlyingError);

    // Code 1. Without a message: "Invalid value for <name>: <value>".
    static base::Error invalidArgumentErrorWithName(Name name, const base::ObjectPtr& value, Message message,
                                                    const Underlying& underlyingError = std::nullopt);
    // Code 1. Without a message: "Invalid item (<item>) found in collection
    // for <name>: <collection>"; the item goes under the value key.
    static base::Error invalidCollectionErrorWithName(Name name, const base::ObjectPtr& collection,
                                                      const base::ObjectPtr& item, Message message,
                                                      const Underlying& underlyingError = std::nullopt);
    // Code 1, no value. Without a message: "Value for <name> is required."
    static base::Error requiredArgumentErrorWithName(Name name, Message message,
                                                     const Underlying& underlyingError = std::nullopt);
    // Code -1.
    static base::Error unknownErrorWithMessage(Message message);

    // The user text of an error: its "error_msg" for app errors (nothing
    // when absent), "连接超时" or "网络连接失败，请稍后再试" for URL-loading
    // errors, the localized description otherwise; nothing for nothing.
    static std::optional<std::string> messageWithError(const base::Error* error);
    static std::optional<std::string> messageWithError(const base::Error& error) { return messageWithError(&error); }

    // Whether the error, or the error underneath it, is one of the
    // connection failures (not connected, DNS, lost connection, time-out, ...).
    static bool errorIsNetworkError(const base::Error* error);
    static bool errorIsNetworkError(const base::Error& error) { return errorIsNetworkError(&error); }
};
