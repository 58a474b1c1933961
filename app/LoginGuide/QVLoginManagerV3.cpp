#include "app/LoginGuide/QVLoginManagerV3.h"

#include <spdlog/spdlog.h>

#include "app/NetWork/QVCampaignTracker.h"
#include "app/LoginGuide/QVLoginHistory.h"
#include "app/LoginGuide/QVLoginUtility.h"
#include "app/LoginGuide/QVTPPManager.h"
#include "app/LoginGuide/QVTPPSinaWeibo.h"
#include "app/LoginGuide/QVTPPTencentQQ.h"
#include "app/LoginGuide/QVTPPWeChat.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/BaseRequestEnvironment.h"
#include "app/NetWork/QVError.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/outside/TencentOAuth.h"
#include "platform/outside/WXApi.h"
#include "platform/outside/WeiboSDK.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

const std::vector<std::string> kWeChatLoginScopes = {"snsapi_userinfo", "snsapi_base"};
const std::vector<std::string> kTencentQQLoginScopes = {"get_user_info", "get_simple_userinfo"};
const std::vector<std::string> kSinaWeiboLoginScopes = {"all", "follow_app_official_microblog"};

std::string loginParameterText(const std::shared_ptr<const base::Dictionary>& parameters, std::string_view key) {
    if (!parameters) return {};
    auto value = base::as<base::String>(parameters->objectForKey(key));
    return value ? value->utf8() : std::string();
}

// "token", "secretKey" and "zbtk" as texts; null when absent or empty.
std::shared_ptr<base::String> credentialText(const base::Dictionary& data, std::string_view key) {
    auto value = data.objectForKey(key);
    if (auto text = base::as<base::String>(value)) return text->utf8().empty() ? nullptr : base::String::make(text->utf8());
    if (value && value->valueKind() == base::ValueKind::Number) return base::String::make(value->description());
    return nullptr;
}

struct LoginCredential {
    std::shared_ptr<base::String> token;
    std::shared_ptr<base::String> secretKey;
    std::shared_ptr<base::String> zbtk;
};

// The credential of a reply; nothing when the token or the secret key is missing.
std::optional<LoginCredential> loginCredential(const base::ObjectPtr& data) {
    auto dictionary = base::as<base::Dictionary>(data);
    if (!dictionary) return std::nullopt;
    LoginCredential credential{credentialText(*dictionary, "token"), credentialText(*dictionary, "secretKey"),
                               credentialText(*dictionary, "zbtk")};
    if (!credential.token || !credential.secretKey) return std::nullopt;
    return credential;
}

std::shared_ptr<QVAccessToken> loginToken(const std::shared_ptr<base::String>& userID, std::string_view platform,
                                          const LoginCredential& credential) {
    return QVAccessToken::create(userID, base::String::make(platform), credential.token, credential.secretKey,
                                 credential.zbtk, base::Date::distantFuture(), base::Date::now());
}

void failLogin(const QVLoginManagerV3::Handler& handler, const base::Error& error) {
    if (handler) handler(nullptr, error);
}

// Whether a screen is in a navigation stack, presented, or a window's root.
// A popped screen leaves its stack at once (its view may still slide out).
bool screenIsPlaced(const ui::ViewController& screen) {
    if (screen.navigationController() || screen.parentViewController() || screen.presentingViewController())
        return true;
    const auto& view = screen.viewIfLoaded();
    auto window = view ? view->window() : nullptr;
    return window && window->rootViewController().get() == &screen;
}

// Whether the screen that asked still waits for the answer. A caller without
// a screen always does; a screen that is gone, or that was placed when it
// asked and has left every stack since, no longer does, and a session it
// asked for must not be stored behind the user's back.
std::function<bool()> requesterStillWaiting(const std::weak_ptr<ui::ViewController>& requester) {
    const std::weak_ptr<ui::ViewController> none;
    if (!requester.owner_before(none) && !none.owner_before(requester)) return [] { return true; };
    auto screen = requester.lock();
    const bool placed = screen && screenIsPlaced(*screen);
    return [requester, placed] {
        auto live = requester.lock();
        return live && (!placed || screenIsPlaced(*live));
    };
}

base::Error abandonedLogin() {
    spdlog::info("sign-in answer dropped: the screen that asked for it has gone");
    return QVError::errorWithCode(-2, "登录已取消");
}

} // namespace

QVLoginManagerV3::QVLoginManagerV3() = default;
QVLoginManagerV3::~QVLoginManagerV3() = default;

QVLoginManagerV3& QVLoginManagerV3::defaultManager() {
    static QVLoginManagerV3 manager;
    return manager;
}

QVLoginHistory& QVLoginManagerV3::history() {
    if (!history_) history_ = std::make_unique<QVLoginHistory>();
    return *history_;
}

void QVLoginManagerV3::resetHistoryForTesting() { history_.reset(); }

void QVLoginManagerV3::logInWithPlatform(int platform, const std::shared_ptr<const base::Dictionary>& parameters,
                                         const std::weak_ptr<ui::ViewController>& viewController, Handler handler) {
    switch (platform) {
    case kQVLoginPlatformQuenVar:
        quenvarLogIn(loginParameterText(parameters, "username"), loginParameterText(parameters, "password"),
                     loginParameterText(parameters, "captcha"), requesterStillWaiting(viewController),
                     std::move(handler));
        return;
    case kQVLoginPlatformWechat: wechatLogIn(viewController, std::move(handler)); return;
    case kQVLoginPlatformTencentQQ: tencentQQLogIn(viewController, std::move(handler)); return;
    case kQVLoginPlatformSinaWeibo: sinaWeiboLogIn(viewController, std::move(handler)); return;
    default: return;  // nothing to start, nobody to answer
    }
}

void QVLoginManagerV3::quenvarLogIn(const std::string& username, const std::string& password,
                                    const std::string& captcha, std::function<bool()> stillWaiting,
                                    Handler handler) {
    auto parameters = base::MutableDictionary::make();
    parameters->setObjectForKey(base::String::make(username), "userName");
    parameters->setObjectForKey(base::String::make(md5(password)), "password");
    std::uint32_t type = kQVRequestTypePost;
    if (!captcha.empty()) {
        parameters->setObjectForKey(base::String::make(captcha), "captcha");
        type = kQVRequestTypeSendCookie;
    }
    BaseRequest::sendPostRequestWithMethod(
        "v1/login", parameters->immutableCopy(), type,
        [this, username, stillWaiting, handler = std::move(handler)](const base::ObjectPtr&, const base::ObjectPtr& data,
                                                                     const std::optional<base::Error>& error) {
            if (error) return failLogin(handler, *error);
            if (!base::as<base::Dictionary>(data))
                return failLogin(handler, QVError::errorWithCode(-1, "岚屿登陆接口解析错误！"));
            loginResultWithAccessTokenInfo(data, username, kQVAccessTokenPlatformQuenVarSignIn, stillWaiting, handler);
        });
}

void QVLoginManagerV3::wechatLogIn(const std::weak_ptr<ui::ViewController>& viewController, Handler handler) {
    auto adapter = QVTPPManager::sharedInstance().weChat();
    adapter->authorizeWithPermissions(
        kWeChatLoginScopes, viewController,
        [this, adapter, stillWaiting = requesterStillWaiting(viewController), handler = std::move(handler)](
            const base::ObjectPtr& response, const std::optional<base::Error>& error) {
            if (error) return failLogin(handler, *error);
            auto auth = std::dynamic_pointer_cast<outside::SendAuthResp>(response);
            if (!auth) return failLogin(handler, QVError::errorWithCode(-1, "微信回调响应类异常！"));
            if (auth->errCode != 0) {
                if (auth->errCode == -2) return failLogin(handler, QVError::errorWithCode(-2, "您取消了授权!"));
                return failLogin(handler, QVError::errorWithCode(auth->errCode, auth->errStr));
            }
            if (!adapter->consumeAuthorizationState(auth->state))
                return failLogin(handler, QVError::errorWithCode(-1, "微信响应类程序表示错误！"));
            QVLoginUtility::sendLoginRequestWithWechatCode(
                auth->code,
                [this, stillWaiting, handler](const base::ObjectPtr& data, const std::optional<base::Error>& failure) {
                    if (failure) return failLogin(handler, *failure);
                    if (!base::as<base::Dictionary>(data))
                        return failLogin(handler, QVError::errorWithCode(-1, "登录解析异常"));
                    loginResultWithAccessTokenInfo(data, std::nullopt, kQVAccessTokenPlatformWechat, stillWaiting,
                                                   handler);
                });
        });
}

void QVLoginManagerV3::tencentQQLogIn(const std::weak_ptr<ui::ViewController>& viewController, Handler handler) {
    QVTPPManager::sharedInstance().tencentQQ()->authorizeWithPermissions(
        kTencentQQLoginScopes, viewController,
        [this, stillWaiting = requesterStillWaiting(viewController), handler = std::move(handler)](
            const base::ObjectPtr& response, const std::optional<base::Error>& error) {
            if (error) return failLogin(handler, *error);
            auto oauth = std::dynamic_pointer_cast<outside::TencentOAuth>(response);
            if (!oauth) return failLogin(handler, QVError::errorWithCode(-1, "QQ授权类异常!"));
            QVLoginUtility::sendLoginRequestWithQQAuthToken(
                oauth->accessToken(), oauth->expirationDate(), oauth->openId(),
                [this, stillWaiting, handler](const base::ObjectPtr& data, const std::optional<base::Error>& failure) {
                    if (failure) return failLogin(handler, *failure);
                    if (!base::as<base::Dictionary>(data))
                        return failLogin(handler, QVError::errorWithCode(-1, "QQ登陆接口解析错误！"));
                    loginResultWithAccessTokenInfo(data, std::nullopt, kQVAccessTokenPlatformTencentQQ, stillWaiting,
                                                   handler);
                });
        });
}

void QVLoginManagerV3::sinaWeiboLogIn(const std::weak_ptr<ui::ViewController>& viewController, Handler handler) {
    QVTPPManager::sharedInstance().sinaWeibo()->authorizeWithPermissions(
        kSinaWeiboLoginScopes, viewController,
        [this, stillWaiting = requesterStillWaiting(viewController), handler = std::move(handler)](
            const base::ObjectPtr& response, const std::optional<base::Error>& error) {
            if (error) return failLogin(handler, *error);
            auto auth = std::dynamic_pointer_cast<outside::WBAuthorizeResponse>(response);
            if (!auth) return failLogin(handler, QVError::errorWithCode(-1, "新浪微博授权类异常!"));
            if (auth->statusCode != 0)
                return failLogin(handler,
                                 QVError::errorWithCode(auth->statusCode, messageWithSinaWeiboCode(auth->statusCode)));
            QVLoginUtility::sendLoginRequestWithSinaWeiboAuthToken(
                auth->accessToken, auth->expirationDate, auth->userID,
                [this, stillWaiting, handler](const base::ObjectPtr& data, const std::optional<base::Error>& failure) {
                    if (failure) return failLogin(handler, *failure);
                    if (!base::as<base::Dictionary>(data))
                        return failLogin(handler, QVError::errorWithCode(-1, "新浪微博登陆接口解析错误！"));
                    loginResultWithAccessTokenInfo(data, std::nullopt, kQVAccessTokenPlatformSinaWeibo, stillWaiting,
                                                   handler);
                });
        });
}

std::string QVLoginManagerV3::messageWithSinaWeiboCode(int code) {
    switch (code) {
    case 0: return "授权成功";
    case -1: return "你取消了登录";
    case -2: return "新浪微博发送失败";
    case -3: return "新浪微博授权失败";
    case -4: return "用户取消安装微博客户端";
    case -99: return "不支持的请求";
    case -100: return "未知错误";
    default: return "未知";
    }
}

void QVLoginManagerV3::loginResultWithAccessTokenInfo(const base::ObjectPtr& data,
                                                      const std::optional<std::string>& accountString,
                                                      std::string_view platform,
                                                      std::function<bool()> stillWaiting, Handler handler) {
    if (!stillWaiting()) return failLogin(handler, abandonedLogin());
    auto credential = loginCredential(data);
    if (!credential) return failLogin(handler, QVError::errorWithCode(-1, "获取Token错误"));
    auto interim = loginToken(nullptr, platform, *credential);
    QVAccessToken::setCurrentAccessToken(interim, false);
    std::string platformValue(platform);
    QVLoginUtility::sendUserInfoRequestWithHandler(
        [this, credential = *credential, accountString, platformValue, stillWaiting, handler = std::move(handler)](
            const std::shared_ptr<QVProfile>& profile, const std::optional<base::Error>& error) {
            if (error || !profile || !stillWaiting()) {
                // The keychain keeps whatever it held before this sign-in.
                QVAccessToken::setCurrentAccessToken(nullptr, false);
                if (!error && profile) return failLogin(handler, abandonedLogin());
                return failLogin(handler, error ? *error : QVError::errorWithCode(-1, "获取资料失败！请重试"));
            }
            auto finalToken = loginToken(profile->userID(), platformValue, credential);
            base::RunLoop::main().post([this, profile, finalToken, accountString, platformValue, stillWaiting, handler] {
                if (!stillWaiting()) {
                    QVAccessToken::setCurrentAccessToken(nullptr, false);
                    return failLogin(handler, abandonedLogin());
                }
                QVProfile::setCurrentProfile(profile);
                QVAccessToken::setCurrentAccessToken(finalToken, true);
                if (platformValue == kQVAccessTokenPlatformQuenVarSignIn) {
                    auto item = std::make_shared<QVLoginAccounHistoryItem>();
                    item->accountString = base::String::make(accountString.value_or(""));
                    item->nickname = profile->username;
                    item->setRefreshDate(profile->refreshDate);
                    item->avatarURL = profile->avatarURL;
                    history().insert(item);
                }
                if (handler) handler(QVLoginManagerLoginResult::initWithToken(finalToken, profile, false), std::nullopt);
                postNotificationOnMainThreadWithName(std::string(QVLoginSignInCompletionNotification));
            });
            if (!profile->userIDText().empty()) QVCampaignTracker::shared().onLogin(profile->userIDText());
        });
}

void QVLoginManagerV3::signUpWithPhoneNumber(const std::string& phoneNumber, const std::string& password,
                                             const std::string& SMSPassword, Handler handler) {
    QVLoginUtility::sendSignUpRequestWithPhoneNumber(
        phoneNumber, md5(password), SMSPassword,
        [this, phoneNumber, handler = std::move(handler)](const base::ObjectPtr& data,
                                                          const std::optional<base::Error>& error) {
            if (error) return failLogin(handler, *error);
            signUpResultWithAccessTokenInfo(data, phoneNumber, kQVAccessTokenPlatformQuenVarSignUp, handler);
        });
}

void QVLoginManagerV3::signUpResultWithAccessTokenInfo(const base::ObjectPtr& data, const std::string& accountString,
                                                       std::string_view platform, Handler handler) {
    // A reply without a usable credential is refused before any profile request.
    auto credential = loginCredential(data);
    if (!credential) return failLogin(handler, QVError::errorWithCode(-1, "获取Token错误"));
    QVAccessToken::setCurrentAccessToken(loginToken(nullptr, platform, *credential), false);
    std::string platformValue(platform);
    QVLoginUtility::sendUserInfoRequestWithHandler(
        [this, credential = *credential, accountString, platformValue, handler = std::move(handler)](
            const std::shared_ptr<QVProfile>& profile, const std::optional<base::Error>& error) {
            if (error || !profile) {
                // A failed sign-up leaves no token behind, in memory or in the keychain.
                QVAccessToken::setCurrentAccessToken(nullptr, true);
                return failLogin(handler, error ? *error : QVError::errorWithCode(-1, "获取资料失败！请重试"));
            }
            auto finalToken = loginToken(profile->userID(), platformValue, credential);
            base::RunLoop::main().post([this, profile, finalToken, accountString, handler] {
                QVProfile::setCurrentProfile(profile);
                QVAccessToken::setCurrentAccessToken(finalToken, true);
                auto item = std::make_shared<QVLoginAccounHistoryItem>();
                item->accountString = base::String::make(accountString);
                item->nickname = profile->username;
                item->setRefreshDate(profile->refreshDate);
                item->avatarURL = profile->avatarURL;
                history().insert(item);
                if (handler) handler(QVLoginManagerLoginResult::initWithToken(finalToken, profile, false), std::nullopt);
                postNotificationOnMainThreadWithName(std::string(QVLoginSignUpCompletionNotification));
                postNotificationOnMainThreadWithName(std::string(QVLoginSignInCompletionNotification));
            });
            if (!profile->userIDText().empty()) QVCampaignTracker::shared().onRegister(profile->userIDText());
        });
}

void QVLoginManagerV3::installInvalidTokenSignOut() {
    baseRequestEnvironment().logOut = [] { defaultManager().logOut(); };
}

void QVLoginManagerV3::logOut() {
    QVAccessToken::setCurrentAccessToken(nullptr, true);
    QVProfile::setCurrentProfile(nullptr);
    postNotificationOnMainThreadWithName(std::string(QVLoginSignOutCompletionNotification));
}
