#include "app/Discover/DCLinkOpener.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>

#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/QVRouter.h"
#include "platform/base/Ascii.h"

DCLinkOpener::Kind DCLinkOpener::kindOfLink(std::string_view link) {
    const auto colon = link.find(':');
    if (colon == std::string_view::npos || colon == 0) return Kind::Refused;
    const std::string scheme = base::asciiLowered(link.substr(0, colon));
    if (scheme == "qv" || scheme == "quenvar") return Kind::App;
    if (scheme == "http" || scheme == "https") return Kind::Web;
    return Kind::Refused;
}

bool DCLinkOpener::openLink(std::string_view link) {
    switch (kindOfLink(link)) {
    case Kind::App:
        QVRouter::openURL(link);
        return true;
    case Kind::Web:
        if (auto navigator = QVApp::sharedApp().navigator()) navigator->navToWebURL(std::string(link), 0);
        return true;
    case Kind::Refused:
        break;
    }
    // Only the scheme: the rest of a refused link may be anything.
    spdlog::warn("discover: refused a link of scheme \"{}\"", link.substr(0, std::min<std::size_t>(link.find(':'), 20)));
    return false;
}
