#include "app/NetWork/QVUpdateLink.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/base/Ascii.h"

bool QVUpdateLinkIsOpenable(std::string_view link) {
    static constexpr std::array<std::string_view, 4> kQVUpdateLinkSchemes = {"http", "https", "itms-apps",
                                                                            "itms-services"};
    const auto colon = link.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string scheme = base::asciiLowered(link.substr(0, colon));
    return std::find(kQVUpdateLinkSchemes.begin(), kQVUpdateLinkSchemes.end(), scheme) != kQVUpdateLinkSchemes.end();
}
