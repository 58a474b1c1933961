#include "app/AppDelegate/SignInRootLaunch.h"

#include "app/LoginScreens/SignInRootHost.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVAccessTokenCache.h"
#include "app/QVCore/QVProfile.h"

std::shared_ptr<SignInRootHost> installSignInRoot(const std::shared_ptr<ui::Window>& window) {
    if (!QVAccessToken::currentAccessToken()) {
        QVAccessTokenCache cache;
        if (auto token = cache.fetchAccessToken()) QVAccessToken::setCurrentAccessToken(token, false);
    }
    if (!QVProfile::currentProfile()) {
        if (auto profile = QVProfile::fetchCachedProfile()) QVProfile::setCurrentProfile(profile);
    }
    return SignInRootHost::install(window);
}
