#include "tests/support/DemoSignIn.h"

#include <chrono>
#include <memory>
#include <optional>

#include "app/NetWork/BaseRequest.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"

namespace testing_support {

bool signInSeededUser(const std::string& api, const std::string& user) {
    base::ObjectPtr data;
    bool done = false;
    auto request = BaseRequest::create(
        api + "__test/sign-in?userId=" + user, nullptr, kQVRequestTypePost,
        [&](const base::ObjectPtr&, const base::ObjectPtr& reply, const std::optional<base::Error>&) {
            data = reply;
            done = true;
        });
    request->run();
    if (!base::RunLoop::main().runUntil([&] { return done; }, std::chrono::seconds(20))) return false;
    auto token = stringForKey(data, "token");
    auto secret = stringForKey(data, "secretKey");
    if (!token || !secret) return false;
    QVAccessToken::setCurrentAccessToken(
        QVAccessToken::make(user, kQVAccessTokenPlatformQuenVarSignIn, token->utf8(), secret->utf8()), false);
    auto profile = QVProfile::initWithUserID(base::String::make(user));
    profile->isLogged = true;
    if (auto name = stringForKey(data, "nickName")) profile->username = name;
    QVProfile::setCurrentProfile(profile);
    QVApp::sharedApp().setCurrentUser(std::make_shared<AppUser>());
    return true;
}

}  // namespace testing_support
