#include "app/Tools/Category/NotificationCenterQVAdd.h"

#include <utility>

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"

void postNotificationOnMainThread(base::NotificationCenter& center, const base::Notification& notification,
                                  bool waitUntilDone) {
    if (base::RunLoop::isMainThread()) {
        center.post(notification);
        return;
    }
    base::NotificationCenter::defaultCenter().postOnMainThread(notification, waitUntilDone);
}

void postNotificationOnMainThreadWithName(base::NotificationCenter& center, std::string name, base::ObjectPtr object,
                                          std::shared_ptr<const base::Dictionary> userInfo, bool waitUntilDone) {
    postNotificationOnMainThread(center, base::Notification{std::move(name), std::move(object), std::move(userInfo)},
                                 waitUntilDone);
}

void postNotificationOnMainThreadWithName(std::string name, base::ObjectPtr object,
                                          std::shared_ptr<const base::Dictionary> userInfo, bool waitUntilDone) {
    postNotificationOnMainThreadWithName(base::NotificationCenter::defaultCenter(), std::move(name), std::move(object),
                                         std::move(userInfo), waitUntilDone);
}
