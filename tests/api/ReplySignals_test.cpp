// The envelope codes that act on the whole app, through the app's own
// wiring against the stand-in: INVALID_TOKEN signs the user out through the
// login manager, VERSION_UPGRAD leaves the update offer on the app object.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/BaseRequestEnvironment.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVApp.h"
#include "app/LoginGuide/QVLoginManagerV3.h"
#include "app/QVCore/QVProfile.h"
#include "app/QVCore/VersionUpdateObject.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/VirtualClock.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
using testing_support::runUntil;

struct Outcome {
    base::ObjectPtr data;
    std::optional<base::Error> error;
    bool done = false;
};

class ReplySignals : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        standIn_ = std::make_unique<testing_support::StandIn>();
        // As the app's start-up does.
        QVLoginManagerV3::installInvalidTokenSignOut();
    }
    static void TearDownTestSuite() {
        baseRequestEnvironment().logOut = {};
        standIn_.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(standIn_->ok()) << "the stand-in did not start";
        session_.emplace(*standIn_);
        session_->hook("__test/net/reset", kQVRequestTypePost);
    }
    void TearDown() override {
        if (session_) session_->hook("__test/net/reset", kQVRequestTypePost);
        session_.reset();
    }

    // A signed request of the app's own kind, run to its completion.
    Outcome signedGet(const std::string& path) {
        auto outcome = std::make_shared<Outcome>();
        BaseRequest::sendGetRequestWithMethod(path, nullptr,
                                              [outcome](const base::ObjectPtr&, const base::ObjectPtr& data,
                                                        const std::optional<base::Error>& error) {
                                                  outcome->data = data;
                                                  outcome->error = error;
                                                  outcome->done = true;
                                              });
        EXPECT_TRUE(runUntil([&] { return outcome->done; })) << path;
        return *outcome;
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    std::optional<testing_support::StandInSession> session_;
};

std::unique_ptr<testing_support::StandIn> ReplySignals::standIn_;

TEST_F(ReplySignals, InvalidTokenSignsOutThroughTheLoginManager) {
    base::ScopedVirtualClock clock;
    clock->setWallTime(std::chrono::system_clock::now());
    session_->signInAs("10102");
    UserGlobalSetting::setLastLoginUserID(10102);
    auto token = QVAccessToken::currentAccessToken();
    ASSERT_TRUE(token);
    session_->hook("__test/net/expire-token?token=" + token->tokenText(), kQVRequestTypePost);

    int signOuts = 0;
    auto observer = base::NotificationCenter::defaultCenter().addObserver(
        std::string(QVLoginSignOutCompletionNotification), nullptr, [&](const base::Notification&) { ++signOuts; });
    auto outcome = signedGet("v1/user/get");
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(codeForError(*outcome.error), "INVALID_TOKEN");
    // The caller hears first; the sign-out follows 1.2 s later.
    EXPECT_EQ(QVAccessToken::currentAccessToken(), token);
    EXPECT_TRUE(QVProfile::currentProfile());
    EXPECT_EQ(UserGlobalSetting::lastLoginUserID(), 0);

    clock.advance(1199ms);
    base::RunLoop::main().runPending();
    EXPECT_EQ(signOuts, 0);
    clock.advance(1ms);
    ASSERT_TRUE(runUntil([&] { return signOuts == 1; }));
    EXPECT_FALSE(QVAccessToken::currentAccessToken());
    EXPECT_FALSE(QVProfile::currentProfile());
}

TEST_F(ReplySignals, VersionUpgradeLeavesTheOfferOnTheApp) {
    session_->signInAs("10103");
    EXPECT_FALSE(QVApp::sharedApp().versionUpdateObj());
    session_->hook("__test/version-upgrade", kQVRequestTypePost);
    auto outcome = signedGet("v1/user/get");
    session_->hook("__test/version-upgrade?on=0", kQVRequestTypePost);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(codeForError(*outcome.error), "VERSION_UPGRAD");
    auto offer = QVApp::sharedApp().versionUpdateObj();
    ASSERT_TRUE(offer);
    ASSERT_TRUE(offer->lastVersion);
    EXPECT_EQ(offer->lastVersion->utf8(), "9.9.9");
    ASSERT_TRUE(offer->link);
    EXPECT_EQ(offer->link->utf8(), "http://127.0.0.1/app");
    EXPECT_TRUE(offer->isForced());
    // The user stays signed in.
    EXPECT_TRUE(QVAccessToken::currentAccessToken());

    // Switched off, the same request succeeds.
    outcome = signedGet("v1/user/get");
    EXPECT_FALSE(outcome.error) << outcome.error->description();
}

} // namespace
