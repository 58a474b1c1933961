#include "app/AppBox/QVSystemDiagnosis/QVNetDiagnoService.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/DeviceSettings.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/RunLoop.h"
#include "platform/net/ProbeBackend.h"

namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

class DiagnosisRecord : public QVNetDiagnoServiceDelegate {
public:
    void netDiagnosisStepInfo(const std::string& line) override {
        std::lock_guard lock(mutex);
        told += line;
    }
    void netDiagnosisDidEnd(const std::string& report, std::int64_t progress) override {
        std::lock_guard lock(mutex);
        progresses.push_back(progress);
        reports.push_back(report);
        if (onEnd) onEnd(progress);
    }
    std::mutex mutex;
    std::string told;
    std::vector<std::int64_t> progresses;
    std::vector<std::string> reports;
    std::function<void(std::int64_t)> onEnd;
};

class NetworkTypeSetting {
public:
    explicit NetworkTypeSetting(const char* type, const char* radio = nullptr) {
        base::DeviceSettings::shared().setSetting("networkType", type);
        if (radio) base::DeviceSettings::shared().setSetting("radioAccessTechnology", radio);
    }
    ~NetworkTypeSetting() {
        base::DeviceSettings::shared().removeSetting("networkType");
        base::DeviceSettings::shared().removeSetting("radioAccessTechnology");
    }
};

class DiagnoServiceTest : public ::testing::Test {
protected:
    std::shared_ptr<net::ScriptedProbeBackend> backend = std::make_shared<net::ScriptedProbeBackend>();
    std::shared_ptr<DiagnosisRecord> record = std::make_shared<DiagnosisRecord>();

    QVNetDiagnoService::Header header() {
        return {"1001", "2026-12-16 20:00:00", "iPhone 6", "9.3", "2.1.0", "已开启", "未询问"};
    }
    std::shared_ptr<QVNetDiagnoService> run(std::vector<std::string> domains) {
        auto service = std::make_shared<QVNetDiagnoService>(header(), std::move(domains), backend);
        service->delegate = record;
        service->startNetDiagnosis();
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return !service->isRunning(); }, 120s));
        return service;
    }
    std::string told() {
        std::lock_guard lock(record->mutex);
        return record->told;
    }
    static std::size_t count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

TEST_F(DiagnoServiceTest, ProgressPerDomainThenTheClosingLine) {
    NetworkTypeSetting wifi("wifi");
    const struct {
        std::vector<std::string> domains;
        std::vector<std::int64_t> progresses;
    } cases[] = {{{"a.test", "b.test"}, {50, 100}}, {{"a.test", "b.test", "c.test"}, {33, 66, 100}}};
    for (const auto& c : cases) {
        record = std::make_shared<DiagnosisRecord>();
        run(c.domains);
        EXPECT_EQ(record->progresses, c.progresses);
        const auto text = told();
        EXPECT_EQ(count(text, "开始诊断...\n"), 1u);
        EXPECT_EQ(text.find("开始诊断...\n"), 0u);
        EXPECT_EQ(count(text, "当前联网类型: wifi\n"), c.domains.size());
        EXPECT_EQ(count(text, "DNS解析结果: 解析失败\n"), c.domains.size());
        EXPECT_EQ(count(text, "DNS解析失败\n"), c.domains.size());
        EXPECT_EQ(count(text, "TraceRoute>>> Could not get host address\n"), c.domains.size());
        EXPECT_TRUE(text.ends_with("\n网络诊断结束\n\n")) << text;
        // Each domain's report is what was told since it began.
        EXPECT_TRUE(text.find(record->reports.back()) != std::string::npos);
        EXPECT_TRUE(text.ends_with(record->reports.back() + "\n网络诊断结束\n\n"));
    }
}

TEST_F(DiagnoServiceTest, NoNetworkEndsTheRunWhereItIsSeen) {
    {
        NetworkTypeSetting none("none");
        run({"a.test", "b.test"});
        EXPECT_EQ(record->progresses, std::vector<std::int64_t>{100});
        const auto text = told();
        EXPECT_THAT(text, HasSubstr("当前是否联网: 未联网\n"));
        EXPECT_THAT(text, HasSubstr("DNS解析结果: 解析失败\n"));
        EXPECT_TRUE(text.ends_with("\n当前主机未联网，请检查网络！\n\n网络诊断结束\n\n"));
        EXPECT_THAT(text, Not(HasSubstr("开始尝试TCP连接")));
        EXPECT_THAT(text, Not(HasSubstr("b.test")));
    }
    NetworkTypeSetting wifi("wifi");
    record = std::make_shared<DiagnosisRecord>();
    record->onEnd = [](std::int64_t) { base::DeviceSettings::shared().setSetting("networkType", "none"); };
    run({"a.test", "b.test", "c.test"});
    EXPECT_EQ(record->progresses, (std::vector<std::int64_t>{33, 100}));
    EXPECT_EQ(count(told(), "开始traceroute"), 1u);
    EXPECT_THAT(told(), Not(HasSubstr("c.test")));
}

TEST_F(DiagnoServiceTest, PingsTheLocalAddressesOnlyAfterAConnect) {
    backend->addHost("a.test", {"10.1.1.1"});
    const struct {
        const char* name;
        const char* type;
        const char* radio;
        std::vector<net::ScriptedProbeBackend::ConnectStep> connects;
        bool pings, gateway;
    } cases[] = {
        {"wifi, connected", "wifi", nullptr, {{0, {}}}, true, true},
        {"cellular, connected", "cellular", "LTE", {{0, {}}}, true, false},
        {"wifi, every connect failed", "wifi", nullptr, {}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkTypeSetting type(c.type, c.radio);
        record = std::make_shared<DiagnosisRecord>();
        backend->scriptConnect(c.connects);
        backend->setPingOpenError(EPERM);  // every ping says it could not start
        run({"a.test:8080"});
        const auto text = told();
        EXPECT_THAT(text, HasSubstr("DNS解析结果: 10.1.1.1 ("));
        EXPECT_THAT(text, HasSubstr("connect to host 10.1.1.1 ...\n"));
        EXPECT_EQ(text.find("本地网关: ") != std::string::npos, c.gateway);
        EXPECT_EQ(text.find("ping: 本机IP ") != std::string::npos, c.pings);
        EXPECT_EQ(text.find("ping: 本地网关") != std::string::npos, c.pings && c.gateway);
        const auto afterPing = text.substr(text.find("\n开始ping...\n"));
        EXPECT_EQ(afterPing.find("#1 try create failed") != std::string::npos, c.pings);
    }
}

TEST_F(DiagnoServiceTest, UnresolvableGoesOnAndAnEmptyEntryStopsSilently) {
    NetworkTypeSetting wifi("wifi");
    backend->addHost("b.test", {"10.1.1.2"});
    run({"nowhere.test", "b.test", "", "c.test"});
    EXPECT_EQ(record->progresses, (std::vector<std::int64_t>{25, 50}));
    const auto text = told();
    EXPECT_THAT(text, HasSubstr("connect to host 10.1.1.2 ..."));
    EXPECT_THAT(text, Not(HasSubstr("网络诊断结束")));
    EXPECT_THAT(text, Not(HasSubstr("c.test")));

    record = std::make_shared<DiagnosisRecord>();
    run({});
    EXPECT_TRUE(record->progresses.empty());
    EXPECT_TRUE(told().empty());
}

// A backend whose TCP connects wait until the main thread lets them go: the
// run gets through only if the main thread keeps serving its queue.
class HeldBackend : public net::ScriptedProbeBackend {
public:
    int connect(const in_addr& address, std::uint16_t port, base::Duration timeout) override {
        std::unique_lock lock(mutex_);
        ++waiting_;
        base::DispatchQueue::main().async([this] {
            std::lock_guard inner(mutex_);
            ++released_;
            condition_.notify_all();
        });
        condition_.wait(lock, [&] { return released_ >= waiting_; });
        lock.unlock();
        return ScriptedProbeBackend::connect(address, port, timeout);
    }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    int waiting_ = 0;
    int released_ = 0;
};

TEST_F(DiagnoServiceTest, TheMainThreadNeverWaitsAndAStopEndsTheRun) {
    NetworkTypeSetting wifi("wifi");
    auto held = std::make_shared<HeldBackend>();
    held->addHost("a.test", {"10.1.1.1"});
    backend = held;
    run({"a.test", "a.test"});
    EXPECT_EQ(record->progresses, (std::vector<std::int64_t>{50, 100}));
    EXPECT_EQ(held->connectCalls(), 10);

    // A stop from the screen: nothing more is told once it returns.
    record = std::make_shared<DiagnosisRecord>();
    auto service = std::make_shared<QVNetDiagnoService>(header(), std::vector<std::string>{"a.test", "a.test"}, held);
    service->delegate = record;
    service->startNetDiagnosis();
    service->stopNetDialogsis();
    const auto atStop = told();
    EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return !service->isRunning(); }, 120s));
    EXPECT_EQ(told(), atStop);
    EXPECT_THAT(atStop, Not(HasSubstr("网络诊断结束")));
}

TEST(QVNetDiagnoServiceEntries, HostAndPort) {
    const struct {
        const char* entry;
        const char* host;
        int port;
    } cases[] = {{"127.0.0.1:8123", "127.0.0.1", 8123}, {"api.test", "api.test", 80}, {"localhost:", "localhost:", 80},
                 {"a.test:70000", "a.test:70000", 80}, {"a.test:x1", "a.test:x1", 80}};
    for (const auto& c : cases) {
        EXPECT_EQ(QVNetDiagnoService::hostAndPort(c.entry), std::make_pair(std::string(c.host), c.port)) << c.entry;
    }
}

} // namespace
