#pragma once

// The work that waits for the first screen: two seconds after launch it
// checks the gift catalogue's sign, fetches the medal configuration, asks
// for newer versions, binds the installation to a promotion channel once and
// starts the MQTT connection. It owns the optional and the forced update
// alerts (the forced one comes back at every foreground entry until the app
// is updated) and re-posts failed recharge reports 3 s after every MQTT
// connection. Main thread.

#include <functional>
#include <memory>
#include <string>

#include "platform/base/ObserverToken.h"
#include "platform/ui/AlertView.h"

class AppStartup : public ui::AlertViewDelegate, public std::enable_shared_from_this<AppStartup> {
public:
    static std::shared_ptr<AppStartup> shareInstance();
    AppStartup();
    ~AppStartup() override;

    // The gift catalogue's calls, wired at start-up to the catalogue's
    // manager: ask the server's sign (answer or failure), and download the
    // whole catalogue (which stores the new sign). Without them the check logs.
    struct GiftCatalogue {
        std::function<void(std::function<void(const std::string& sign)> answered, std::function<void()> failed)> getGiftSign;
        std::function<void()> getGiftConfigure;
    };
    static void setGiftCatalogue(GiftCatalogue catalogue);
    // The channel-binding host ("scheme://host:port", kept without a trailing "/"); by default the API's.
    static void setBindHost(std::string host);
    static std::string bindHost();

    void startUp();
    void getGiftConfig();
    void getUpdateVersion();
    void getBindedCpsChannelId();
    // Shows the forced-update alert when the stored record asks for one and none is up.
    void forceUpdate();
    void mqttConnected();

    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    const std::shared_ptr<ui::AlertView>& optionalAlertView() const { return optionalAlertView_; }
    const std::shared_ptr<ui::AlertView>& requireAlertView() const { return requireAlertView_; }
    bool hasShowForceAlert() const { return hasShowForceAlert_; }

    // Tests: a fresh instance on the next shareInstance().
    static void resetForTesting();

private:
    void openUpdateLink();

    std::shared_ptr<ui::AlertView> optionalAlertView_;
    std::shared_ptr<ui::AlertView> requireAlertView_;
    bool hasShowForceAlert_ = false;
    base::ObserverToken mqttObserver_;
};
