#include "app/QVCore/QVCoreUtility.h"

#include "app/QVCore/QVAccessToken.h"
#include "platform/base/String.h"

namespace {
bool currentPlatformIs(std::string_view platform) {
    auto current = QVCoreUtility::loginFromPlatform();
    return current && current->isEqualToString(platform);
}
} // namespace

std::shared_ptr<base::String> QVCoreUtility::loginFromPlatform() {
    auto token = QVAccessToken::currentAccessToken();
    return token ? token->platform() : nullptr;
}

bool QVCoreUtility::loginFromTencentQQ() { return currentPlatformIs(kQVAccessTokenPlatformTencentQQ); }
bool QVCoreUtility::loginFromSinaWeibo() { return currentPlatformIs(kQVAccessTokenPlatformSinaWeibo); }
bool QVCoreUtility::loginFromWechat() { return currentPlatformIs(kQVAccessTokenPlatformWechat); }
