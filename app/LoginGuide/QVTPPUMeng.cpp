#include "app/LoginGuide/QVTPPUMeng.h"

#include <spdlog/spdlog.h>

#include "app/LoginGuide/QVTPPIdentifiers.h"
#include "platform/base/AppEvent.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/URL.h"
#include "platform/outside/UMSocial.h"

namespace {

std::function<void()>& uMengShareManagerStarter() {
    static std::function<void()> starter;
    return starter;
}

bool uMengHandle(const std::shared_ptr<base::URL>& url) {
    spdlog::info("QVTPPUMeng took a link");
    return url && outside::UMSocial::handleOpenURL(*url);
}

} // namespace

void QVTPPUMeng::setShareManagerStarter(std::function<void()> starter) {
    uMengShareManagerStarter() = std::move(starter);
}

std::shared_ptr<QVTPPUMeng> QVTPPUMeng::create() {
    if (auto& starter = uMengShareManagerStarter()) starter();
    auto adapter = std::make_shared<QVTPPUMeng>(Passkey{});
    outside::UMSocial::setAppKey(QVTPPIdentifiers::uMengAppKey());
    outside::UMSocial::openNewSinaSSO(QVTPPIdentifiers::sinaWeiboRedirectURI());
    adapter->becameActiveObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        base::ApplicationDidBecomeActiveNotification, nullptr,
        [](const base::Notification&) { outside::UMSocial::applicationDidBecomeActive(); });
    return adapter;
}

bool QVTPPUMeng::applicationOpenURLSourceApplicationAnnotation(const std::shared_ptr<base::URL>& url,
                                                               const std::string&, const base::ObjectPtr&) {
    return uMengHandle(url);
}

bool QVTPPUMeng::applicationHandleOpenURL(const std::shared_ptr<base::URL>& url) { return uMengHandle(url); }

bool QVTPPUMeng::applicationOpenURLOptions(const std::shared_ptr<base::URL>& url,
                                           const std::shared_ptr<const base::Dictionary>&) {
    return uMengHandle(url);
}
