// The account, user and profile endpoints of the shared request manager.

#include <cstdlib>

#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/HomeRequestParameters.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/CommonFunc.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "app/Tools/ToolsHelper.h"
#include "app/Tools/UserHomeTownObject.h"
#include "platform/base/Array.h"
#include "platform/base/Data.h"
#include "platform/base/Date.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Json.h"
#include <spdlog/spdlog.h>
#include "platform/base/MutableArray.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"

using home_request::getData;
using home_request::reportedFailure;
using home_request::textParameters;

namespace {

constexpr std::string_view kUserObjectArchiveKey = "UserObject";
constexpr std::string_view kSignInCompletionNotification = "com.korvu.quenvar.QVLoginSignInCompletionNotification";
constexpr double kAvatarMinimumSide = 600;

using StringPtr = std::shared_ptr<base::String>;

StringPtr makeText(std::string_view value) { return base::String::make(value); }

std::shared_ptr<AppUser> currentUser() { return QVApp::sharedApp().currentUser(); }

std::shared_ptr<AppUser> currentUserCreatingOne() {
    auto user = currentUser();
    if (!user) {
        user = std::make_shared<AppUser>();
        QVApp::sharedApp().setCurrentUser(user);
    }
    return user;
}

void announceUserInfoUpdate() { postNotificationOnMainThreadWithName(std::string(kAppUserInfoUpdateNotification)); }

std::int64_t userIdNumber(std::string_view id) { return std::strtoll(std::string(id).c_str(), nullptr, 10); }

// A GET whose data holds the wait before the next SMS code ("sens", 60 when absent).
HomeRequestManager::RequestPtr requestSmsCode(std::string_view path, std::shared_ptr<const base::Dictionary> parameters,
                                              std::uint32_t requestType, HomeRequestManager::WaitSuccess success,
                                              HomeRequestManager::Failure failed) {
    return BaseRequest::sendGetRequestWithMethod(
        path, parameters, requestType,
        [success = std::move(success), failed = std::move(failed)](
            const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            if (reportedFailure(error, failed)) return;
            const auto wait = numberForKey(data, "sens");
            if (success) success(wait ? wait->longLongValue() : 60);
        });
}

HomeRequestManager::RequestPtr post(std::string_view path, std::shared_ptr<const base::Dictionary> parameters,
                                    std::uint32_t requestType,
                                    std::function<void(const base::ObjectPtr& data)> onSuccess,
                                    HomeRequestManager::Failure failed) {
    return BaseRequest::sendPostRequestWithMethod(
        path, parameters, requestType,
        [onSuccess = std::move(onSuccess), failed = std::move(failed)](
            const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            if (reportedFailure(error, failed)) return;
            onSuccess(data);
        });
}

// A profile edit: the change is made only once the server accepted it.
HomeRequestManager::RequestPtr profileEdit(std::string_view path, std::shared_ptr<const base::Dictionary> parameters,
                                           std::function<void()> applyChange, HomeRequestManager::Done success,
                                           HomeRequestManager::Failure failed) {
    return post(
        path, parameters, kQVRequestTypePost,
        [applyChange = std::move(applyChange), success = std::move(success)](const base::ObjectPtr&) {
            if (applyChange) applyChange();
            if (success) success();
        },
        std::move(failed));
}

// The PNG bytes of an image (null for none or an image that will not encode).
std::shared_ptr<base::Data> pngDataOf(const std::shared_ptr<const gfx::Image>& image) {
    if (!image) return nullptr;
    auto bytes = image->pngData();
    if (!bytes) {
        spdlog::warn("avatar image could not be encoded: {}", bytes.error().localizedDescription());
        return nullptr;
    }
    return base::Data::make(std::span<const std::uint8_t>(bytes.value()));
}

// The image drawn at `size` points, keeping its scale.
std::shared_ptr<const gfx::Image> resized(const std::shared_ptr<const gfx::Image>& image, gfx::Size size) {
    const double scale = image->scale() > 0 ? image->scale() : 1;
    gfx::Bitmap bitmap(static_cast<int>(size.width * scale), static_cast<int>(size.height * scale));
    {
        gfx::Context context(bitmap);
        context.scale(scale, scale);
        image->drawInRect(context, gfx::Rect{0, 0, size.width, size.height});
    }
    return gfx::Image::withBitmap(std::move(bitmap), scale);
}

// The sign-in effects of the older sign-in requests: the reply's token
// becomes the current one, a signed-in user object is installed, and the
// sign-in is announced.
void signInWithReply(const base::ObjectPtr& data) {
    auto token = stringForKey(data, "token");
    auto secretKey = stringForKey(data, "secretKey");
    if (token && secretKey) {
        auto userId = stringForKey(data, "userId", stringForKey(data, "id"));
        QVAccessToken::setCurrentAccessToken(QVAccessToken::make(userId ? userId->utf8() : "",
                                                                 kQVAccessTokenPlatformQuenVarSignIn, token->utf8(),
                                                                 secretKey->utf8()));
    }
    auto user = std::make_shared<AppUser>();
    user->setIsLogined(true);
    QVApp::sharedApp().setCurrentUser(user);
    user->setSecretKey(secretKey);
    user->setToken(token);
    postNotificationOnMainThreadWithName(std::string(kSignInCompletionNotification));
}

} // namespace

HomeRequestManager::RequestPtr HomeRequestManager::getTouristToken(
    std::function<void(const std::shared_ptr<AppUser>&)> success, Failure failed) {
    return getData(
        "v1/token/tr", nullptr,
        [success = std::move(success)](const base::ObjectPtr& data) {
            auto user = std::make_shared<AppUser>();
            UserGlobalSetting::setLastLoginUserID(0);
            ToolsHelper::setObjectToFile(user, kUserObjectArchiveKey, 0);
            auto token = stringForKey(data, "token");
            auto secretKey = stringForKey(data, "secretKey");
            QVAccessToken::setCurrentAccessToken(
                QVAccessToken::create(nullptr, makeText(kQVAccessTokenPlatformTourist), token, secretKey, nullptr,
                                      base::Date::distantFuture(), base::Date::now()),
                false);
            QVProfile::setCurrentProfile(nullptr);
            if (success) success(user);
        },
        std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::getCaptcha(
    std::function<void(const std::shared_ptr<gfx::Image>&)> success, Failure failed) {
    auto request = BaseRequest::create(
        QVApp::sharedApp().config()->getCaptchUrl(), nullptr, kQVRequestTypeGet | kQVRequestTypeKeepCookie,
        [success = std::move(success), failed = std::move(failed)](
            const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            if (reportedFailure(error, failed)) return;
            std::shared_ptr<gfx::Image> image;
            if (auto bytes = base::as<base::Data>(data)) {
                if (auto decoded = gfx::Image::fromData(bytes->span())) image = decoded.value();
            }
            if (success) success(image);
        });
    request->run();
    return request;
}

HomeRequestManager::RequestPtr HomeRequestManager::getRegisterByPhone(std::string_view tel, std::string_view pcode,
                                                                      WaitSuccess success, Failure failed) {
    return requestSmsCode("v2/register/m_v", textParameters({{"tel", tel}, {"pcode", pcode}}),
                          kQVRequestTypeGet | kQVRequestTypeSendCookie, std::move(success), std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::getFindPasswordByPhone(std::string_view tel, std::string_view pcode,
                                                                          WaitSuccess success, Failure failed) {
    return requestSmsCode("v2/register/m_r_v", textParameters({{"tel", tel}, {"pcode", pcode}}),
                          kQVRequestTypeGet | kQVRequestTypeSendCookie, std::move(success), std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::getBindPasswordByPhone(std::string_view tel, WaitSuccess success,
                                                                          Failure failed) {
    return requestSmsCode("v1/mobile/bind_captcha", textParameters({{"tel", tel}}), kQVRequestTypeGet,
                          std::move(success), std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::sendFindPassWorld(std::string_view tel, std::string_view identify,
                                                                     std::string_view password, Done success,
                                                                     Failure failed) {
    // The digest travels in the query, where the request MAC covers it and
    // the server reads it; addresses are never logged with their query.
    return profileEdit("v1/pwd/reset", textParameters({{"tel", tel}, {"captcha", identify}, {"pwd", password}}), nullptr,
                       std::move(success), std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::sendBindTelNumber(std::string_view tel, std::string_view identify,
                                                                     Done success, Failure failed) {
    return profileEdit("/v1/mobile/bind", textParameters({{"tel", tel}, {"captcha", identify}}), nullptr,
                       std::move(success), std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::sendChangeName(std::string_view nickName, Done success,
                                                                  Failure failed) {
    return profileEdit(
        "v1/user/change_name", textParameters({{"nickName", nickName}}),
        [name = makeText(nickName)] {
            if (auto user = currentUser()) user->setUserName(name);
            announceUserInfoUpdate();
        },
        std::move(success), std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::sendSetGender(std::int64_t gender, Done success, Failure failed) {
    const std::string genderText = std::to_string(gender);
    return profileEdit(
        "v1/user/set_gender", textParameters({{"gender", genderText}}),
        [gender] {
            if (auto user = currentUser()) user->setGender(gender);
        },
        std::move(success), std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::sendSetBrith(std::string_view birthday, Done success,
                                                                Failure failed) {
    return profileEdit(
        "v1/user/set_birth", textParameters({{"birthStr", birthday}}),
        [birthday = makeText(birthday)] {
            if (auto user = currentUser()) user->setBirthday(birthday);
        },
        std::move(success), std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::sendSetCity(std::string_view city, Done success, Failure failed) {
    return profileEdit("v1/user/set_city", textParameters({{"city", city}}), nullptr, std::move(success),
                       std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::sendUploadAvatarRequestWithImage(
    const std::shared_ptr<const gfx::Image>& image, std::string_view up, DataSuccess success, Failure failed) {
    std::shared_ptr<const gfx::Image> source = image;
    if (source && (source->size().width * source->scale() < kAvatarMinimumSide ||
                   source->size().height * source->scale() < kAvatarMinimumSide)) {
        source = resized(source, gfx::Size{kAvatarMinimumSide, kAvatarMinimumSide});
    }
    auto parameters = base::MutableDictionary::make();
    if (auto png = pngDataOf(source)) parameters->setObjectForKey(png, "sourceImg");
    parameters->setObjectForKey(makeText(up), "up");
    return post(
        "v3/user/up_head_photo", parameters, kQVRequestTypeRaw,
        [success = std::move(success)](const base::ObjectPtr& data) {
            if (success) success(data);
        },
        std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::getAttentionCheck(std::string_view anchorId,
                                                                     std::function<void(bool followed)> success,
                                                                     Failure failed) {
    return getData(
        "/v1/attention/check", textParameters({{"id", anchorId}}),
        [success = std::move(success)](const base::ObjectPtr& data) {
            if (success) success(longLongForKey(data, "attentioned") != 0);
        },
        std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::sendChangeHeadImage(
    const std::shared_ptr<const gfx::Image>& image40, const std::shared_ptr<const gfx::Image>& image60,
    const std::shared_ptr<const gfx::Image>& image80, const std::shared_ptr<const gfx::Image>& image120,
    const std::shared_ptr<const gfx::Image>& sourceImage, std::string_view up,
    std::function<void(const std::string& headUrl)> success, Failure failed) {
    auto parameters = base::MutableDictionary::make();
    parameters->setObjectForKey(makeText(up), "up");
    const std::pair<const char*, const std::shared_ptr<const gfx::Image>*> images[] = {
        {"img40", &image40}, {"img60", &image60}, {"img80", &image80}, {"img120", &image120},
        {"sourceImg", &sourceImage}};
    for (const auto& [key, image] : images) {
        if (auto png = pngDataOf(*image)) parameters->setObjectForKey(png, key);
    }
    return post(
        "v1/user/up_head_photo", parameters, kQVRequestTypeRaw,
        [success = std::move(success)](const base::ObjectPtr& data) {
            auto headUrl = stringForKey(data, "img120", makeText(""));
            if (auto user = currentUser()) user->setHeadUrl(headUrl);
            announceUserInfoUpdate();
            if (success) success(headUrl->utf8());
        },
        std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::getUserInfo(Done success, Failure failed) {
    return getData(
        "v1/user/get", nullptr,
        [success = std::move(success)](const base::ObjectPtr& data) {
            auto user = currentUserCreatingOne();
            const auto empty = makeText("");
            const std::string userId = std::to_string(longLongForKey(data, "id"));
            user->setUserId(makeText(userId));
            user->setUserName(stringForKey(data, "nickName", empty));
            user->setHeadUrl(stringForKey(data, "faceUrl", empty));
            user->setNobleLevel(longLongForKey(data, "guizuLevel"));
            user->setAnchorLevel(longLongForKey(data, "anchorLevel"));
            user->isAnchor = longLongForKey(data, "isAnchor") != 0;
            user->setCoins(longLongForKey(data, "coins"));
            user->setGender(longLongForKey(data, "gender", -1));
            user->setPosterUrl(stringForKey(data, "posterUrl", empty));
            user->notice = stringForKey(data, "notice", empty);
            user->firstPlayTimeStr = stringForKey(data, "firstPlayTimeStr", empty);
            user->setTel(stringForKey(data, "phone", empty));
            user->setHasExp(longLongForKey(data, "hasExp"));
            user->setNeedExp(longLongForKey(data, "needExp"));
            const std::string cityCode = std::to_string(longLongForKey(data, "city"));
            user->setCityCode(makeText(cityCode));
            auto hometown = ToolsHelper::shareInstance().getHomwTownObjectWithCityCode(cityCode);
            user->setCityName(hometown ? hometown->city : nullptr);
            user->setProvince(hometown ? hometown->province : nullptr);
            user->setBirthday(stringForKey(data, "birthday", empty));
            user->setNewFeeds(longLongForKey(data, "newFeeds"));
            if (longLongForKey(data, "logined") != 0) {
                user->setIsLogined(true);
                UserGlobalSetting::setLastLoginUserID(userIdNumber(userId));
                ToolsHelper::setObjectToFile(user, kUserObjectArchiveKey, userIdNumber(userId));
            }
            announceUserInfoUpdate();
            if (success) success();
        },
        std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::sendRegister(std::string_view nickName, std::string_view email,
                                                                std::string_view password, std::string_view captcha,
                                                                Done success, Failure failed) {
    // Signed in the query like the password reset.
    return post(
        "v1/register",
        textParameters({{"nickName", nickName}, {"email", email}, {"password", password}, {"captcha", captcha}}), kQVRequestTypePost | kQVRequestTypeSendCookie,
        [success = std::move(success)](const base::ObjectPtr& data) {
            signInWithReply(data);
            if (success) success();
        },
        std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::sendWebLoginToken(std::string_view token, Done success,
                                                                     Failure failed) {
    return post(
        "v1/login/wb", textParameters({{"token", token}}), kQVRequestTypePost,
        [success = std::move(success)](const base::ObjectPtr& data) {
            signInWithReply(data);
            if (success) success();
        },
        std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::sendQQLoginToken(std::string_view token, Done success,
                                                                    Failure failed) {
    return post(
        "v1/login/qq", textParameters({{"token", token}}), kQVRequestTypePost,
        [success = std::move(success)](const base::ObjectPtr& data) {
            signInWithReply(data);
            if (success) success();
        },
        std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::sendWechatLoginToken(std::string_view code, DataSuccess success,
                                                                        Failure failed) {
    auto json = base::Json::write(base::Dictionary::make({{"code", makeText(code)}}));
    const std::string token = CommonFunc::base64StringFromText(json ? json.value() : std::string());
    return post(
        "v1/login/wechat", textParameters({{"token", token}}), kQVRequestTypePost,
        [success = std::move(success)](const base::ObjectPtr& data) {
            if (success) success(data);
        },
        std::move(failed));
}


HomeRequestManager::RequestPtr HomeRequestManager::sendGetMinePage(std::string_view tag, DataSuccess success,
                                                                   Failure failed) {
    return getData(
        "v1/mine/get_u", textParameters({{"tag", tag}}),
        [success = std::move(success)](const base::ObjectPtr& data) {
            if (success) success(data);
        },
        std::move(failed));
}




HomeRequestManager::RequestPtr HomeRequestManager::sendRegisterByPhone(std::string_view, std::string_view,
                                                                       std::string_view, std::string_view, Done,
                                                                       Failure failed) {
    // Sign-up goes through the SMS-code screens; this one-step form was never
    // served. Say so, on the main queue like any reply, rather than leave the
    // caller waiting.
    base::DispatchQueue::main().async([failed = std::move(failed)] {
        if (failed) failed(errorWithCode("FAILED", "请使用手机验证码注册"));
    });
    return nullptr;
}
