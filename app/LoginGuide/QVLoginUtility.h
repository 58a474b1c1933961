#pragma once

// The account requests of sign-in and sign-up: the three outside-platform
// logins, the user-info request that yields the profile, and the phone
// sign-up. Each handler runs once, on the main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/NetWork/BaseRequest.h"
#include "platform/base/Error.h"
#include "platform/base/Object.h"

namespace base {
class Date;
class Dictionary;
}
namespace ui {
class BarButtonItem;
class Button;
}
class QVProfile;

class QVLoginUtility {
public:
    // (the reply's data object, the error)
    using Handler = std::function<void(const base::ObjectPtr& data, const std::optional<base::Error>& error)>;
    using ProfileHandler =
        std::function<void(const std::shared_ptr<QVProfile>& profile, const std::optional<base::Error>& error)>;

    QVLoginUtility() = delete;

    // Bar items of the sign-in screens: the skin image, plain style, the
    // action sent to the target (held weakly).
    static std::shared_ptr<ui::BarButtonItem> loginBackItemTarget(const std::shared_ptr<base::Object>& target,
                                                                  std::string_view action);
    static std::shared_ptr<ui::BarButtonItem> signUpBackItemTarget(const std::shared_ptr<base::Object>& target,
                                                                   std::string_view action);
    static std::shared_ptr<ui::BarButtonItem> doneItemTarget(const std::shared_ptr<base::Object>& target,
                                                             std::string_view action);

    // 40 x 40 image buttons at the origin; the action goes out on touch-up-inside.
    static std::shared_ptr<ui::Button> loginTencentQQButtonWithTarget(const std::shared_ptr<base::Object>& target,
                                                                      std::string_view action);
    static std::shared_ptr<ui::Button> loginSinaWeiboButtonWithTarget(const std::shared_ptr<base::Object>& target,
                                                                      std::string_view action);
    static std::shared_ptr<ui::Button> loginWechatButtonWithTarget(const std::shared_ptr<base::Object>& target,
                                                                   std::string_view action);
    static std::shared_ptr<ui::Button> loginQuenVarButtonWithTarget(const std::shared_ptr<base::Object>& target,
                                                                    std::string_view action);

    // POST "v1/login/wechat" with token = Base64 of {"code"} (an empty object without a code).
    static BaseRequest::Pointer sendLoginRequestWithWechatCode(const std::optional<std::string>& code, Handler handler);
    // POST "v1/login/qq" with token = Base64 of {"access_token", "expires_in", "openid"}.
    static BaseRequest::Pointer sendLoginRequestWithQQAuthToken(const std::string& token,
                                                                const std::shared_ptr<base::Date>& expiration,
                                                                const std::string& openID, Handler handler);
    // POST "v1/login/wb" with token = Base64 of {"access_token", "expires_in", "uid"}.
    static BaseRequest::Pointer sendLoginRequestWithSinaWeiboAuthToken(const std::string& token,
                                                                       const std::shared_ptr<base::Date>& expiration,
                                                                       const std::string& userID, Handler handler);
    // GET "v1/user/get": a profile, or no profile and the error.
    static BaseRequest::Pointer sendUserInfoRequestWithHandler(ProfileHandler handler);
    // POST "v1/register/m" with "tel", "captcha" (the SMS code) and "password" (a digest).
    static BaseRequest::Pointer sendSignUpRequestWithPhoneNumber(const std::string& phoneNumber,
                                                                 const std::string& password,
                                                                 const std::string& SMSPassword, Handler handler);

    // The "token" parameter of the platform logins: Base64 of the compact JSON
    // text; "" when no JSON text can be made.
    static std::string platformToken(const base::Dictionary& members);
    // Whole seconds from now until `expiration`, toward zero; 0 without a date.
    static long long expiresInFromDate(const std::shared_ptr<base::Date>& expiration);
};
