#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace net {
class ProbeBackend;
}

class QVNetTraceRouteDelegate {
public:
    virtual ~QVNetTraceRouteDelegate() = default;
    virtual void appendRouteLog(const std::string& line) = 0;
    virtual void traceRouteDidEnd() = 0;
};

// Lists the routers toward a domain: UDP probes with a growing time-to-live,
// each answer matched to its probe and timed. The trace ends at the target's
// port-unreachable, after four silent waits in a row, at `maxTTL` or on stop.
class QVNetTraceRoute {
public:
    QVNetTraceRoute(int maxTTL, int timeout, int maxAttempts, int port,
                    std::shared_ptr<net::ProbeBackend> backend = nullptr);

    // Runs the whole trace on the calling thread: 0 when every step worked,
    // 1 when a probe, a read or the time-to-live failed, 255 when the socket
    // cannot be made non-blocking.
    std::uint8_t doTraceRoute(const std::string& host);
    void stopTrace();
    bool isRunning() const;

    int udpPort() const { return udpPort_; }
    int maxTTL() const { return maxTTL_; }
    int readTimeout() const { return readTimeout_; }
    int maxAttempts() const { return maxAttempts_; }

    std::weak_ptr<QVNetTraceRouteDelegate> delegate;

private:
    void log(const std::string& line);
    void end();

    int udpPort_;
    int maxTTL_;
    int readTimeout_;
    int maxAttempts_;
    mutable std::mutex running_;
    bool isrunning_ = false;
    bool stopRequested_ = false;  // a stop before the trace began holds too
    std::shared_ptr<net::ProbeBackend> backend_;
};
