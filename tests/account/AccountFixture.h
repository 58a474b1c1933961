#pragma once
// The app's sign-in machinery against the real stand-in and its outside-
// platform simulator: a fresh data root per test, the app's link socket
// listening on it (the simulator answers there), the outside-platform
// manager as the application's link delegate, and the virtual clock.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LoginGuide/QVLoginManagerV3.h"
#include "app/NetWork/BaseRequest.h"
#include "platform/base/ApplicationDelegate.h"
#include "platform/base/LinkSocket.h"
#include "platform/base/Notification.h"
#include "platform/base/ObserverToken.h"
#include "platform/base/ScopedVirtualClock.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace account_testing {

// What a login handler received, and how often.
struct LoginOutcome {
    std::shared_ptr<QVLoginManagerLoginResult> result;
    std::optional<base::Error> error;
    int calls = 0;
    QVLoginManagerV3::Handler handler();
};

// Hands opened links to the outside-platform manager, as the launcher does.
class TestLinkDelegate : public base::ApplicationDelegate {
public:
    std::optional<bool> applicationOpenURL(const std::shared_ptr<base::URL>& url, const std::string& sourceApplication,
                                           const base::ObjectPtr& annotation) override;
    int links = 0;
};

// Records notifications of some names, in order, with their user info.
class NotificationTrail {
public:
    explicit NotificationTrail(const std::vector<std::string>& names);
    std::vector<std::string> names() const;
    std::vector<base::Notification> seen;
    std::function<void(const base::Notification&)> also;

private:
    std::vector<base::ObserverToken> tokens_;
};

class AccountTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    base::ObjectPtr hook(const std::string& pathAndQuery, std::uint32_t type = kQVRequestTypeGet) const;
    // Queues the simulator's next outcome ("platform=qq&outcome=cancel").
    void nextOutcome(const std::string& query) const;
    // Runs the main loop until the handler was called (false on the guard).
    bool waitFor(const LoginOutcome& outcome) const;
    // Runs the main loop until the app is active again after an app switch.
    bool waitUntilActiveAgain() const;
    // A fresh image captcha for our cookie; its code.
    std::string solveCaptcha() const;
    std::string smsCodeFor(const std::string& phone) const;

    static std::shared_ptr<base::Dictionary> ownAccount(const std::string& username, const std::string& password,
                                                        const std::string& captcha = "");

    static std::unique_ptr<testing_support::StandIn> standIn_;
    std::optional<testing_support::StandInSession> session_;
    std::optional<base::ScopedVirtualClock> clock_;
    std::unique_ptr<base::LinkSocket> linkSocket_;
    std::shared_ptr<TestLinkDelegate> delegate_;
    int becameActive_ = 0;
    base::ObserverToken activeObserver_;
};

} // namespace account_testing
