#pragma once

// Opens the links of banners and entries: the app's own ("qv", "quenvar")
// through the router, web pages ("http", "https") in the web screen; any
// other scheme ("javascript:", "file:") is refused and logged.

#include <string_view>

class DCLinkOpener {
public:
    DCLinkOpener() = delete;
    enum class Kind { App, Web, Refused };
    // By the link's scheme, in any letter case.
    static Kind kindOfLink(std::string_view link);
    // False when the link was refused.
    static bool openLink(std::string_view link);
};
