#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <chrono>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/AppBox/QVSystemDiagnosis/QVNetConnect.h"
#include "app/AppBox/QVSystemDiagnosis/QVNetPing.h"
#include "app/AppBox/QVSystemDiagnosis/QVNetTimer.h"
#include "app/AppBox/QVSystemDiagnosis/QVNetTraceRoute.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/VirtualClock.h"
#include "platform/net/ProbeBackend.h"

namespace {

using namespace std::chrono_literals;
using net::ScriptedProbeBackend;
using net::TraceAnswer;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

ScriptedProbeBackend::PingStep reply(base::Duration after, int identifierDelta = 0, int sequenceDelta = 0,
                                     bool badChecksum = false, std::uint8_t type = 0) {
    ScriptedProbeBackend::PingStep step;
    step.after = after;
    step.identifierDelta = identifierDelta;
    step.sequenceDelta = sequenceDelta;
    step.badChecksum = badChecksum;
    step.type = type;
    return step;
}

ScriptedProbeBackend::PingStep rawPacket(base::Duration after, std::vector<std::uint8_t> bytes) {
    ScriptedProbeBackend::PingStep step;
    step.kind = ScriptedProbeBackend::PingStep::Kind::Raw;
    step.after = after;
    step.raw = std::move(bytes);
    return step;
}

struct ToolLog : QVNetTraceRouteDelegate, QVNetConnectDelegate, QVNetPingDelegate {
    std::vector<std::string> lines;
    std::vector<std::int64_t> stamps;  // virtual microseconds of each line
    int ends = 0;
    bool connected = false;
    std::function<void(const std::string&)> onLine;
    void add(const std::string& line) {
        lines.push_back(line);
        stamps.push_back(QVNetTimer::getMicroSeconds());
        if (onLine) onLine(line);
    }
    void appendRouteLog(const std::string& line) override { add(line); }
    void traceRouteDidEnd() override { ++ends; }
    void appendSocketLog(const std::string& line) override { add(line); }
    void connectDidEnd(bool success) override {
        ++ends;
        connected = success;
    }
    void appendPingLog(const std::string& line) override { add(line); }
    void netPingDidEnd() override { ++ends; }
};

class NetToolsTest : public ::testing::Test {
protected:
    base::ScopedVirtualClock clock;
    std::shared_ptr<ScriptedProbeBackend> backend =
        std::make_shared<ScriptedProbeBackend>([this](base::Duration step) { clock.advance(step); });
    std::shared_ptr<ToolLog> log = std::make_shared<ToolLog>();

    TraceAnswer answer(const std::string& from, bool target = false) {
        return {TraceAnswer::Kind::Answer, from, target, {}};
    }
    std::uint8_t trace(int maxTTL, const std::string& host = "example.test") {
        QVNetTraceRoute tracer(maxTTL, 5'000'000, 3, 30001, backend);
        tracer.delegate = log;
        return tracer.doTraceRoute(host);
    }
};

TEST(QVNetTimer, DurationsKeepWholeSeconds) {
    base::ScopedVirtualClock clock;
    for (const base::Duration step : {base::Duration(200us), base::Duration(1200ms), base::Duration(1500ms), base::Duration(0us)}) {
        const auto stamp = QVNetTimer::getMicroSeconds();
        clock.advance(step);
        EXPECT_EQ(QVNetTimer::computeDurationSince(stamp), std::chrono::duration_cast<std::chrono::microseconds>(step).count());
    }
    EXPECT_EQ(QVNetTimer::computeDurationSince(QVNetTimer::getMicroSeconds() + 5), 0);
}

TEST_F(NetToolsTest, TraceRouteCases) {
    backend->addHost("example.test", {"10.9.8.7"});
    using Step = ScriptedProbeBackend::TraceStep;
    const TraceAnswer stray{TraceAnswer::Kind::Stray, "10.0.0.99", false, {}};
    const struct Case {
        const char* name;
        int maxTTL;
        std::vector<Step> steps;
        std::vector<std::string> lines;
    } cases[] = {
        {"nothing answers", 30, {}, {"1\t********\t", "2\t********\t", "3\t********\t"}},
        {"every probe answered, target never says so", 2,
         {{answer("10.0.0.1"), 1200us}, {answer("10.0.0.1"), 2ms}, {answer("10.0.0.1"), 3ms},
          {answer("10.0.0.2"), 4ms}, {answer("10.0.0.2"), 5ms}, {answer("10.0.0.2"), 6ms}},
         {"1\t10.0.0.1\t\t1.20ms\t2.00ms\t3.00ms\t", "2\t10.0.0.2\t\t4.00ms\t5.00ms\t6.00ms\t"}},
        {"a hop's first time-out ends its tries", 3,
         {{answer("10.0.0.1"), 1ms}, {}, {}, {answer("10.0.0.3"), 1ms}, {answer("10.0.0.3"), 1ms},
          {answer("10.0.0.3"), 1ms}},
         {"1\t10.0.0.1\t\t1.00ms\t", "2\t********\t", "3\t10.0.0.3\t\t1.00ms\t1.00ms\t1.00ms\t"}},
        {"stray ICMP counts as nothing", 1,
         {{stray, 1ms}, {answer("10.0.0.1"), 1ms}, {stray, 2ms}, {answer("10.0.0.1"), 1ms}, {answer("10.0.0.1"), 1ms}},
         {"1\t10.0.0.1\t\t2.00ms\t3.00ms\t1.00ms\t"}},
        {"the target's port-unreachable ends it", 30,
         {{answer("10.0.0.1"), 1ms}, {answer("10.0.0.1"), 1ms}, {answer("10.0.0.1"), 1ms},
          {answer("10.9.8.7", true), 1ms}, {answer("10.9.8.7", true), 1ms}, {answer("10.9.8.7", true), 1ms}},
         {"1\t10.0.0.1\t\t1.00ms\t1.00ms\t1.00ms\t", "2\t10.9.8.7\t\t1.00ms\t1.00ms\t1.00ms\t"}},
        {"no hop below one", 0, {{answer("10.0.0.1"), 1ms}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log = std::make_shared<ToolLog>();
        backend->scriptTrace(c.steps);
        EXPECT_EQ(trace(c.maxTTL), 0);
        EXPECT_EQ(log->lines, c.lines);
        EXPECT_EQ(log->ends, 1);
    }
}

TEST_F(NetToolsTest, TraceRouteFailuresSayWhy) {
    EXPECT_EQ(trace(30, "nowhere.test"), 0);
    EXPECT_THAT(log->lines, ElementsAre("TraceRoute>>> Could not get host address"));
    backend->addHost("example.test", {"10.9.8.7"});
    const struct {
        net::ProbeBackend::TraceOpenFailure failure;
        const char* line;
    } opens[] = {{net::ProbeBackend::TraceOpenFailure::Receive, "TraceRoute>>> Could not create recv socket"},
                 {net::ProbeBackend::TraceOpenFailure::Transmit, "TraceRoute>>> Could not create xmit socket"}};
    for (const auto& open : opens) {
        log = std::make_shared<ToolLog>();
        backend->setTraceOpenFailure(open.failure);
        EXPECT_EQ(trace(30), 0);
        EXPECT_THAT(log->lines, ElementsAre(open.line));
        EXPECT_EQ(log->ends, 1);
    }
    backend->setTraceOpenFailure(net::ProbeBackend::TraceOpenFailure::None);
    log = std::make_shared<ToolLog>();
    backend->setTraceTtlFails(true);
    backend->scriptTrace({{answer("10.0.0.1"), 1ms}, {answer("10.0.0.1"), 1ms}, {answer("10.0.0.1"), 1ms}});
    EXPECT_EQ(trace(1), 1);
    EXPECT_THAT(log->lines, ElementsAre("TraceRoute>>> setsockopt failled", "1\t10.0.0.1\t\t1.00ms\t1.00ms\t1.00ms\t"));
}

TEST_F(NetToolsTest, TraceRouteStopsWithinOneWait) {
    backend->addHost("example.test", {"10.9.8.7"});
    std::vector<ScriptedProbeBackend::TraceStep> steps(90, {answer("10.0.0.1"), 1ms});
    backend->scriptTrace(steps);
    QVNetTraceRoute tracer(30, 5'000'000, 3, 30001, backend);
    tracer.delegate = log;
    log->onLine = [&](const std::string&) { tracer.stopTrace(); };
    tracer.doTraceRoute("example.test");
    // The first hop's line asks to stop; the second hop's first wait sees it.
    EXPECT_THAT(log->lines, ElementsAre("1\t10.0.0.1\t\t1.00ms\t1.00ms\t1.00ms\t", "2\t10.0.0.1\t\t1.00ms\t"));
    EXPECT_FALSE(tracer.isRunning());
    EXPECT_EQ(tracer.udpPort(), 30001);
}

TEST_F(NetToolsTest, ConnectCases) {
    using Step = ScriptedProbeBackend::ConnectStep;
    const struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string summary;
        bool connected;
    } cases[] = {
        {"five refusals", {{ECONNREFUSED, 1ms}, {ECONNREFUSED, 1ms}, {ETIMEDOUT, 3s}, {ECONNREFUSED, 1ms}, {ECONNREFUSED, 1ms}},
         "1's time=超时, 2's time=超时, 3's time=超时, 4's time=超时, 5's time=超时,", false},
        {"four successes and a failure", {{0, 10ms}, {0, 1200ms}, {ECONNREFUSED, 1ms}, {0, 30ms}, {0, 40ms}},
         "1's time=10ms, 2's time=1200ms, 3's time=超时, 4's time=30ms, 5's time=40ms,", true},
        {"five successes", {{0, 10ms}, {0, 20ms}, {0, 1500ms}, {0, 40ms}, {0, 50ms}},
         "1's time=10ms, 2's time=20ms, 3's time=1500ms, 4's time=40ms, 5's time=50ms, 平均=324ms", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log = std::make_shared<ToolLog>();
        backend->scriptConnect(c.steps);
        QVNetConnect tester(backend);
        tester.delegate = log;
        tester.runWithHostAddress("10.9.8.7", 80);
        EXPECT_THAT(log->lines, ElementsAre("connect to host 10.9.8.7 ...", c.summary));
        EXPECT_EQ(log->ends, 1);
        EXPECT_EQ(log->connected, c.connected);
    }
}

TEST(QVSimplePing, EchoLayoutChecksumAndPayloads) {
    // RFC 1071's example words, and a message whose odd byte is a word of its own.
    const std::vector<std::uint8_t> rfc{0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6, 0xf7};
    EXPECT_EQ(net::internetChecksum(rfc), static_cast<std::uint16_t>(~0xddf2 & 0xffff));
    const std::vector<std::uint8_t> odd{0x01};
    EXPECT_EQ(net::internetChecksum(odd), 0xfeff);
    const auto request = QVSimplePing::echoRequest(0x1234, 0xabcd, QVSimplePing::defaultPayload(0xabcd));
    ASSERT_EQ(request.size(), 64u);
    EXPECT_THAT(std::vector<std::uint8_t>(request.begin(), request.begin() + 2), ElementsAre(8, 0));
    EXPECT_THAT(std::vector<std::uint8_t>(request.begin() + 4, request.begin() + 8), ElementsAre(0x12, 0x34, 0xab, 0xcd));
    EXPECT_EQ(net::internetChecksum(request), 0);  // a correct checksum sums to zero
    const struct {
        std::uint16_t sequence;
        const char* text;
    } payloads[] = {{0, "                          99 bottles of beer on the wall"},
                    {99, "                           0 bottles of beer on the wall"},
                    {65535, "                          64 bottles of beer on the wall"}};
    for (const auto& p : payloads) {
        const auto bytes = QVSimplePing::defaultPayload(p.sequence);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), p.text);
        EXPECT_EQ(bytes.size(), 56u);
    }
    const auto large = QVNetPing::largePayload();
    EXPECT_EQ(large.size(), 4088u);
    EXPECT_EQ(std::string(large.end() - 18, large.end()), "abcdefghi abcdefgh");
}

TEST_F(NetToolsTest, PingRunsFourRequestsWhateverComesBack) {
    backend->addHost("10.0.0.1", {"10.0.0.1"});
    using Step = ScriptedProbeBackend::PingStep;
    const std::vector<std::uint8_t> shortPacket(20, 0x45);
    const struct Case {
        const char* name;
        bool ipHeader;
        std::vector<Step> steps;
        std::vector<std::string> lines;
    } cases[] = {
        {"replies with the header", true,
         {reply(1200ms), reply(2ms), reply(3ms), reply(4ms)},
         {"84 bytes from 10.0.0.1 icmp_seq=#0 ttl=64 time=1200ms", "84 bytes from 10.0.0.1 icmp_seq=#1 ttl=64 time=2ms",
          "84 bytes from 10.0.0.1 icmp_seq=#2 ttl=64 time=3ms", "84 bytes from 10.0.0.1 icmp_seq=#3 ttl=64 time=4ms"}},
        {"a datagram socket's replies", false,
         {reply(1ms), reply(1ms), reply(1ms), reply(1ms)},
         {"84 bytes from 10.0.0.1 icmp_seq=#0 ttl=64 time=1ms", "84 bytes from 10.0.0.1 icmp_seq=#1 ttl=64 time=1ms",
          "84 bytes from 10.0.0.1 icmp_seq=#2 ttl=64 time=1ms", "84 bytes from 10.0.0.1 icmp_seq=#3 ttl=64 time=1ms"}},
        {"wrong identifier, sequence, checksum and type", false,
         {reply(1ms, 1), reply(1ms, 0, 5), reply(1ms, 0, 0, true), reply(1ms, 0, 0, false, 8)},
         {"#0 unexpected ICMP type=0, code=0, identifier=ID+1", "#6 unexpected ICMP type=0, code=0, identifier=ID",
          "#2 unexpected ICMP type=0, code=0, identifier=ID", "#3 unexpected ICMP type=8, code=0, identifier=ID"}},
        {"a packet shorter than the header", true,
         {rawPacket(1ms, shortPacket), reply(1ms), reply(1ms), reply(1ms)},
         {"#2 try unexpected packet size=20", "84 bytes from 10.0.0.1 icmp_seq=#1 ttl=64 time=1ms",
          "84 bytes from 10.0.0.1 icmp_seq=#2 ttl=64 time=1ms", "84 bytes from 10.0.0.1 icmp_seq=#3 ttl=64 time=1ms"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log = std::make_shared<ToolLog>();
        backend->setPingIpHeader(c.ipHeader);
        backend->scriptPing(c.steps);
        const auto sentBefore = backend->sentPings().size();
        auto runner = std::make_shared<QVNetPing>(backend);
        runner->delegate = log;
        runner->runWithHostName("10.0.0.1", true);
        const auto sent = backend->sentPings();
        ASSERT_EQ(sent.size(), sentBefore + 4);
        const unsigned id = static_cast<unsigned>((sent.back()[4] << 8) | sent.back()[5]);
        std::vector<std::string> expected;
        for (auto line : c.lines) {
            for (const auto& [mark, value] : {std::pair{"ID+1", id + 1}, std::pair{"ID", id}}) {
                if (const auto at = line.find(mark); at != std::string::npos) line.replace(at, std::strlen(mark), std::to_string(value));
            }
            expected.push_back(line);
        }
        EXPECT_EQ(log->lines, expected);
        EXPECT_EQ(log->ends, 1);
        EXPECT_TRUE(runner->isStartSuccess());
    }
}

TEST_F(NetToolsTest, PingTimeOutsComeThreeSecondsApart) {
    backend->addHost("10.0.0.1", {"10.0.0.1"});
    auto runner = std::make_shared<QVNetPing>(backend);
    runner->delegate = log;
    const auto start = QVNetTimer::getMicroSeconds();
    runner->runWithHostName("10.0.0.1", false);
    EXPECT_THAT(log->lines, ElementsAreArray(std::vector<std::string>(4, "ping: cannot resolve 10.0.0.1: TimeOut")));
    ASSERT_EQ(log->stamps.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(log->stamps[i] - start, 3'000'000 * static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(log->ends, 1);
    for (const auto& packet : backend->sentPings()) EXPECT_EQ(packet.size(), 8u + 4088u);
}

TEST_F(NetToolsTest, PingStartFailuresAndTheWrap) {
    auto runner = std::make_shared<QVNetPing>(backend);
    runner->delegate = log;
    runner->runWithHostName("", true);
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_THAT(log->lines[0], ::testing::StartsWith("#1 try create failed: "));
    EXPECT_EQ(log->ends, 0);
    EXPECT_TRUE(backend->sentPings().empty());

    backend->addHost("10.0.0.1", {"10.0.0.1"});
    backend->setPingOpenError(EPERM);
    log = std::make_shared<ToolLog>();
    runner->delegate = log;
    runner->runWithHostName("10.0.0.1", true);
    EXPECT_THAT(log->lines, ElementsAre(std::string("#1 try create failed: ") + std::strerror(EPERM)));

    QVSimplePing pinger("10.0.0.1", backend);
    pinger.setNextSequenceNumber(65535);
    pinger.sendPingWithData();
    EXPECT_EQ(pinger.nextSequenceNumber(), 0);
}

// Real sockets, this machine only.
class LoopbackListener {
public:
    LoopbackListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 16);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackListener() { ::close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

int closedLoopbackPort() {
    LoopbackListener gone;
    return gone.port();
}

TEST(NetToolsOnLoopback, ConnectToAnOpenAndAClosedPort) {
    LoopbackListener listener;
    const struct {
        int port;
        bool connected;
    } cases[] = {{listener.port(), true}, {closedLoopbackPort(), false}};
    for (const auto& c : cases) {
        auto log = std::make_shared<ToolLog>();
        QVNetConnect tester;
        tester.delegate = log;
        tester.runWithHostAddress("127.0.0.1", c.port);
        ASSERT_EQ(log->lines.size(), 2u);
        EXPECT_EQ(log->connected, c.connected);
        const bool fiveTimes = log->lines[1].find("5's time=") != std::string::npos;
        EXPECT_TRUE(fiveTimes) << log->lines[1];
        EXPECT_EQ(log->lines[1].find("超时") == std::string::npos, c.connected) << log->lines[1];
    }
}

TEST(NetToolsOnLoopback, TraceRouteEndsAtTheTarget) {
    auto log = std::make_shared<ToolLog>();
    QVNetTraceRoute tracer(30, 5'000'000, 3, closedLoopbackPort());
    tracer.delegate = log;
    EXPECT_EQ(tracer.doTraceRoute("127.0.0.1"), 0);
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_THAT(log->lines[0], ::testing::StartsWith("1\t127.0.0.1\t\t"));
    EXPECT_EQ(log->ends, 1);
}

TEST(NetToolsOnLoopback, PingAnswersWithWhicheverSocketOpens) {
    int error = 0;
    if (!net::makeSystemProbeBackend()->openPingSocket(error)) {
        GTEST_SKIP() << "this process may open neither an ICMP datagram nor a raw socket: " << std::strerror(error);
    }
    auto log = std::make_shared<ToolLog>();
    auto runner = std::make_shared<QVNetPing>();
    runner->delegate = log;
    runner->runWithHostName("127.0.0.1", true);
    ASSERT_EQ(log->lines.size(), 4u);
    for (const auto& line : log->lines) EXPECT_THAT(line, ::testing::StartsWith("84 bytes from 127.0.0.1 icmp_seq=#"));
    EXPECT_EQ(log->ends, 1);
}

} // namespace
