#pragma once

#include <string_view>

// Posted on the main thread (object null, no user info).
inline constexpr std::string_view QVLoginSignInCompletionNotification =
    "com.korvu.quenvar.QVLoginSignInCompletionNotification";
inline constexpr std::string_view QVLoginSignUpCompletionNotification =
    "com.korvu.quenvar.QVLoginSignUpCompletionNotification";
inline constexpr std::string_view QVLoginSignOutCompletionNotification =
    "com.korvu.quenvar.QVLoginSignOutCompletionNotification";

// Signs the user in and out; one instance for the process.
class QVLoginManagerV3 {
public:
    static QVLoginManagerV3& defaultManager();

    // Removes the token (and its keychain item and guard), then the profile
    // (and its stored copy), then posts QVLoginSignOutCompletionNotification.
    // The login history and other preferences stay.
    void logOut();

private:
    QVLoginManagerV3() = default;
};
