// Sign-in, sign-up and the outside platforms through the app's login manager
// against the real stand-in and its simulator; the simulator's answers come
// back through the app's link socket, and time-outs run on the virtual clock.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <sstream>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>

#include "app/NetWork/QVCampaignTracker.h"
#include "app/LoginGuide/QVLoginHistory.h"
#include "app/LoginGuide/QVLoginManagerV3.h"
#include "app/LoginGuide/QVTPPWeChat.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/QVCore/AppUser.h"
#include "app/NetWork/QVError.h"
#include "app/NetWork/QVSettings.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVAccessTokenCache.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Array.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/base/VirtualClock.h"
#include "platform/outside/WXApi.h"
#include "tests/account/AccountFixture.h"
#include "tests/support/MainLoopWait.h"

namespace {

using namespace std::chrono_literals;
using account_testing::AccountTest;
using account_testing::LoginOutcome;
using account_testing::NotificationTrail;

const std::string kSeededPhone = "13800000001";
const std::string kSeededPassword = "deer-pass-01";
const std::string kSeededUserID = "10001";

std::string text(const std::shared_ptr<base::String>& value) { return value ? value->utf8() : "<null>"; }

std::shared_ptr<QVAccessToken> cachedToken() { return QVSettings::accessTokenCache()->fetchAccessToken(); }

std::shared_ptr<QVAccessToken> newTokenOf(const base::Notification& notification) {
    return notification.userInfo ? base::as<QVAccessToken>(notification.userInfo->objectForKey(QVAccessTokenChangeNewKey))
                                 : nullptr;
}

std::string messageOf(const std::optional<base::Error>& error) {
    auto message = error ? QVError::messageWithError(*error) : std::nullopt;
    return message ? *message : "<none>";
}

static_assert(!std::is_default_constructible_v<QVLoginManagerLoginResult>,
              "a login result is made only with its token and profile");

class SignInTest : public AccountTest {};

TEST_F(SignInTest, OwnAccountInstallsInterimTokenThenProfileThenFinalTokenThenAnnounces) {
    // The request layer signs a signed-out client's first request with a tourist token.
    bool tourist = false;
    HomeRequestManager::getTouristToken([&](const std::shared_ptr<AppUser>&) { tourist = true; },
                                        [&](const base::Error&) { tourist = true; });
    ASSERT_TRUE(testing_support::runUntil([&] { return tourist; }));
    ASSERT_TRUE(QVAccessToken::currentAccessToken());
    NotificationTrail trail({std::string(QVAccessTokenDidChangeNotification),
                             std::string(QVProfileDidChangeNotification),
                             std::string(QVLoginSignInCompletionNotification)});
    std::vector<std::string> seenWhen;
    LoginOutcome outcome;
    trail.also = [&](const base::Notification& n) {
        // What the keychain, the campaign tracker and the caller knew at each step.
        seenWhen.push_back(n.name + " cached=" + (cachedToken() ? text(cachedToken()->userID()) : "none") +
                           " campaign=" + std::to_string(QVCampaignTracker::shared().reports().size()) +
                           " handler=" + std::to_string(outcome.calls));
    };
    QVLoginManagerV3::defaultManager().logInWithPlatform(0, ownAccount(kSeededPhone, kSeededPassword), {},
                                                         outcome.handler());
    ASSERT_TRUE(waitFor(outcome));
    ASSERT_FALSE(outcome.error) << messageOf(outcome.error);
    ASSERT_TRUE(outcome.result);
    EXPECT_FALSE(outcome.result->isCancelled());

    ASSERT_EQ(trail.names(), (std::vector<std::string>{std::string(QVAccessTokenDidChangeNotification),
                                                       std::string(QVProfileDidChangeNotification),
                                                       std::string(QVAccessTokenDidChangeNotification),
                                                       std::string(QVLoginSignInCompletionNotification)}));
    auto interim = newTokenOf(trail.seen[0]);
    ASSERT_TRUE(interim);
    EXPECT_FALSE(interim->userID()) << "the interim token has no user id";
    EXPECT_EQ(text(interim->platform()), kQVAccessTokenPlatformQuenVarSignIn);
    auto finalToken = newTokenOf(trail.seen[2]);
    ASSERT_TRUE(finalToken);
    EXPECT_EQ(text(finalToken->userID()), kSeededUserID);
    EXPECT_EQ(finalToken->tokenText(), interim->tokenText());
    EXPECT_TRUE(finalToken->zbtk());
    EXPECT_EQ(outcome.result->token(), finalToken);
    EXPECT_EQ(QVAccessToken::currentAccessToken(), finalToken);
    EXPECT_EQ(outcome.result->profile(), QVProfile::currentProfile());
    EXPECT_EQ(QVProfile::currentProfile()->userIDText(), kSeededUserID);

    // The interim token never reached the keychain; the campaign tracker heard
    // before the queued steps ran, and the caller before the sign-in notification.
    EXPECT_EQ(seenWhen, (std::vector<std::string>{
                            std::string(QVAccessTokenDidChangeNotification) + " cached=none campaign=0 handler=0",
                            std::string(QVProfileDidChangeNotification) + " cached=none campaign=1 handler=0",
                            std::string(QVAccessTokenDidChangeNotification) + " cached=" + kSeededUserID +
                                " campaign=1 handler=0",
                            std::string(QVLoginSignInCompletionNotification) + " cached=" + kSeededUserID +
                                " campaign=1 handler=1"}));
    auto reports = QVCampaignTracker::shared().reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, "login");
    EXPECT_EQ(reports[0].userID, kSeededUserID);

    auto items = QVLoginManagerV3::defaultManager().history().historysWithClass<QVLoginAccounHistoryItem>();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(text(items[0]->accountString), kSeededPhone);
    EXPECT_EQ(items[0]->nickname->utf8(), QVProfile::currentProfile()->username->utf8());
}

TEST_F(SignInTest, ThreeWrongPasswordsThenTheServerAsksForTheCaptchaAndTheRightOneSignsIn) {
    for (int i = 0; i < 3; ++i) {
        LoginOutcome wrong;
        QVLoginManagerV3::defaultManager().logInWithPlatform(0, ownAccount(kSeededPhone, "not-it"), {}, wrong.handler());
        ASSERT_TRUE(waitFor(wrong));
        ASSERT_TRUE(wrong.error);
        EXPECT_NE(codeForError(*wrong.error), "CAPTCHA_INNEED");
    }
    // Without a captcha: no "captcha" and no cookie; the digest in the signed query.
    auto lastLogin = [&](const char* key) {
        auto flag = base::as<base::Number>(base::as<base::Dictionary>(hook("__test/account/last-login"))->objectForKey(key));
        return flag && flag->boolValue();
    };
    EXPECT_FALSE(lastLogin("captcha"));
    EXPECT_FALSE(lastLogin("cookie"));
    EXPECT_TRUE(lastLogin("passwordInQuery"));
    LoginOutcome asked;
    QVLoginManagerV3::defaultManager().logInWithPlatform(0, ownAccount(kSeededPhone, kSeededPassword), {},
                                                         asked.handler());
    ASSERT_TRUE(waitFor(asked));
    ASSERT_TRUE(asked.error);
    EXPECT_EQ(codeForError(*asked.error), "CAPTCHA_INNEED") << "the request layer's error reaches the handler unchanged";
    EXPECT_FALSE(asked.result);
    auto current = QVAccessToken::currentAccessToken();
    EXPECT_FALSE(current && current->belongsToUser()) << "no user token installed";

    // A captcha of four characters goes out with the cookie of its picture.
    const std::string captcha = solveCaptcha();
    ASSERT_EQ(captcha.size(), 4u);
    LoginOutcome signedIn;
    QVLoginManagerV3::defaultManager().logInWithPlatform(0, ownAccount(kSeededPhone, kSeededPassword, captcha), {},
                                                         signedIn.handler());
    ASSERT_TRUE(waitFor(signedIn));
    ASSERT_FALSE(signedIn.error) << messageOf(signedIn.error);
    EXPECT_EQ(text(signedIn.result->token()->userID()), kSeededUserID);
    EXPECT_TRUE(lastLogin("captcha"));
    EXPECT_TRUE(lastLogin("cookie"));
}

TEST_F(SignInTest, PhoneSignUpWithTheTextedCodeAnnouncesSignUpThenSignIn) {
    const std::string phone = "13700000317";
    const std::string captcha = solveCaptcha();
    bool sent = false;
    HomeRequestManager::getRegisterByPhone(phone, captcha, [&](std::int64_t) { sent = true; },
                                           [&](const base::Error& error) { ADD_FAILURE() << error.description(); sent = true; });
    ASSERT_TRUE(testing_support::runUntil([&] { return sent; }));
    const std::string code = smsCodeFor(phone);
    ASSERT_EQ(code.size(), 6u);

    NotificationTrail trail({std::string(QVAccessTokenDidChangeNotification),
                             std::string(QVProfileDidChangeNotification),
                             std::string(QVLoginSignUpCompletionNotification),
                             std::string(QVLoginSignInCompletionNotification)});
    LoginOutcome outcome;
    QVLoginManagerV3::defaultManager().signUpWithPhoneNumber(phone, "new-secret-9", code, outcome.handler());
    ASSERT_TRUE(waitFor(outcome));
    ASSERT_FALSE(outcome.error) << messageOf(outcome.error);
    EXPECT_EQ(trail.names(), (std::vector<std::string>{std::string(QVAccessTokenDidChangeNotification),
                                                       std::string(QVProfileDidChangeNotification),
                                                       std::string(QVAccessTokenDidChangeNotification),
                                                       std::string(QVLoginSignUpCompletionNotification),
                                                       std::string(QVLoginSignInCompletionNotification)}));
    auto token = outcome.result->token();
    EXPECT_EQ(text(token->platform()), kQVAccessTokenPlatformQuenVarSignUp);
    ASSERT_TRUE(cachedToken());
    EXPECT_EQ(cachedToken()->userIDText(), token->userIDText());
    auto reports = QVCampaignTracker::shared().reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, "register");
    auto items = QVLoginManagerV3::defaultManager().history().historysWithClass<QVLoginAccounHistoryItem>();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(text(items[0]->accountString), phone);

    // The typed password (as its digest) signs in afterwards.
    LoginOutcome again;
    QVLoginManagerV3::defaultManager().logInWithPlatform(0, ownAccount(phone, "new-secret-9"), {}, again.handler());
    ASSERT_TRUE(waitFor(again));
    EXPECT_FALSE(again.error) << messageOf(again.error);
}

TEST_F(SignInTest, AFailedProfileFetchLeavesNoTokenAndTheKeychainAsItWas) {
    LoginOutcome first;
    QVLoginManagerV3::defaultManager().logInWithPlatform(0, ownAccount(kSeededPhone, kSeededPassword), {},
                                                         first.handler());
    ASSERT_TRUE(waitFor(first));
    ASSERT_FALSE(first.error) << messageOf(first.error);
    ASSERT_TRUE(cachedToken());

    hook("__test/account/fail-user-get", kQVRequestTypePost);
    LoginOutcome second;
    QVLoginManagerV3::defaultManager().logInWithPlatform(0, ownAccount(kSeededPhone, kSeededPassword), {},
                                                         second.handler());
    ASSERT_TRUE(waitFor(second));
    ASSERT_TRUE(second.error);
    EXPECT_FALSE(QVAccessToken::currentAccessToken());
    ASSERT_TRUE(cachedToken()) << "a failed sign-in leaves the keychain's item";
    EXPECT_EQ(cachedToken()->tokenText(), first.result->token()->tokenText());

    // A sign-up whose profile fetch fails clears it.
    const std::string phone = "13700000318";
    const std::string captcha = solveCaptcha();
    bool sent = false;
    HomeRequestManager::getRegisterByPhone(phone, captcha, [&](std::int64_t) { sent = true; },
                                           [&](const base::Error&) { sent = true; });
    ASSERT_TRUE(testing_support::runUntil([&] { return sent; }));
    hook("__test/account/fail-user-get", kQVRequestTypePost);
    LoginOutcome signUp;
    QVLoginManagerV3::defaultManager().signUpWithPhoneNumber(phone, "pw-318", smsCodeFor(phone), signUp.handler());
    ASSERT_TRUE(waitFor(signUp));
    ASSERT_TRUE(signUp.error);
    EXPECT_FALSE(QVAccessToken::currentAccessToken());
    EXPECT_FALSE(cachedToken());
    EXPECT_EQ(QVLoginManagerV3::defaultManager().history().historys()->size(), 1u);
}

TEST_F(SignInTest, PlatformFourSendsNothingAndNeverAnswers) {
    auto requests = [&] {
        auto reply = base::as<base::Dictionary>(hook("__test/requests/app"));
        auto count = reply ? base::as<base::Number>(reply->objectForKey("count")) : nullptr;
        return count ? count->longLongValue() : -1;
    };
    const long long before = requests();
    LoginOutcome outcome;
    QVLoginManagerV3::defaultManager().logInWithPlatform(4, ownAccount(kSeededPhone, kSeededPassword), {},
                                                         outcome.handler());
    testing_support::runFor(300ms);
    (*clock_)->advance(10s);
    base::RunLoop::main().runPending();
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_EQ(requests(), before);
    EXPECT_FALSE(QVAccessToken::currentAccessToken() && QVAccessToken::currentAccessToken()->belongsToUser());
}

TEST_F(SignInTest, ASecondProcessOnTheSameDataRootReadsTheSignInBack) {
    LoginOutcome outcome;
    QVLoginManagerV3::defaultManager().logInWithPlatform(0, ownAccount(kSeededPhone, kSeededPassword), {},
                                                         outcome.handler());
    ASSERT_TRUE(waitFor(outcome));
    ASSERT_FALSE(outcome.error) << messageOf(outcome.error);
    base::UserDefaults::standard().synchronize();
    const std::string command = "QV_ACCOUNT_READBACK_ROOT='" + base::AppFolders::dataRoot().string() +
                                "' QV_ACCOUNT_READBACK_USER=" + kSeededUserID +
                                " QV_ACCOUNT_READBACK_ACCOUNT=" + kSeededPhone + " '" +
                                std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter=ReadBack.* --gtest_also_run_disabled_tests=0 > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "the second process could not read the sign-in back";
}

// Every log line of a session of sign-ins, captured at every level.
class SignInLogCapture {
public:
    SignInLogCapture() : previous_(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>(
            "captured", std::make_shared<spdlog::sinks::ostream_sink_mt>(stream_));
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~SignInLogCapture() { spdlog::set_default_logger(previous_); }
    std::string text() {
        spdlog::default_logger()->flush();
        return stream_.str();
    }

private:
    std::ostringstream stream_;
    std::shared_ptr<spdlog::logger> previous_;
};

TEST_F(SignInTest, NoPasswordDigestCodeGrantOrTokenReachesTheLog) {
    SignInLogCapture log;
    std::vector<std::string> secrets = {kSeededPassword, md5(kSeededPassword), md5("wrong-one")};
    for (int i = 0; i < 3; ++i) {
        LoginOutcome wrong;
        QVLoginManagerV3::defaultManager().logInWithPlatform(0, ownAccount(kSeededPhone, "wrong-one"), {},
                                                             wrong.handler());
        ASSERT_TRUE(waitFor(wrong));
    }
    const std::string captcha = solveCaptcha();
    secrets.push_back(captcha);
    LoginOutcome own;
    QVLoginManagerV3::defaultManager().logInWithPlatform(0, ownAccount(kSeededPhone, kSeededPassword, captcha), {},
                                                         own.handler());
    ASSERT_TRUE(waitFor(own));
    ASSERT_FALSE(own.error) << messageOf(own.error);
    secrets.push_back(own.result->token()->tokenText());
    secrets.push_back(own.result->token()->secretKeyText());

    const std::string phone = "13700000319";
    bool sent = false;
    HomeRequestManager::getRegisterByPhone(phone, solveCaptcha(), [&](std::int64_t) { sent = true; },
                                           [&](const base::Error&) { sent = true; });
    ASSERT_TRUE(testing_support::runUntil([&] { return sent; }));
    const std::string sms = smsCodeFor(phone);
    secrets.push_back(sms);
    LoginOutcome signUp;
    QVLoginManagerV3::defaultManager().signUpWithPhoneNumber(phone, "sign-up-pass", sms, signUp.handler());
    ASSERT_TRUE(waitFor(signUp));
    secrets.push_back(md5("sign-up-pass"));

    for (int platform : {1, 2}) {
        LoginOutcome outside;
        QVLoginManagerV3::defaultManager().logInWithPlatform(platform, nullptr, {}, outside.handler());
        ASSERT_TRUE(waitFor(outside));
        ASSERT_FALSE(outside.error) << messageOf(outside.error);
        secrets.push_back(outside.result->token()->tokenText());
    }
    // The grants the simulator handed out, read from its traffic.
    auto traffic = base::as<base::Array>(base::as<base::Dictionary>(hook("__test/sim/log"))->objectForKey("log"));
    ASSERT_TRUE(traffic);
    for (std::size_t i = 0; i < traffic->count(); ++i) {
        auto entry = base::as<base::Dictionary>(traffic->objectAtIndex(i));
        auto url = entry ? base::as<base::String>(entry->objectForKey("url")) : nullptr;
        if (!url) continue;
        secrets.push_back(url->utf8());
        for (const char* key : {"code=", "access_token="}) {
            auto at = url->utf8().find(key);
            if (at == std::string::npos) continue;
            std::string value = url->utf8().substr(at + std::strlen(key));
            value = value.substr(0, value.find('&'));
            if (!value.empty()) secrets.push_back(value);
        }
    }
    const std::string text = log.text();
    EXPECT_FALSE(text.empty());
    for (const auto& secret : secrets) {
        ASSERT_FALSE(secret.empty());
        EXPECT_EQ(text.find(secret), std::string::npos) << "logged: " << secret;
    }
}

// Runs only as the second process of ASecondProcessOnTheSameDataRootReadsTheSignInBack.
TEST(ReadBack, TokenWithUserProfileAndHistory) {
    const char* root = std::getenv("QV_ACCOUNT_READBACK_ROOT");
    if (!root) GTEST_SKIP() << "runs as the second process of a sign-in test";
    base::AppFolders::setDataRoot(root);
    auto token = QVSettings::accessTokenCache()->fetchAccessToken();
    ASSERT_TRUE(token);
    EXPECT_EQ(token->userIDText(), std::getenv("QV_ACCOUNT_READBACK_USER"));
    EXPECT_EQ(text(token->platform()), kQVAccessTokenPlatformQuenVarSignIn);
    EXPECT_TRUE(token->canSignRequests());
    auto profile = QVProfile::fetchCachedProfile();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->userIDText(), std::getenv("QV_ACCOUNT_READBACK_USER"));
    QVLoginHistory history;
    auto items = history.historysWithClass<QVLoginAccounHistoryItem>();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(text(items[0]->accountString), std::getenv("QV_ACCOUNT_READBACK_ACCOUNT"));
}

} // namespace
