#pragma once

// The social SDK's adapter (sharing): every link no other platform claims.

#include <functional>
#include <memory>

#include "app/LoginGuide/QVTPPProtocols.h"
#include "platform/base/ObserverToken.h"

class QVTPPUMeng final : public base::Object, public QVTPPOpenable, public QVTPPLaunchable {
    struct Passkey {};

public:
    // Brings the share manager into being before the adapter configures the
    // social SDK; the launcher sets it.
    static void setShareManagerStarter(std::function<void()> starter);

    static std::shared_ptr<QVTPPUMeng> create();
    explicit QVTPPUMeng(Passkey) {}

    bool applicationDidFinishLaunchingWithOptions(const std::shared_ptr<const base::Dictionary>&) override {
        return true;
    }
    bool applicationOpenURLSourceApplicationAnnotation(const std::shared_ptr<base::URL>& url,
                                                       const std::string& sourceApplication,
                                                       const base::ObjectPtr& annotation) override;
    bool applicationHandleOpenURL(const std::shared_ptr<base::URL>& url) override;
    bool applicationOpenURLOptions(const std::shared_ptr<base::URL>& url,
                                   const std::shared_ptr<const base::Dictionary>& options) override;

private:
    base::ObserverToken becameActiveObserver_;
};
