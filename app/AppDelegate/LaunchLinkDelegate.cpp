#include "app/AppDelegate/LaunchLinkDelegate.h"

#include "app/LoginGuide/QVTPPManager.h"

std::optional<bool> LaunchLinkDelegate::applicationOpenURL(const std::shared_ptr<base::URL>& url,
                                                           const std::string& sourceApplication,
                                                           const base::ObjectPtr& annotation) {
    return QVTPPManager::sharedInstance().applicationOpenURLSourceApplicationAnnotation(url, sourceApplication,
                                                                                        annotation);
}
