#include "tests/account/AccountFixture.h"

#include <chrono>

#include "app/NetWork/QVCampaignTracker.h"
#include "app/LoginGuide/QVTPPManager.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/RequestHelper.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/AppEvent.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Application.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/base/VirtualClock.h"
#include "platform/outside/Simulator.h"
#include "platform/outside/WXApi.h"
#include "tests/support/MainLoopWait.h"

namespace account_testing {

using namespace std::chrono_literals;

std::unique_ptr<testing_support::StandIn> AccountTest::standIn_;

QVLoginManagerV3::Handler LoginOutcome::handler() {
    return [this](const std::shared_ptr<QVLoginManagerLoginResult>& given, const std::optional<base::Error>& failure) {
        result = given;
        error = failure;
        ++calls;
    };
}

std::optional<bool> TestLinkDelegate::applicationOpenURL(const std::shared_ptr<base::URL>& url,
                                                         const std::string& sourceApplication,
                                                         const base::ObjectPtr& annotation) {
    ++links;
    return QVTPPManager::sharedInstance().applicationOpenURLSourceApplicationAnnotation(url, sourceApplication,
                                                                                        annotation);
}

NotificationTrail::NotificationTrail(const std::vector<std::string>& names) {
    for (const auto& name : names) {
        tokens_.push_back(base::NotificationCenter::defaultCenter().addObserver(
            name, nullptr, [this](const base::Notification& n) {
                seen.push_back(n);
                if (also) also(n);
            }));
    }
}

std::vector<std::string> NotificationTrail::names() const {
    std::vector<std::string> result;
    for (const auto& n : seen) result.push_back(n.name);
    return result;
}

void AccountTest::SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }

void AccountTest::TearDownTestSuite() { standIn_.reset(); }

void AccountTest::SetUp() {
    ASSERT_TRUE(standIn_->ready());
    clock_.emplace();
    (*clock_)->setWallTime(std::chrono::system_clock::now());
    session_.emplace(*standIn_);
    RequestHelper::shareInstance().cookieClean();
    auto listening = base::LinkSocket::listen(base::AppFolders::dataRoot());
    ASSERT_TRUE(listening) << listening.error().description();
    linkSocket_ = std::move(*listening);
    outside::Simulator::configure(standIn_->baseUrl() + "sim/", linkSocket_->path().string());
    delegate_ = std::make_shared<TestLinkDelegate>();
    base::Application::shared().setDelegate(delegate_);
    QVTPPManager::sharedInstance();
    QVCampaignTracker::shared().resetForTesting();
    QVLoginManagerV3::defaultManager().resetHistoryForTesting();
    activeObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        base::ApplicationDidBecomeActiveNotification, nullptr, [this](const base::Notification&) { ++becameActive_; });
    base::Application::shared().raise(base::AppEvent::DidBecomeActive);
    becameActive_ = 0;
    hook("__test/sim/reset", kQVRequestTypePost);
}

void AccountTest::TearDown() {
    if (session_) {
        hook("__test/sim/reset", kQVRequestTypePost);
        hook("__test/account/fail-user-get?on=0", kQVRequestTypePost);
    }
    auto& device = base::DeviceSettings::shared();
    device.removeSetting(outside::kWeChatInstalledSetting);
    device.removeSetting(outside::kWeChatApiSupportedSetting);
    activeObserver_.remove();
    base::Application::shared().setDelegate({});
    linkSocket_.reset();
    QVLoginManagerV3::defaultManager().resetHistoryForTesting();
    session_.reset();
    clock_.reset();
}

base::ObjectPtr AccountTest::hook(const std::string& pathAndQuery, std::uint32_t type) const {
    return session_->hook(pathAndQuery, type);
}

void AccountTest::nextOutcome(const std::string& query) const {
    hook("__test/sim/next?" + query, kQVRequestTypePost);
}

bool AccountTest::waitFor(const LoginOutcome& outcome) const {
    return testing_support::runUntil([&] { return outcome.calls > 0; }, 20s);
}

bool AccountTest::waitUntilActiveAgain() const {
    return testing_support::runUntil([&] { return becameActive_ > 0; }, 20s);
}

std::string AccountTest::solveCaptcha() const {
    bool done = false;
    HomeRequestManager::getCaptcha([&](const std::shared_ptr<gfx::Image>&) { done = true; },
                                   [&](const base::Error&) { done = true; });
    EXPECT_TRUE(testing_support::runUntil([&] { return done; }, 20s));
    auto code = stringForKey(hook("__test/captcha", kQVRequestTypeGet | kQVRequestTypeSendCookie), "code");
    return code ? code->utf8() : std::string();
}

std::string AccountTest::smsCodeFor(const std::string& phone) const {
    auto code = stringForKey(hook("__test/sms?phone=" + phone), "code");
    return code ? code->utf8() : std::string();
}

std::shared_ptr<base::Dictionary> AccountTest::ownAccount(const std::string& username, const std::string& password,
                                                          const std::string& captcha) {
    auto parameters = base::MutableDictionary::make();
    parameters->setObjectForKey(base::String::make(username), "username");
    parameters->setObjectForKey(base::String::make(password), "password");
    if (!captcha.empty()) parameters->setObjectForKey(base::String::make(captcha), "captcha");
    return parameters->immutableCopy();
}

} // namespace account_testing
