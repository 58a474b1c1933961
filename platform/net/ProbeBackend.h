#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/TimePoint.h"

namespace net {

// What one wait on a traceroute probe socket saw.
struct TraceAnswer {
    enum class Kind {
        TimedOut,  // nothing within the wait
        Answer,    // an ICMP answer quoting our probe
        Stray,     // ICMP that quotes no probe of ours
        Error,     // the read failed; `text` says why
    };
    Kind kind = Kind::TimedOut;
    std::string from;           // the answering router, dotted
    bool fromTarget = false;    // port unreachable from the target itself
    std::string text;
};

// One UDP probe socket of a traceroute; answers are matched to the probes it
// sent (their destination port and address).
class TraceSocket {
public:
    virtual ~TraceSocket();
    virtual bool setTtl(int ttl) = 0;
    virtual bool makeNonBlocking() = 0;
    // Bytes sent, or -1.
    virtual long send(const in_addr& target, std::uint16_t port, std::span<const std::uint8_t> data) = 0;
    // Waits at most `timeout` for the next answer, stray or not.
    virtual TraceAnswer wait(base::Duration timeout) = 0;
};

// An ICMP echo socket: a datagram one (the kernel keeps the identifier and
// strips the IPv4 header) or a raw one (every ICMP packet, header included).
class PingSocket {
public:
    struct Received {
        bool timedOut = false;
        int error = 0;                    // errno of a failed read
        std::vector<std::uint8_t> bytes;  // what arrived
        int ttl = -1;                     // from the control data (datagram sockets)
    };
    virtual ~PingSocket();
    virtual bool deliversIpHeader() const = 0;
    // The identifier the kernel puts in our requests, nothing when we choose it.
    virtual std::optional<std::uint16_t> kernelIdentifier() const = 0;
    // Bytes sent, or minus errno.
    virtual long send(const in_addr& target, std::span<const std::uint8_t> packet) = 0;
    virtual Received receive(base::Duration timeout) = 0;
};

// The sockets and lookups of the network diagnosis, so that tests can script
// every answer.
class ProbeBackend {
public:
    enum class TraceOpenFailure { None, Receive, Transmit };

    virtual ~ProbeBackend();
    // A blocking IPv4 lookup: every address in the answer's order.
    virtual std::vector<in_addr> resolve(std::string_view host) = 0;
    virtual std::unique_ptr<TraceSocket> openTraceSocket(TraceOpenFailure& failure) = 0;
    // Nothing, with `error` set to an errno, when no ICMP socket may be opened.
    virtual std::unique_ptr<PingSocket> openPingSocket(int& error) = 0;
    // Connects within `timeout`: 0 or an errno (ETIMEDOUT when it ran out).
    virtual int connect(const in_addr& address, std::uint16_t port, base::Duration timeout) = 0;
};

// The sockets of this machine.
std::shared_ptr<ProbeBackend> makeSystemProbeBackend();

// The backend the diagnosis uses: the system's unless a test or bench set one.
std::shared_ptr<ProbeBackend> currentProbeBackend();
void setProbeBackend(std::shared_ptr<ProbeBackend> backend);

// RFC 1071 Internet checksum of `bytes`.
std::uint16_t internetChecksum(std::span<const std::uint8_t> bytes);

// A scripted backend: each call takes the next scripted step, and waits move
// time through `elapse` (a virtual clock's advance) instead of sleeping.
class ScriptedProbeBackend : public ProbeBackend {
public:
    struct TraceStep {
        TraceAnswer answer;
        base::Duration after{};  // time it takes to come (a time-out takes the whole wait)
    };
    struct PingStep {
        enum class Kind { TimedOut, Reply, Raw, ReadError };
        Kind kind = Kind::Reply;
        base::Duration after{};
        // Changes to the reply built from the latest request.
        int identifierDelta = 0;
        int sequenceDelta = 0;
        bool badChecksum = false;
        std::uint8_t type = 0;
        std::vector<std::uint8_t> raw;  // Raw: these bytes as they stand
        int ttl = 64;
        int error = 0;
    };
    struct ConnectStep {
        int error = 0;
        base::Duration after{};
    };

    explicit ScriptedProbeBackend(std::function<void(base::Duration)> elapse = {});

    void addHost(std::string host, std::vector<std::string> addresses);
    void scriptTrace(std::vector<TraceStep> steps);
    void scriptPing(std::vector<PingStep> steps);
    void scriptConnect(std::vector<ConnectStep> steps);
    void setTraceOpenFailure(TraceOpenFailure failure);
    void setPingOpenError(int error);
    void setPingIpHeader(bool withHeader);
    void setTraceTtlFails(bool fails);

    // What was sent, for checks.
    std::vector<std::vector<std::uint8_t>> sentPings() const;
    std::vector<int> traceTtls() const;
    int connectCalls() const;

    std::vector<in_addr> resolve(std::string_view host) override;
    std::unique_ptr<TraceSocket> openTraceSocket(TraceOpenFailure& failure) override;
    std::unique_ptr<PingSocket> openPingSocket(int& error) override;
    int connect(const in_addr& address, std::uint16_t port, base::Duration timeout) override;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace net
