#pragma once

// What the three sign-in adapters (WeChat, QQ, Weibo) share: one pending
// authorisation handler, called at most once, the time-out that fails it
// 5 s after the app becomes active again without an answer, and the random
// state each authorisation sends, which ties the answer to its request.

#include <memory>
#include <string>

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

    // Whether `state` is the one the last authorisation sent. Good once: the
    // expected state is forgotten whatever the answer.
    bool consumeAuthorizationState(const std::string& state);

protected:
    // A fresh random state for a new authorisation, replacing the expected one.
    const std::string& newAuthorizationState();
    // Starts observing the app becoming active; call once the adapter is owned.
    void observeBecomingActive();
    // Takes the pending handler (clearing it) and calls it; nothing when none.
    void deliverAuthorization(const base::ObjectPtr& response, const std::optional<base::Error>& error);

private:
    void applicationDidBecomeActive();

    Handler authorizationRequestHandler_;
    std::string expectedState_;
    base::ObserverToken becameActiveObserver_;
};
