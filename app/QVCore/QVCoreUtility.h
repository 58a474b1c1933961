#pragma once

#include <memory>

namespace base {
class String;
}

// From which outside platform the current token came.
class QVCoreUtility {
public:
    // The current token's platform; null without a token.
    static std::shared_ptr<base::String> loginFromPlatform();
    static bool loginFromTencentQQ();
    static bool loginFromSinaWeibo();
    static bool loginFromWechat();
};
