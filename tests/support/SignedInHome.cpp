#include "tests/support/SignedInHome.h"

#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVProfile.h"
#include "platform/base/AppFolders.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace testing_support {

bool makeSignedInHome(const StandIn& standIn, const std::string& userId, const std::filesystem::path& home,
                      const std::string& displayName, std::int64_t coins) {
    StandInSession session(standIn);
    session.signInAs(userId);
    auto token = QVAccessToken::currentAccessToken();
    if (!token) return false;
    QVAccessToken::setCurrentAccessToken(nullptr, false);
    QVAccessToken::setCurrentAccessToken(
        QVAccessToken::make(userId, "QuenVarSignIn", token->tokenText(), token->secretKeyText()), true);
    auto profile = QVProfile::currentProfile();
    if (profile && !displayName.empty()) profile->username = base::String::make(displayName);
    if (profile && coins > 0) profile->idealMoney = coins;
    QVProfile::cacheProfile(profile);
    UserGlobalSetting::setIsFirstOpened(true);
    base::UserDefaults::standard().synchronize();
    // Copied out before the session's folder goes with the session.
    std::error_code error;
    std::filesystem::copy(base::AppFolders::dataRoot(), home, std::filesystem::copy_options::recursive, error);
    return !error;
}

} // namespace testing_support
