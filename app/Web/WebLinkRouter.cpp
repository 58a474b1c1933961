#include "app/Web/WebLinkRouter.h"

#include <spdlog/spdlog.h>

namespace {

WebLinkRouter::Opener& webLinkRouterOpener() {
    static WebLinkRouter::Opener opener;
    return opener;
}

} // namespace

void WebLinkRouter::install(Opener opener) {
    webLinkRouterOpener() = std::move(opener);
}

void WebLinkRouter::open(std::string_view url) {
    const auto& opener = webLinkRouterOpener();
    if (!opener) {
        spdlog::info("web screen: no router installed for a room link");
        return;
    }
    opener(std::string(url));
}
