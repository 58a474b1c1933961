#include "app/AppDelegate/AppHooks.h"

#include "app/Broadcast/QVLiveStreamingSession.h"
#include "app/FansGroup/PhotoPicker/QVPhotoListView.h"
#include "app/Settings/QVFeedbackViewController.h"
#include "app/Shell/QVNotificationDisplayManager.h"
#include "app/Shell/QVRateAppManager.h"
#include "app/Shell/QVRouter.h"
#include "app/Web/QVSharePanelWebPresenter.h"
#include "app/Web/WebLinkRouter.h"

void installAppHooks() {
    WebLinkRouter::install([](const std::string& url) { QVRouter::openURL(url); });
    QVWebSharePresenter::install(std::make_shared<QVSharePanelWebPresenter>());
    QVRateAppManager::setFeedbackScreenFactory(
        [](std::int64_t) -> std::shared_ptr<ui::ViewController> { return QVFeedbackViewController::create(); });
    QVLiveStreamingSession::setNetworkBannerPresenter(
        [](const gfx::Color& background, const std::string& content, int level) {
            auto& bars = QVNotificationDisplayManager::sharedManager();
            bars.setBackgroundColor(background);
            bars.showNotificationWithContentDisplayLevel(content, level);
        });
    QVPhotoListView::setMessagePresenter([](const gfx::Color& background, const std::string& content, std::int64_t level) {
        auto& bars = QVNotificationDisplayManager::sharedManager();
        bars.setBackgroundColor(background);
        bars.showNotificationWithContentDisplayLevel(content, level);
    });
}
