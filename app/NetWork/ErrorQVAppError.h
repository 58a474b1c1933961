#pragma once

// The app's errors as screens see them: one error domain, the server's
// failure code as text with the server's message, and the text a screen
// shows for any error (a time-out, a network failure, or the message).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Error.h"

inline constexpr std::string_view kQVAppErrorDomain = "com.korvu.quenvar.errorDomain";
// userInfo keys of app errors.
inline constexpr std::string_view kQVErrorCodeKey = "error_code";
inline constexpr std::string_view kQVErrorMessageKey = "error_msg";

// Domains of the failures the network layer reports, with the phone
// platform's names and codes.
inline constexpr std::string_view kNSURLErrorDomain = "NSURLErrorDomain";
inline constexpr std::string_view kNSPOSIXErrorDomain = "NSPOSIXErrorDomain";
inline constexpr std::int64_t kNSURLErrorCancelled = -999;
inline constexpr std::int64_t kNSURLErrorTimedOut = -1001;
inline constexpr std::int64_t kNSURLErrorNotConnectedToInternet = -1009;

// The texts screens show.
inline constexpr std::string_view kQVTimedOutText = "连接超时";
inline constexpr std::string_view kQVNetworkFailureText = "网络连接失败，请稍后再试";

// An app error (code 0) with "error_code" = `code` and, when given,
// "error_msg" = `message`.
base::Error errorWithCode(std::string_view code, std::optional<std::string_view> message = std::nullopt);
// The same with an HTTP status attached.
base::Error errorWithCode(std::string_view code, std::optional<std::string_view> message, std::int64_t httpStatusCode);

// A new error with the same domain, code and userInfo entries, without the
// attached HTTP status; nothing for nothing.
std::optional<base::Error> errorWithNSError(const base::Error* error);
inline std::optional<base::Error> errorWithNSError(const std::optional<base::Error>& error) {
    return errorWithNSError(error ? &*error : nullptr);
}

// The server's failure code ("INVALID_TOKEN", "LOGIN_INNEED", ...), if any.
std::optional<std::string> codeForError(const base::Error& error);
// What a screen shows for the error: "连接超时" for a time-out, "网络连接失败，
// 请稍后再试" for network failures, otherwise the error's message (the
// network text again when there is none).
std::string titleForError(const base::Error& error);

// The HTTP status attached to the error; 0 when none was. The status rides
// on the error's userInfo object, which copies of one error share as they
// would share one error object; an error without userInfo gets an empty one
// to carry it.
void setHttpStatusCode(base::Error& error, std::int64_t status);
std::int64_t httpStatusCode(const base::Error& error);

// Copies of two fixed errors (code -1, no "error_code"): "未知错误!" and the
// sign-in request "需要登陆" (failure reason "LOGIN_INNEED").
base::Error qv_unkownError();
base::Error qv_notLoggedInError();
