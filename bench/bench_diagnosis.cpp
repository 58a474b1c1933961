// The network diagnosis screen in a 375 × 667 offscreen window on the real
// clock, reporting on three loopback domains: the stand-in's HTTP port, a
// closed port and a name the resolver does not know. Meanwhile a 60 Hz frame
// timer on the main queue lays out and draws the window; how late the worst
// frame came (its gap beyond the frame period) is set against 16 ms, a whole
// frame dropped: the median of nine rounds. The same timer with nothing else
// running is the machine's own lateness, printed beside it. Every probe stays on this machine: pings
// meant for the gateway or a DNS server go to 127.0.0.1.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "bench/BenchTiming.h"
#include "app/QVCore/AppConfig.h"
#include "app/Settings/QVDiagnosisController.h"
#include "platform/base/AppFolders.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/net/ProbeBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Window.h"
#include "tests/support/StandIn.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double kFramePeriodMs = 1000.0 / 60;
constexpr double kDroppedFrameMs = 16;
constexpr const char* kUnknownName = "nowhere.bench.invalid";
constexpr int kRounds = 9;

// The system's sockets, except that the unknown name resolves to nothing and
// every echo request goes to the loopback address.
class LoopbackPingSocket : public net::PingSocket {
public:
    explicit LoopbackPingSocket(std::unique_ptr<net::PingSocket> inner) : inner_(std::move(inner)) {}
    bool deliversIpHeader() const override { return inner_->deliversIpHeader(); }
    std::optional<std::uint16_t> kernelIdentifier() const override { return inner_->kernelIdentifier(); }
    long send(const in_addr&, std::span<const std::uint8_t> packet) override {
        in_addr loopback{};
        loopback.s_addr = htonl(INADDR_LOOPBACK);
        return inner_->send(loopback, packet);
    }
    Received receive(base::Duration timeout) override { return inner_->receive(timeout); }

private:
    std::unique_ptr<net::PingSocket> inner_;
};

class LoopbackBackend : public net::ProbeBackend {
public:
    std::vector<in_addr> resolve(std::string_view host) override {
        if (host == kUnknownName) return {};
        return system_->resolve(host);
    }
    std::unique_ptr<net::TraceSocket> openTraceSocket(TraceOpenFailure& failure) override {
        return system_->openTraceSocket(failure);
    }
    std::unique_ptr<net::PingSocket> openPingSocket(int& error) override {
        auto socket = system_->openPingSocket(error);
        return socket ? std::make_unique<LoopbackPingSocket>(std::move(socket)) : nullptr;
    }
    int connect(const in_addr& address, std::uint16_t port, base::Duration timeout) override {
        return system_->connect(address, port, timeout);
    }

private:
    std::shared_ptr<net::ProbeBackend> system_ = net::makeSystemProbeBackend();
};

// A loopback port nothing listens on (bound, then let go).
int closedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

// Frames every 1/60 s: each lays out and draws the window; the gaps between them are kept.
class FrameTimer {
public:
    FrameTimer(ui::OffscreenHost& host, ui::Window& window) {
        last_ = Clock::now();
        timer_ = base::Timer::scheduled(std::chrono::microseconds(16667), true, [this, &host, &window](base::Timer&) {
            const auto now = Clock::now();
            gaps_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
            last_ = now;
            window.layoutTree();
            host.renderFrame();
        });
    }
    ~FrameTimer() { timer_->invalidate(); }
    const std::vector<double>& gaps() const { return gaps_; }
    // How late the worst frame came, beyond one period.
    double worstLateness() const {
        const double worst = gaps_.empty() ? 0 : *std::max_element(gaps_.begin(), gaps_.end());
        return std::max(0.0, worst - kFramePeriodMs);
    }

private:
    std::shared_ptr<base::Timer> timer_;
    Clock::time_point last_;
    std::vector<double> gaps_;
};

} // namespace

int main() {
    testing_support::StandIn standIn;
    if (!standIn.ok()) {
        std::fprintf(stderr, "the stand-in did not start: %s\n", standIn.failure().c_str());
        return 1;
    }
    const int closed = closedLoopbackPort();
    if (closed == 0) {
        std::fprintf(stderr, "no loopback port could be found\n");
        return 1;
    }
    base::testing::TempFolder home("qv-bench-diagnosis");
    base::AppFolders::setDataRoot(home.path());
    auto& settings = base::DeviceSettings::shared();
    settings.setScreenSize(375, 667);
    settings.setSetting("networkType", "wifi");
    settings.setSetting("diagnosisDomains", "127.0.0.1:" + std::to_string(standIn.port()) + ",127.0.0.1:" +
                                                std::to_string(closed) + "," + kUnknownName);
    AppConfig::setApiUrlOverride(standIn.baseUrl());
    net::setProbeBackend(std::make_shared<LoopbackBackend>());

    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create({0, 0, 375, 667});
    auto navigation = std::make_shared<ui::NavigationController>(std::make_shared<BaseViewController>());
    window->setRootViewController(navigation);
    host->setWindow(window);
    window->makeKeyAndVisible();

    // The machine's own lateness: the frames alone for two seconds.
    double idle = 0;
    {
        FrameTimer frames(*host, *window);
        base::RunLoop::main().runUntil([] { return false; }, 2s);
        idle = frames.worstLateness();
    }

    // Rounds: the screen pushed, its report awaited, the screen popped. A
    // round's figure is its worst frame; the median round is the figure kept,
    // so one round upset by the loaded machine does not decide it.
    std::vector<double> rounds;
    std::size_t frameCount = 0;
    double seconds = 0;
    std::string log;
    for (int round = 0; round < kRounds; ++round) {
        const auto started = Clock::now();
        // The screen opens (and its report starts) before the frames are
        // watched: opening a screen is not the report's cost.
        auto screen = std::make_shared<QVDiagnosisController>();
        navigation->pushViewController(screen, false);
        window->layoutTree();
        host->renderFrame();
        FrameTimer frames(*host, *window);
        const bool done = base::RunLoop::main().runUntil(
            [&] { return screen->bottomBtn() && screen->bottomBtn()->currentTitle() == "复制诊断报告"; }, 300s);
        // A few frames after the end: the last lines' layout and drawing count too.
        base::RunLoop::main().runUntil([] { return false; }, 100ms);
        seconds += std::chrono::duration<double>(Clock::now() - started).count();
        log = screen->logInfo();
        if (!done) {
            std::fprintf(stderr, "the report did not finish within 300 s:\n%s\n", log.c_str());
            return 1;
        }
        for (const char* expected : {"网络诊断结束", "超时", "解析失败", "traceroute"}) {
            if (log.find(expected) == std::string::npos) {
                std::fprintf(stderr, "the report lacks \"%s\":\n%s\n", expected, log.c_str());
                return 1;
            }
        }
        rounds.push_back(frames.worstLateness());
        frameCount += frames.gaps().size();
        navigation->popViewController(false);
        base::RunLoop::main().runPending();
    }
    if (std::getenv("QV_BENCH_DIAGNOSIS_LOG")) std::printf("%s\n", log.c_str());
    std::printf("reports of 3 domains: %d rounds, %.1f s, %zu frames, %zu characters each\n", kRounds, seconds,
                frameCount, log.size());
    std::printf("worst frame lateness per round:");
    for (double figure : rounds) std::printf(" %.2f", figure);
    std::printf(" ms; with the frames alone %.2f ms\n", idle);
    const double median = bench_timing::percentile(rounds, 0.5);
    std::printf("median round's worst frame lateness: %.2f ms, worst of all %.2f ms\n", median,
                *std::max_element(rounds.begin(), rounds.end()));
    std::printf("RATIO diagnosis_main_stall_vs_16ms %.3f\n", median / kDroppedFrameMs);
    net::setProbeBackend(nullptr);
    return 0;
}
