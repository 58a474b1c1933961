// The analytics platform against the stand-in: the update check with its
// prompt (also from the launch), and crash reports written by the fatal-signal
// handler and sent at the next start, kept until the platform takes them.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/QVCrashReporter.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "app/Shell/AppDelegate.h"
#include "app/Shell/AppShellInstall.h"
#include "app/Shell/AppStartup.h"
#include "platform/base/Application.h"
#include "platform/base/Array.h"
#include "platform/base/Bundle.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/outside/Simulator.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Window.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using testing_support::runUntil;

class AnalyticsServicesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
    static void TearDownTestSuite() { standIn_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        session_ = std::make_unique<testing_support::StandInSession>(*standIn_);
        post("__test/analytics/clear", "{}");
        QVAnalytics::shared().resetForTesting();
        base::Application::shared().clearOpenedURLs();
        outside::Simulator::configure(standIn_->baseUrl() + "sim/", "");
    }
    void TearDown() override {
        ui::AlertCenter::shared().reset();
        QVAnalytics::shared().resetForTesting();
        outside::Simulator::configure("", "");
        post("__test/analytics/clear", "{}");
        session_.reset();
    }

    void post(const std::string& path, const std::string& json) {
        links_testing::linksPostJson(standIn_->baseUrl(), path, json);
    }
    std::shared_ptr<base::Array> recorded(const char* key) {
        auto records = base::as<base::Dictionary>(session_->hook("__test/analytics"));
        return records ? records->objectForKeyAs<base::Array>(key) : nullptr;
    }
    std::size_t recordedCount(const char* key) {
        auto list = recorded(key);
        return list ? list->count() : 0;
    }
    std::string recordedText(const char* key, std::size_t index, const char* field) {
        auto list = recorded(key);
        auto item = list && index < list->count() ? base::as<base::Dictionary>(list->objectAtIndex(index)) : nullptr;
        auto text = item ? item->objectForKeyAs<base::String>(field) : nullptr;
        return text ? text->utf8() : std::string();
    }
    void start(const std::string& version, bool crashReports = true) {
        auto& analytics = QVAnalytics::shared();
        analytics.setCrashReportEnabled(crashReports);
        analytics.setAppVersion(version);
        analytics.startWithAppkey(AppDelegate::umengAppKey(), 0, "小米商店");
    }
    // Asks once and waits for the platform's answer.
    void checkUpdate() {
        const std::size_t before = QVAnalytics::shared().updateCheckReplies();
        QVAnalytics::shared().checkUpdate("发现新版本", "跳过", "立即更新");
        ASSERT_TRUE(runUntil([&] { return QVAnalytics::shared().updateCheckReplies() > before; }));
    }
    static void writeReport(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    std::unique_ptr<testing_support::StandInSession> session_;
};

std::unique_ptr<testing_support::StandIn> AnalyticsServicesTest::standIn_;

TEST_F(AnalyticsServicesTest, UpdateCheckPromptsOnlyForANewerVersion) {
    struct Case {
        const char* offer;  // what the platform answers
        bool prompt;
    };
    for (const Case& c : {Case{"{}", false}, Case{R"({"version":"3.1.0","link":"https://example.invalid/a"})", false},
                          Case{R"({"version":"3.0.9","link":"https://example.invalid/a"})", false},
                          Case{R"({"version":"3.2.0","link":"https://example.invalid/a","note":"修复"})", true}}) {
        SCOPED_TRACE(c.offer);
        QVAnalytics::shared().resetForTesting();
        start("3.1.0", false);
        post("__test/analytics/update", c.offer);
        checkUpdate();
        auto alert = QVAnalytics::shared().updateAlertView();
        ASSERT_EQ(alert != nullptr, c.prompt);
        if (!alert) continue;
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(alert->title(), "发现新版本");
        EXPECT_EQ(alert->message(), "3.2.0\n修复");
        ASSERT_EQ(alert->numberOfButtons(), 2);
        EXPECT_EQ(alert->buttonTitleAtIndex(alert->cancelButtonIndex()), "跳过");
        EXPECT_EQ(alert->buttonTitleAtIndex(alert->firstOtherButtonIndex()), "立即更新");
        ui::AlertCenter::shared().reset();
    }
    // The platform heard the build, its version and channel each time.
    ASSERT_EQ(recordedCount("checks"), 4u);
    EXPECT_EQ(recordedText("checks", 3, "version"), "3.1.0");
    EXPECT_EQ(recordedText("checks", 3, "channel"), "小米商店");
    EXPECT_EQ(recordedText("checks", 3, "appkey"), AppDelegate::umengAppKey());
}

// The build's analytics keys are configuration: the bundle's, unless the
// device settings give another.
TEST_F(AnalyticsServicesTest, TheKeysComeFromTheConfiguration) {
    auto bundle = base::Bundle::main();
    ASSERT_TRUE(bundle);
    for (const char* name : {"umengAppKey", "talkingDataAppId"}) {
        SCOPED_TRACE(name);
        auto configured = base::as<base::String>(bundle->objectForInfoDictionaryKey(name));
        ASSERT_TRUE(configured);
        auto key = [&] { return name == std::string("umengAppKey") ? AppDelegate::umengAppKey() : AppDelegate::talkingDataAppId(); };
        EXPECT_EQ(key(), configured->utf8());
        base::DeviceSettings::shared().setSetting(name, "this-build");
        EXPECT_EQ(key(), "this-build");
        base::DeviceSettings::shared().setSetting(name, "");
    }
}

TEST_F(AnalyticsServicesTest, UpdateButtonOpensOnlyWebAndStoreLinks) {
    struct Case {
        const char* link;
        bool tapUpdate;
        bool opened;
    };
    for (const Case& c : {Case{"itms-services://?action=download-manifest", true, true},
                          Case{"https://example.invalid/get", false, false},
                          Case{"javascript:alert(1)", true, false}, Case{"file:///etc/passwd", true, false}}) {
        SCOPED_TRACE(c.link);
        QVAnalytics::shared().resetForTesting();
        base::Application::shared().clearOpenedURLs();
        start("1.0", false);
        post("__test/analytics/update", std::string(R"({"version":"9.0","link":")") + c.link + R"("})");
        checkUpdate();
        auto alert = QVAnalytics::shared().updateAlertView();
        ASSERT_TRUE(alert && alert->isVisible());
        auto entry = ui::AlertCenter::shared().current();
        ASSERT_TRUE(entry && entry->content.tapped);
        entry->content.tapped(c.tapUpdate ? alert->firstOtherButtonIndex() : alert->cancelButtonIndex());
        const auto opened = base::Application::shared().openedURLs();
        EXPECT_EQ(opened, c.opened ? std::vector<std::string>{c.link} : std::vector<std::string>{});
        ui::AlertCenter::shared().reset();
    }
}

TEST_F(AnalyticsServicesTest, UnreachableOrMissingPlatformShowsNoPrompt) {
    start("1.0", false);
    post("__test/analytics/update", R"({"version":"2.0","link":"https://example.invalid"})");
    outside::Simulator::configure("http://127.0.0.1:9/sim/", "");
    checkUpdate();
    EXPECT_EQ(QVAnalytics::shared().updateAlertView(), nullptr);
    // Not configured at all: nothing is asked.
    outside::Simulator::configure("", "");
    QVAnalytics::shared().checkUpdate("发现新版本", "跳过", "立即更新");
    EXPECT_EQ(QVAnalytics::shared().updateChecks(), 2u);
    EXPECT_EQ(QVAnalytics::shared().updateCheckReplies(), 1u);
    EXPECT_EQ(recordedCount("checks"), 0u);
}

// The launch asks the platform unless the channel is the store's.
TEST_F(AnalyticsServicesTest, LaunchPromptsOutsideTheStoreChannelOnly) {
    post("__test/analytics/update", R"({"version":"999.0","link":"https://example.invalid/new"})");
    for (const char* channel : {"App Store", "小米商店"}) {
        SCOPED_TRACE(channel);
        QVAnalytics::shared().resetForTesting();
        AppStartup::resetForTesting();
        auto delegate = installAppShell();
        QVApp::sharedApp().config()->channelName = base::String::make(channel);
        ASSERT_TRUE(delegate->didFinishLaunchingWithOptions(nullptr));
        const bool store = std::string(channel) == "App Store";
        if (!store) {
            ASSERT_TRUE(runUntil([] { return QVAnalytics::shared().updateCheckReplies() > 0; }));
        }
        EXPECT_EQ(QVAnalytics::shared().updateAlertView() != nullptr, !store);
        EXPECT_EQ(recordedCount("checks"), store ? 0u : 1u);
        ui::AlertCenter::shared().reset();
        base::Application::shared().setDelegate({});
        ui::Window::setOrientationMaskHook({});
        if (delegate->window()) {
            delegate->window()->setRootViewController(nullptr);
            delegate->window()->setHidden(true);
        }
        QVApp::sharedApp().setNavigator(nullptr);
        QVApp::sharedApp().setForceUpdateHandler({});
    }
    AppStartup::resetForTesting();
}

TEST_F(AnalyticsServicesTest, ReportsAreSentAtStartAndKeptUntilTaken) {
    const auto folder = QVCrashReporter::defaultFolder();
    const auto first = folder / "crash-000000000100-7.crash";
    const auto second = folder / "crash-000000000200-8.crash";
    const auto empty = folder / "crash-000000000300-9.crash";
    writeReport(first, "signal 11 (SIGSEGV)\ntime 100\nversion 3.0\nbacktrace:\nquenvar(+0x1234)[0x5555]\n");
    writeReport(second, std::string("signal 6 (SIGABRT)\n/opt/\xff\xfe/quenvar\n"));  // not UTF-8
    writeReport(empty, "");

    // Refused, then unreachable: everything stays for the next start, nothing empty is kept.
    const auto send = [&](const std::string& service) {
        std::optional<std::pair<std::size_t, std::size_t>> counts;
        QVCrashReporter::sendPendingReports(folder, {service, "k", "3.1.0"},
                                            [&](std::size_t sent, std::size_t kept) { counts.emplace(sent, kept); });
        EXPECT_TRUE(runUntil([&] { return counts.has_value(); }));
        return counts.value_or(std::make_pair(std::size_t(99), std::size_t(99)));
    };
    post("__test/analytics/fail", R"({"fail":true})");
    EXPECT_EQ(send(QVAnalytics::serviceUrl() + "crash"), std::make_pair(std::size_t(0), std::size_t(2)));
    EXPECT_FALSE(std::filesystem::exists(empty));
    EXPECT_EQ(send("http://127.0.0.1:9/sim/analytics/crash"), std::make_pair(std::size_t(0), std::size_t(2)));
    EXPECT_EQ(send(""), std::make_pair(std::size_t(0), std::size_t(2)));
    EXPECT_TRUE(std::filesystem::exists(first) && std::filesystem::exists(second));
    EXPECT_EQ(recordedCount("crashes"), 0u);

    // Taken at the next start: both sent and deleted.
    post("__test/analytics/fail", R"({"fail":false})");
    start("3.1.0");
    ASSERT_TRUE(runUntil([&] { return !std::filesystem::exists(first) && !std::filesystem::exists(second); }));
    ASSERT_EQ(recordedCount("crashes"), 2u);
    std::map<std::string, std::string> byName;
    for (std::size_t i = 0; i < 2; ++i) byName[recordedText("crashes", i, "name")] = recordedText("crashes", i, "report");
    EXPECT_EQ(byName[first.filename().string()].rfind("signal 11 (SIGSEGV)\n", 0), 0u);
    EXPECT_NE(byName[second.filename().string()].find("signal 6 (SIGABRT)"), std::string::npos);
    EXPECT_EQ(recordedText("crashes", 0, "version"), "3.1.0");

    // Crash reports off: nothing is looked at.
    writeReport(first, "signal 11 (SIGSEGV)\n");
    QVAnalytics::shared().resetForTesting();
    start("3.1.0", false);
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_EQ(recordedCount("crashes"), 2u);
}

// A real crash in a child process, and its report at the platform after the next start.
TEST_F(AnalyticsServicesTest, CrashInAChildIsReportedAtTheNextStart) {
    if (!QVCrashReporter::handlerSupported()) GTEST_SKIP() << "a sanitizer handles fatal signals in this build";
    GTEST_FLAG_SET(death_test_style, "fast");
    const auto folder = QVCrashReporter::defaultFolder();
    ASSERT_TRUE(QVCrashReporter::prepare(folder, "3.1.0"));
    EXPECT_EXIT(
        {
            QVCrashReporter::installHandler();
            volatile int* volatile nowhere = nullptr;  // opaque, so no trap is put in its place
            *nowhere = 1;
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    ASSERT_EQ(QVCrashReporter::pendingReports(folder).size(), 1u);
    start("3.1.0");
    ASSERT_TRUE(runUntil([&] { return QVCrashReporter::pendingReports(folder).empty(); }));
    ASSERT_EQ(recordedCount("crashes"), 1u);
    const std::string report = recordedText("crashes", 0, "report");
    EXPECT_EQ(report.rfind("signal 11 (SIGSEGV)\ntime ", 0), 0u) << report;
    EXPECT_NE(report.find("version 3.1.0\nbacktrace:\n"), std::string::npos) << report;
}

} // namespace
