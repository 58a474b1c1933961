#include "app/AppBox/QVSystemDiagnosis/QVNetTraceRoute.h"

#include <array>
#include <cstdio>
#include <string_view>

#include <arpa/inet.h>

#include "app/AppBox/QVSystemDiagnosis/QVNetTimer.h"
#include "platform/base/Clock.h"
#include "platform/net/ProbeBackend.h"

QVNetTraceRoute::QVNetTraceRoute(int maxTTL, int timeout, int maxAttempts, int port,
                                 std::shared_ptr<net::ProbeBackend> backend)
    : udpPort_(port), maxTTL_(maxTTL), readTimeout_(timeout), maxAttempts_(maxAttempts),
      backend_(backend ? std::move(backend) : net::currentProbeBackend()) {}

bool QVNetTraceRoute::isRunning() const {
    std::lock_guard lock(running_);
    return isrunning_;
}

void QVNetTraceRoute::stopTrace() {
    std::lock_guard lock(running_);
    isrunning_ = false;
    stopRequested_ = true;
}

void QVNetTraceRoute::log(const std::string& line) {
    if (auto target = delegate.lock()) target->appendRouteLog(line);
}

void QVNetTraceRoute::end() {
    {
        std::lock_guard lock(running_);
        isrunning_ = false;
    }
    if (auto target = delegate.lock()) target->traceRouteDidEnd();
}

std::uint8_t QVNetTraceRoute::doTraceRoute(const std::string& host) {
    const auto addresses = backend_->resolve(host);
    if (addresses.empty()) {
        log("TraceRoute>>> Could not get host address");
        end();
        return 0;
    }
    const in_addr target = addresses.front();
    {
        std::lock_guard lock(running_);
        isrunning_ = !stopRequested_;
    }
    net::ProbeBackend::TraceOpenFailure failure = net::ProbeBackend::TraceOpenFailure::None;
    auto socket = backend_->openTraceSocket(failure);
    if (!socket) {
        log(failure == net::ProbeBackend::TraceOpenFailure::Receive ? "TraceRoute>>> Could not create recv socket"
                                                                     : "TraceRoute>>> Could not create xmit socket");
        end();
        return 0;
    }
    constexpr std::string_view kProbe = "GET / HTTP/1.1\r\n\r\n";
    const auto* probe = reinterpret_cast<const std::uint8_t*>(kProbe.data());
    const auto port = static_cast<std::uint16_t>(udpPort_);
    std::uint8_t result = 0;
    int silent = 0;
    for (int ttl = 1; ttl <= maxTTL_; ++ttl) {
        if (!socket->setTtl(ttl)) {
            log("TraceRoute>>> setsockopt failled");
            result = 1;
        }
        std::string line = std::to_string(ttl) + "\t";
        bool replied = false;
        bool reachedTarget = false;
        for (int attempt = 0; attempt < maxAttempts_; ++attempt) {
            const std::int64_t start = QVNetTimer::getMicroSeconds();
            if (socket->send(target, port, {probe, 8}) != 8) {
                line += "*\t";
                result = 1;
            }
            if (!socket->makeNonBlocking()) {
                end();
                return 255;
            }
            // Every wait lasts at most a second; ICMP for nobody's probe
            // uses up time but is no answer.
            const auto deadline = base::Clock::now() + std::chrono::seconds(1);
            net::TraceAnswer answer;
            for (;;) {
                const auto left = deadline - base::Clock::now();
                if (left <= base::Duration::zero()) {
                    answer = {};
                    break;
                }
                answer = socket->wait(left);
                if (answer.kind != net::TraceAnswer::Kind::Stray) break;
            }
            if (answer.kind == net::TraceAnswer::Kind::TimedOut) {
                ++silent;
                break;
            }
            if (answer.kind == net::TraceAnswer::Kind::Error) {
                line += answer.text + "\t";
                result = 1;
            } else {
                const std::int64_t elapsed = QVNetTimer::computeDurationSince(start);
                if (attempt == 0) line += answer.from + "\t\t";
                std::array<char, 32> time{};
                std::snprintf(time.data(), time.size(), "%0.2fms\t", static_cast<double>(elapsed) / 1000.0);
                line += time.data();
                replied = true;
                reachedTarget = reachedTarget || answer.fromTarget;
            }
            std::lock_guard lock(running_);
            if (!isrunning_) {
                replied = true;
                ttl = maxTTL_;
                break;
            }
            silent = 0;
        }
        if (replied) {
            log(line);
            if (reachedTarget) break;
        } else if (silent >= 4) {
            break;
        } else {
            log(std::to_string(ttl) + "\t********\t");
        }
    }
    end();
    return result;
}
