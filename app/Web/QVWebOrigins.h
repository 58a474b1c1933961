#pragma once

// The platform's own web origins: the API base in use and the base of the
// sign-in redirect. Only their pages get the signed-in user (through the
// redirect) and only they may drive the app through the web screen's links.

#include <optional>
#include <string>
#include <string_view>

class QVWebOrigins {
public:
    // Where "/v1/cross/redirect" lives, ending in "/": the setting (device
    // setting "webRedirectBase", or setRedirectBaseOverride), else --api,
    // else the production API server.
    static std::string redirectBase();
    static void setRedirectBaseOverride(std::string_view url);

    // "scheme://host:port" in lower case with the default port filled in;
    // nothing for addresses without a host.
    static std::optional<std::string> originOf(std::string_view url);
    static bool isPlatformURL(std::string_view url);
};
