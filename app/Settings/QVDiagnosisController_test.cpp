#include "app/Settings/QVDiagnosisController.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/Tools/Text/QVTextView.h"
#include "platform/base/Array.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/net/ProbeBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

// Connects wait until the test opens the gate for them, one by one.
class GatedBackend : public net::ScriptedProbeBackend {
public:
    int connect(const in_addr& address, std::uint16_t port, base::Duration timeout) override {
        {
            std::unique_lock lock(mutex_);
            ++arrived_;
            condition_.notify_all();
            condition_.wait(lock, [&] { return opened_ >= arrived_; });
        }
        return ScriptedProbeBackend::connect(address, port, timeout);
    }
    void open(int count) {
        std::lock_guard lock(mutex_);
        opened_ += count;
        condition_.notify_all();
    }
    int arrived() {
        std::lock_guard lock(mutex_);
        return arrived_;
    }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    int arrived_ = 0;
    int opened_ = 0;
};

class DiagnosisScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& settings = base::DeviceSettings::shared();
        settings.setSetting("networkType", "wifi");
        settings.setSetting("diagnosisDomains", "a.test, b.test,c.test");
        backend->addHost("a.test", {"10.1.1.1"});
        backend->addHost("b.test", {"10.1.1.2"});
        backend->addHost("c.test", {"10.1.1.3"});
        backend->setPingOpenError(EPERM);
        backend->scriptTrace(std::vector<net::ScriptedProbeBackend::TraceStep>(
            9, {{net::TraceAnswer::Kind::Answer, "10.1.1.1", true, {}}, {}}));
        net::setProbeBackend(backend);
        window = ui::Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
        nav = ui::NavigationController::create(std::make_shared<ui::ViewController>());
        window->setRootViewController(nav);
    }
    void TearDown() override {
        backend->open(1000);
        window->setRootViewController(nullptr);
        net::setProbeBackend(nullptr);
        auto& settings = base::DeviceSettings::shared();
        for (const char* name : {"networkType", "diagnosisDomains", "microphoneAuthorization"}) settings.removeSetting(name);
        settings.setCameraAuthorization(base::CameraAuthorization::authorized);
        settings.setModelIdentifier("iPhone7,2");
    }
    std::shared_ptr<QVDiagnosisController> push() {
        auto screen = std::make_shared<QVDiagnosisController>();
        nav->pushViewController(screen, false);
        window->layoutTree();
        return screen;
    }
    bool waitFor(const std::function<bool()>& done) { return base::RunLoop::main().runUntil(done, 120s); }

    std::shared_ptr<GatedBackend> backend = std::make_shared<GatedBackend>();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(DiagnosisScreenTest, ProgressOnTheButtonThenTheWholeReportCopied) {
    backend->scriptConnect(std::vector<net::ScriptedProbeBackend::ConnectStep>(15, {0, {}}));
    auto screen = push();
    EXPECT_EQ(screen->title(), "网络诊断");
    EXPECT_EQ(screen->bottomBtn()->currentTitle(), "诊断中...0％");
    backend->open(5);  // the first domain's five connects
    ASSERT_TRUE(waitFor([&] { return screen->bottomBtn()->currentTitle() == "诊断中...33％"; }));
    EXPECT_FALSE(screen->bottomBtn()->enabled());
    backend->open(10);
    ASSERT_TRUE(waitFor([&] { return screen->bottomBtn()->currentTitle() == "复制诊断报告"; }));
    EXPECT_TRUE(screen->bottomBtn()->enabled());
    ASSERT_TRUE(waitFor([&] { return screen->logInfo().find("\n网络诊断结束\n") != std::string::npos; }));
    const auto shown = screen->textView()->text().value_or("");
    for (const char* domain : {"诊断域名 a.test...", "诊断域名 b.test...", "诊断域名 c.test..."}) {
        EXPECT_THAT(shown, HasSubstr(domain));
    }
    EXPECT_EQ(shown.find("开始诊断...\n"), 0u);
    screen->bottomBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(ui::Pasteboard::general().string().value_or(""), shown);
}

TEST_F(DiagnosisScreenTest, LeavingTheScreenStopsTheRun) {
    auto screen = push();
    ASSERT_TRUE(waitFor([&] { return backend->arrived() >= 1; }));
    auto service = screen->netDiagnoService();
    nav->popViewController(false);
    backend->open(1000);
    ASSERT_TRUE(waitFor([&] { return !service->isRunning(); }));
    base::RunLoop::main().runPending();
    EXPECT_EQ(backend->connectCalls(), 1);
    EXPECT_EQ(screen->logInfo().find("网络诊断结束"), std::string::npos);
    EXPECT_EQ(screen->bottomBtn()->currentTitle(), "诊断中...0％");
}

TEST_F(DiagnosisScreenTest, BadDomainListsRunNothing) {
    base::DeviceSettings::shared().removeSetting("diagnosisDomains");
    auto texts = base::Array::make({base::String::make("a.test"), base::Number::make(3)});
    const struct {
        const char* name;
        base::ObjectPtr root;
        std::size_t count;
    } cases[] = {{"missing", nullptr, 0},
                 {"empty", base::Array::make({}), 0},
                 {"not an array", base::String::make("a.test"), 0},
                 {"holds a number", texts, 0},
                 {"texts", base::Array::make({base::String::make("a.test"), base::String::make("b.test")}), 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(DiagnosisManager::domainsFromPropertyList(c.root).size(), c.count) << c.name;
    }
    base::DeviceSettings::shared().setSetting("diagnosisDomains", " , ");
    auto screen = push();
    base::RunLoop::main().runPending();
    EXPECT_TRUE(waitFor([&] { return !screen->netDiagnoService()->isRunning(); }));
    EXPECT_EQ(screen->bottomBtn()->currentTitle(), "诊断中...0％");
    EXPECT_FALSE(screen->bottomBtn()->enabled());
    EXPECT_TRUE(screen->logInfo().empty());
}

TEST_F(DiagnosisScreenTest, DeviceLinesOfTheHeader) {
    auto& settings = base::DeviceSettings::shared();
    auto& manager = DiagnosisManager::shareManager();
    const struct {
        base::CameraAuthorization camera;
        const char* microphone;
        const char* cameraText;
        const char* microphoneText;
    } cases[] = {{base::CameraAuthorization::authorized, "authorized", "已开启", "已开启"},
                 {base::CameraAuthorization::denied, "denied", "未开启", "未开启"},
                 {base::CameraAuthorization::notDetermined, "notDetermined", "未询问", "未询问"}};
    for (const auto& c : cases) {
        settings.setCameraAuthorization(c.camera);
        settings.setSetting("microphoneAuthorization", c.microphone);
        EXPECT_EQ(manager.getCameraPermission(), c.cameraText);
        EXPECT_EQ(manager.getMicrophonePermission(), c.microphoneText);
    }
    for (const auto& [identifier, name] : {std::pair{"iPhone3,2", "iPhone 4 (CDMA)"}, std::pair{"iPad4,8", "iPad mini 3"},
                                           std::pair{"iPhone10,3", "iPhone10,3"}, std::pair{"x86_64", "Simulator"}}) {
        settings.setModelIdentifier(identifier);
        EXPECT_EQ(manager.getHardwareVersion(), name);
    }
    EXPECT_EQ(manager.formatterNoSecondsFullDate().size(), std::string("2026-12-16 20:00").size());
}

} // namespace
