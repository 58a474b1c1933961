#include "app/LoginGuide/QVLoginManagerV3.h"

#include <gtest/gtest.h>

#include "app/NetWork/QVSettings.h"
#include "app/QVCore/QVAccessTokenCache.h"
#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Keychain.h"
#include "platform/base/String.h"

namespace {

using qvcore_testing::CoreTestEnvironment;
using qvcore_testing::NotificationLog;

class LogOutTest : public CoreTestEnvironment {};

TEST_F(LogOutTest, RemovesTokenThenProfileThenAnnouncesTheSignOut) {
    auto token = QVAccessToken::make("77", kQVAccessTokenPlatformQuenVarSignIn, "abcdefgh", "ijklmnop");
    QVAccessToken::setCurrentAccessToken(token);
    auto profile = QVProfile::profileWithUserInfo(base::Dictionary::make({{"id", base::String::make("77")}}));
    QVProfile::setCurrentProfile(profile);
    UserGlobalSetting::setSelectedApiUrlIndex(2);

    NotificationLog log({std::string(QVAccessTokenDidChangeNotification), std::string(QVProfileDidChangeNotification),
                         std::string(QVLoginSignOutCompletionNotification)});
    QVLoginManagerV3::defaultManager().logOut();

    EXPECT_EQ(log.names(), (std::vector<std::string>{std::string(QVAccessTokenDidChangeNotification),
                                                     std::string(QVProfileDidChangeNotification),
                                                     std::string(QVLoginSignOutCompletionNotification)}));
    EXPECT_EQ(log.seen[2].object, nullptr);
    EXPECT_EQ(log.seen[2].userInfo, nullptr);
    EXPECT_EQ(QVAccessToken::currentAccessToken(), nullptr);
    EXPECT_EQ(QVProfile::currentProfile(), nullptr);
    EXPECT_FALSE(base::Keychain::shared().data(QVSettings::accessTokenCache()->service(), QVAccessTokenCache::kAccount));
    EXPECT_EQ(base::UserDefaults::standard().objectForKey(QVAccessTokenCache::kGuardDefaultsKey), nullptr);
    EXPECT_EQ(base::UserDefaults::standard().objectForKey(QVProfile::kCurrentProfileDefaultsKey), nullptr);
    EXPECT_EQ(UserGlobalSetting::selectedApiUrlIndex(), 2) << "other preferences stay";

    restartProcess();
    EXPECT_EQ(QVSettings::accessTokenCache()->fetchAccessToken(), nullptr);
    EXPECT_EQ(QVProfile::fetchCachedProfile(), nullptr);
}

} // namespace
