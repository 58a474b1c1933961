#pragma once

// Signs the user in (own account, WeChat, QQ, Sina Weibo), up (by phone) and
// out. A sign-in installs an interim token, fetches the profile with it, and
// then, one main-loop turn later, installs the profile and the final token,
// records own-account sign-ins in the history, answers the caller and posts
// the sign-in notification. The campaign tracker hears first.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/LoginGuide/QVLoginManagerLoginResult.h"
#include "platform/base/Error.h"

namespace base {
class Dictionary;
}
namespace ui {
class ViewController;
}
class QVLoginHistory;

// Posted on the main thread (object null, no user info).
inline constexpr std::string_view QVLoginSignInCompletionNotification =
    "com.korvu.quenvar.QVLoginSignInCompletionNotification";
inline constexpr std::string_view QVLoginSignUpCompletionNotification =
    "com.korvu.quenvar.QVLoginSignUpCompletionNotification";
inline constexpr std::string_view QVLoginSignOutCompletionNotification =
    "com.korvu.quenvar.QVLoginSignOutCompletionNotification";

// Platform numbers of logInWithPlatform.
inline constexpr int kQVLoginPlatformQuenVar = 0;
inline constexpr int kQVLoginPlatformWechat = 1;
inline constexpr int kQVLoginPlatformTencentQQ = 2;
inline constexpr int kQVLoginPlatformSinaWeibo = 3;

class QVLoginManagerV3 {
public:
    // A result and no error, or no result and an error; called once, on the main thread.
    using Handler = std::function<void(const std::shared_ptr<QVLoginManagerLoginResult>& result,
                                       const std::optional<base::Error>& error)>;

    static QVLoginManagerV3& defaultManager();

    // Loaded from the user defaults on first use, then kept.
    QVLoginHistory& history();

    // Platform 0 reads "username", "password" (as typed) and an optional
    // "captcha" from the parameters; 1 to 3 hand the view controller to the
    // platform's adapter. Any other number starts nothing and never calls the handler.
    // When the view controller given (the screen that asked) is gone, or was in
    // a stack and has left it, before the answer is complete, nothing is stored
    // and the handler hears an error; an empty one always takes the answer.
    void logInWithPlatform(int platform, const std::shared_ptr<const base::Dictionary>& parameters,
                           const std::weak_ptr<ui::ViewController>& viewController, Handler handler);

    // Signs up with the phone, the password as typed and the SMS code, then signs in.
    void signUpWithPhoneNumber(const std::string& phoneNumber, const std::string& password,
                               const std::string& SMSPassword, Handler handler);

    // Removes the token (and its keychain item and guard), then the profile
    // (and its stored copy), then posts QVLoginSignOutCompletionNotification.
    // The login history and other preferences stay.
    void logOut();

    // Makes the request layer sign the user out through this manager when a
    // reply says the token is invalid. Called once at start-up, on the main
    // thread (the request layer cannot call up into this one).
    static void installInvalidTokenSignOut();

    static std::string messageWithSinaWeiboCode(int code);

    // Tests: the history is read again from the current data root at next use.
    void resetHistoryForTesting();

private:
    QVLoginManagerV3();
    ~QVLoginManagerV3();

    void quenvarLogIn(const std::string& username, const std::string& password, const std::string& captcha,
                      std::function<bool()> stillWaiting, Handler handler);
    void wechatLogIn(const std::weak_ptr<ui::ViewController>& viewController, Handler handler);
    void tencentQQLogIn(const std::weak_ptr<ui::ViewController>& viewController, Handler handler);
    void sinaWeiboLogIn(const std::weak_ptr<ui::ViewController>& viewController, Handler handler);
    void loginResultWithAccessTokenInfo(const base::ObjectPtr& data, const std::optional<std::string>& accountString,
                                        std::string_view platform, std::function<bool()> stillWaiting,
                                        Handler handler);
    void signUpResultWithAccessTokenInfo(const base::ObjectPtr& data, const std::string& accountString,
                                         std::string_view platform, Handler handler);

    std::unique_ptr<QVLoginHistory> history_;
};
