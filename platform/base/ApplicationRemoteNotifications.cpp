#include "platform/base/Application.h"
#include "platform/base/ApplicationDelegate.h"
#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Error.h"
#include "platform/base/RunLoop.h"

namespace base {

std::shared_ptr<ApplicationDelegate> Application::currentDelegate() {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void Application::didRegisterForRemoteNotifications(std::shared_ptr<Data> deviceToken) {
    if (!RunLoop::isMainThread()) {
        RunLoop::main().post([this, token = std::move(deviceToken)]() mutable {
            didRegisterForRemoteNotifications(std::move(token));
        });
        return;
    }
    if (auto delegate = currentDelegate(); delegate && deviceToken) {
        delegate->didRegisterForRemoteNotificationsWithDeviceToken(deviceToken);
    }
}

void Application::didFailToRegisterForRemoteNotifications(Error error) {
    if (!RunLoop::isMainThread()) {
        RunLoop::main().post([this, error = std::move(error)]() mutable {
            didFailToRegisterForRemoteNotifications(std::move(error));
        });
        return;
    }
    if (auto delegate = currentDelegate()) delegate->didFailToRegisterForRemoteNotificationsWithError(error);
}

void Application::didReceiveRemoteNotification(std::shared_ptr<Dictionary> userInfo) {
    if (!RunLoop::isMainThread()) {
        RunLoop::main().post([this, info = std::move(userInfo)]() mutable {
            didReceiveRemoteNotification(std::move(info));
        });
        return;
    }
    if (auto delegate = currentDelegate(); delegate && userInfo) delegate->didReceiveRemoteNotification(userInfo);
}

void Application::didReceiveLocalNotification(std::shared_ptr<Dictionary> userInfo) {
    if (!RunLoop::isMainThread()) {
        RunLoop::main().post([this, info = std::move(userInfo)]() mutable {
            didReceiveLocalNotification(std::move(info));
        });
        return;
    }
    if (auto delegate = currentDelegate(); delegate && userInfo) delegate->didReceiveLocalNotification(userInfo);
}

} // namespace base
