#include "app/QVCore/QVLoginManagerV3.h"

#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"

QVLoginManagerV3& QVLoginManagerV3::defaultManager() {
    static QVLoginManagerV3 manager;
    return manager;
}

void QVLoginManagerV3::logOut() {
    QVAccessToken::setCurrentAccessToken(nullptr, true);
    QVProfile::setCurrentProfile(nullptr);
    postNotificationOnMainThreadWithName(std::string(QVLoginSignOutCompletionNotification));
}
