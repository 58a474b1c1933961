#include "platform/outside/UMSocial.h"

#include <mutex>


#include "platform/base/URL.h"

namespace outside {
namespace {

struct UMSocialState {
    std::mutex mutex;
    std::string appKey;
    std::string sinaRedirect;
};

UMSocialState& umSocialState() {
    static UMSocialState state;
    return state;
}

} // namespace

void UMSocial::setAppKey(const std::string& appKey) {
    auto& state = umSocialState();
    std::lock_guard lock(state.mutex);
    state.appKey = appKey;
}

std::string UMSocial::appKey() {
    auto& state = umSocialState();
    std::lock_guard lock(state.mutex);
    return state.appKey;
}

void UMSocial::openNewSinaSSO(const std::string& redirectURL) {
    auto& state = umSocialState();
    std::lock_guard lock(state.mutex);
    state.sinaRedirect = redirectURL;
}

bool UMSocial::handleOpenURL(const base::URL& url) {
    (void)url;
    return false;
}

void UMSocial::applicationDidBecomeActive() {}

} // namespace outside
