#pragma once

// What the three sign-in adapters (WeChat, QQ, Weibo) share: one pending
// authorisation handler, called at most once, and the time-out that fails it
// 5 s after the app becomes active again without an answer.

#include <memory>

#include "app/LoginGuide/QVTPPProtocols.h"
#include "platform/base/ObserverToken.h"
#include "platform/base/TimePoint.h"

class QVTPPAuthorizingAdapter : public base::Object,
                                public QVTPPAuthorizable,
                                public QVTPPOpenable,
                                public QVTPPLaunchable {
public:
    static constexpr base::Duration kAuthorizationTimeout = std::chrono::seconds(5);

    const Handler& authorizationRequestHandler() const { return authorizationRequestHandler_; }
    void setAuthorizationRequestHandler(Handler handler) { authorizationRequestHandler_ = std::move(handler); }

    bool applicationDidFinishLaunchingWithOptions(const std::shared_ptr<const base::Dictionary>&) override {
        return true;
    }

protected:
    // Starts observing the app becoming active; call once the adapter is owned.
    void observeBecomingActive();
    // Takes the pending handler (clearing it) and calls it; nothing when none.
    void deliverAuthorization(const base::ObjectPtr& response, const std::optional<base::Error>& error);

private:
    void applicationDidBecomeActive();

    Handler authorizationRequestHandler_;
    base::ObserverToken becameActiveObserver_;
};
