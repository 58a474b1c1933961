#pragma once

// The social SDK (sharing): its app key, Sina single sign-on, link handling
// and the becoming-active hand-off. The share flow is UMSocialShare's.

#include <string>

namespace base {
class URL;
}

namespace outside {

class UMSocial {
public:
    UMSocial() = delete;

    static void setAppKey(const std::string& appKey);
    static std::string appKey();
    static void openNewSinaSSO(const std::string& redirectURL);
    // Links of the platforms it shares to; none is handled today.
    static bool handleOpenURL(const base::URL& url);
    static void applicationDidBecomeActive();
};

} // namespace outside
