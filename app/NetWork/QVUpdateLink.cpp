#include "app/NetWork/QVUpdateLink.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

bool QVUpdateLinkIsOpenable(std::string_view link) {
    static constexpr std::array<std::string_view, 4> kQVUpdateLinkSchemes = {"http", "https", "itms-apps",
                                                                            "itms-services"};
    const auto colon = link.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(link.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return std::find(kQVUpdateLinkSchemes.begin(), kQVUpdateLinkSchemes.end(), scheme) != kQVUpdateLinkSchemes.end();
}
