#include "app/AppDelegate/LaunchLinkDelegate.h"

#include "app/LoginGuide/QVTPPManager.h"
#include "app/LoginGuide/UMShareManager.h"
#include "app/Shell/APNSManager.h"
#include "app/Shell/QVAppGlobalSwitchManager.h"
#include "platform/base/Application.h"
#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/URL.h"

std::optional<bool> LaunchLinkDelegate::applicationOpenURL(const std::shared_ptr<base::URL>& url,
                                                           const std::string& sourceApplication,
                                                           const base::ObjectPtr& annotation) {
    // The share manager sees every link first: QQ returns from a share by one.
    UMShareManager::shareManager()->getShareToQQMsgWithUrl(url);
    if (url) {
        const std::string& scheme = url->scheme();  // already lower case
        if (scheme == "quenvar") {
            APNSManager::shareInstance()->enterRoom(url->absoluteString());
            return true;
        }
        if (scheme == "qv") {
            APNSManager::shareInstance()->enterRoom2(url->absoluteString());
            return true;
        }
    }
    return QVTPPManager::sharedInstance().applicationOpenURLSourceApplicationAnnotation(url, sourceApplication,
                                                                                        annotation);
}

void LaunchLinkDelegate::applicationDidBecomeActive() {
    QVAppGlobalSwitchManager::shareManager().sendAppGlobalRequest();
    base::Application::shared().setApplicationIconBadgeNumber(0);
}

void LaunchLinkDelegate::applicationDidEnterBackground() { APNSManager::shareInstance()->updateLocationNotify(); }

void LaunchLinkDelegate::didRegisterForRemoteNotificationsWithDeviceToken(
    const std::shared_ptr<base::Data>& deviceToken) {
    if (deviceToken) APNSManager::shareInstance()->registerDeviceId(APNSManager::deviceIdFromToken(*deviceToken));
}

void LaunchLinkDelegate::didReceiveRemoteNotification(const std::shared_ptr<base::Dictionary>& userInfo) {
    APNSManager::shareInstance()->didReceiveRemoteNotification(userInfo, false);
}
