#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/base/Object.h"

class AppConfig;
class AppUser;
class QVAppNavigator;
class VersionUpdateObject;

namespace base {
class ApplicationDelegate;
}
namespace ui {
class Window;
}

// The application-wide object: the current-user facade, the navigator, the
// configuration and the pending version-update record. Main thread, except
// that config() and versionUpdateObj() may be read from any thread.
class QVApp : public base::Object {
    QV_CLASS(QVApp, base::Object)
public:
    // The one instance, created on first use.
    static QVApp& sharedApp();

    // Creates an empty facade and the configuration (the navigator is
    // installed later by whoever builds it).
    QVApp();
    ~QVApp() override;

    std::shared_ptr<AppUser> currentUser() const;
    void setCurrentUser(std::shared_ptr<AppUser> user);
    std::shared_ptr<QVAppNavigator> navigator() const;
    void setNavigator(std::shared_ptr<QVAppNavigator> navigator);
    std::shared_ptr<AppConfig> config() const;
    void setConfig(std::shared_ptr<AppConfig> config);
    std::shared_ptr<VersionUpdateObject> versionUpdateObj() const;
    void setVersionUpdateObj(std::shared_ptr<VersionUpdateObject> record);

    // The application's delegate, as the launcher registered it (null before).
    std::shared_ptr<base::ApplicationDelegate> appDelegate() const;
    void setAppDelegate(std::weak_ptr<base::ApplicationDelegate> delegate);

    // The application delegate's window, set by the app shell when it makes
    // it (held weakly); null until then. Main thread.
    std::shared_ptr<ui::Window> appWindow() const;
    void setAppWindow(const std::shared_ptr<ui::Window>& window);

    // The forced-update prompt: the app shell points the handler at its
    // start-up object; until then a request only logs. Main thread.
    void setForceUpdateHandler(std::function<void()> handler);
    void requestForceUpdate();

    // Whether the current user has this user id.
    bool amIRoomHolder(std::string_view userId) const;

    // Tests: drops the instance so the next sharedApp() builds a fresh one
    // (re-reading the configuration from the current data root).
    static void resetForTesting();

private:
    struct State;
    std::shared_ptr<State> state_;
};
