#include "app/LoginGuide/QVLoginUtility.h"

#include "app/NetWork/QVError.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/CommonFunc.h"
#include "app/Tools/Category/DictionaryQVAdd.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

BaseRequest::Parameters loginTokenParameters(const base::Dictionary& members) {
    auto parameters = base::MutableDictionary::make();
    parameters->setObjectForKey(base::String::make(QVLoginUtility::platformToken(members)), "token");
    return parameters->immutableCopy();
}

BaseRequest::CompleteBlock loginDataBlock(QVLoginUtility::Handler handler) {
    return [handler = std::move(handler)](const base::ObjectPtr&, const base::ObjectPtr& data,
                                          const std::optional<base::Error>& error) {
        if (handler) handler(data, error);
    };
}

std::shared_ptr<base::MutableDictionary> outsideTokenMembers(const std::string& token, const std::shared_ptr<base::Date>& expiration,
                                              std::string_view idKey, const std::string& id) {
    auto members = base::MutableDictionary::make();
    members->setObjectForKey(base::String::make(token), "access_token");
    members->setObjectForKey(base::Number::make(QVLoginUtility::expiresInFromDate(expiration)), "expires_in");
    members->setObjectForKey(base::String::make(id), idKey);
    return members;
}

} // namespace

std::string QVLoginUtility::platformToken(const base::Dictionary& members) {
    auto text = jsonStringEncoded(members);
    return text ? CommonFunc::base64StringFromText(*text) : std::string();
}

long long QVLoginUtility::expiresInFromDate(const std::shared_ptr<base::Date>& expiration) {
    if (!expiration) return 0;
    return static_cast<long long>(expiration->timeIntervalSinceNow());
}

BaseRequest::Pointer QVLoginUtility::sendLoginRequestWithWechatCode(const std::optional<std::string>& code,
                                                                    Handler handler) {
    auto members = base::MutableDictionary::make();
    if (code) members->setObjectForKey(base::String::make(*code), "code");
    return BaseRequest::sendPostRequestWithMethod("v1/login/wechat", loginTokenParameters(*members),
                                                  loginDataBlock(std::move(handler)));
}

BaseRequest::Pointer QVLoginUtility::sendLoginRequestWithQQAuthToken(const std::string& token,
                                                                     const std::shared_ptr<base::Date>& expiration,
                                                                     const std::string& openID, Handler handler) {
    return BaseRequest::sendPostRequestWithMethod("v1/login/qq",
                                                  loginTokenParameters(*outsideTokenMembers(token, expiration, "openid", openID)),
                                                  loginDataBlock(std::move(handler)));
}

BaseRequest::Pointer QVLoginUtility::sendLoginRequestWithSinaWeiboAuthToken(const std::string& token,
                                                                            const std::shared_ptr<base::Date>& expiration,
                                                                            const std::string& userID, Handler handler) {
    return BaseRequest::sendPostRequestWithMethod("v1/login/wb",
                                                  loginTokenParameters(*outsideTokenMembers(token, expiration, "uid", userID)),
                                                  loginDataBlock(std::move(handler)));
}

BaseRequest::Pointer QVLoginUtility::sendUserInfoRequestWithHandler(ProfileHandler handler) {
    return BaseRequest::sendGetRequestWithMethod(
        "v1/user/get", nullptr,
        [handler = std::move(handler)](const base::ObjectPtr&, const base::ObjectPtr& data,
                                       const std::optional<base::Error>& error) {
            if (!handler) return;
            if (error) {
                handler(nullptr, error);
                return;
            }
            handler(QVProfile::profileWithUserInfo(data), std::nullopt);
        });
}

BaseRequest::Pointer QVLoginUtility::sendSignUpRequestWithPhoneNumber(const std::string& phoneNumber,
                                                                      const std::string& password,
                                                                      const std::string& SMSPassword, Handler handler) {
    auto parameters = base::MutableDictionary::make();
    parameters->setObjectForKey(base::String::make(phoneNumber), "tel");
    parameters->setObjectForKey(base::String::make(SMSPassword), "captcha");
    parameters->setObjectForKey(base::String::make(password), "password");
    return BaseRequest::sendPostRequestWithMethod(
        "v1/register/m", parameters->immutableCopy(),
        [handler = std::move(handler)](const base::ObjectPtr&, const base::ObjectPtr& data,
                                       const std::optional<base::Error>& error) {
            if (!handler) return;
            if (!error && !base::as<base::Dictionary>(data)) {
                handler(data, QVError::errorWithCode(-1, "JSON类型异常"));
                return;
            }
            handler(data, error);
        });
}
