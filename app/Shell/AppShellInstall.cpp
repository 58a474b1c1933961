#include "app/Shell/AppShellInstall.h"

#include "app/QVCore/QVApp.h"
#include "app/Shell/AppDelegate.h"
#include "app/Shell/AppStartup.h"
#include "app/Shell/QVAppShellNavigator.h"
#include "platform/base/Application.h"
#include "platform/ui/Window.h"

std::shared_ptr<AppDelegate> installAppShell() {
    auto& app = QVApp::sharedApp();
    app.setNavigator(QVAppShellNavigator::create());
    app.setForceUpdateHandler([] { AppStartup::shareInstance()->forceUpdate(); });
    auto delegate = std::make_shared<AppDelegate>();
    std::weak_ptr<AppDelegate> weak = delegate;
    ui::Window::setOrientationMaskHook([weak](const ui::Window&) {
        auto self = weak.lock();
        return self ? self->supportedInterfaceOrientationsForWindow() : ui::OrientationMask::Portrait;
    });
    base::Application::shared().setDelegate(delegate);
    AppDelegate::setCurrent(delegate);
    return delegate;
}
