#include "tests/support/StandInSession.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"

namespace testing_support {

StandInSession::StandInSession(const StandIn& standIn)
    : standIn_(standIn), root_(std::make_unique<base::testing::ScopedDataRoot>()) {
    AppConfig::setApiUrlOverride(standIn_.baseUrl());
    // The content host is a peer of its own, as in a deployment.
    if (auto cms = standIn_.host("cms"); !cms.empty()) HomeRequestManager::setContentManagementHost(cms);
    QVApp::resetForTesting();
    QVAccessToken::resetCurrentForTesting();
    QVProfile::resetCurrentForTesting();
}

StandInSession::~StandInSession() {
    QVAccessToken::resetCurrentForTesting();
    QVProfile::resetCurrentForTesting();
    QVApp::resetForTesting();
    AppConfig::setApiUrlOverride("");
    HomeRequestManager::setContentManagementHost(std::nullopt);
    root_.reset();
}

base::ObjectPtr StandInSession::hook(const std::string& pathAndQuery, std::uint32_t type) const {
    base::ObjectPtr result;
    bool done = false;
    auto request = BaseRequest::create(
        standIn_.baseUrl() + pathAndQuery, nullptr, type,
        [&](const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>&) {
            result = data;
            done = true;
        });
    request->run();
    EXPECT_TRUE(runUntil([&] { return done; })) << pathAndQuery;
    return result;
}

void StandInSession::signInAs(std::string_view userId, bool isAuthor) const {
    auto data = hook("__test/sign-in?userId=" + std::string(userId), kQVRequestTypePost);
    auto token = stringForKey(data, "token");
    auto secretKey = stringForKey(data, "secretKey");
    ASSERT_TRUE(token && secretKey);
    QVAccessToken::setCurrentAccessToken(
        QVAccessToken::make(userId, kQVAccessTokenPlatformQuenVarSignIn, token->utf8(), secretKey->utf8()), false);
    auto profile = QVProfile::initWithUserID(userId);
    profile->isAuthor = isAuthor;
    profile->isLogged = true;
    QVProfile::setCurrentProfile(profile);
    QVApp::sharedApp().setCurrentUser(std::make_shared<AppUser>());
}

}  // namespace testing_support
