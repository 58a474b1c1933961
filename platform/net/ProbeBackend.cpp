#include "platform/net/ProbeBackend.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/errqueue.h>
#include <netdb.h>
#include <linux/icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/base/Clock.h"

namespace net {

TraceSocket::~TraceSocket() = default;
PingSocket::~PingSocket() = default;
ProbeBackend::~ProbeBackend() = default;

std::uint16_t internetChecksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t sum = 0;
    std::size_t index = 0;
    for (; index + 1 < bytes.size(); index += 2) sum += static_cast<std::uint32_t>((bytes[index] << 8) | bytes[index + 1]);
    if (index < bytes.size()) sum += static_cast<std::uint32_t>(bytes[index] << 8);
    sum = (sum >> 16) + (sum & 0xffff);
    sum += sum >> 16;
    return static_cast<std::uint16_t>(~sum & 0xffff);
}

namespace {

std::string probeDotted(const in_addr& address) {
    std::array<char, INET_ADDRSTRLEN> text{};
    inet_ntop(AF_INET, &address, text.data(), text.size());
    return text.data();
}

int probePollMs(base::Duration timeout) {
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(timeout).count();
    return static_cast<int>(std::clamp<long long>(ms, 0, 60'000));
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { if (fd_ >= 0) ::close(fd_); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// UDP probes whose ICMP answers come back on the socket's error queue, with
// the probe they quote: no privilege needed.
class SystemTraceSocket : public TraceSocket {
public:
    explicit SystemTraceSocket(int fd) : fd_(fd) {}

    bool setTtl(int ttl) override {
        return ::setsockopt(fd_.get(), IPPROTO_IP, IP_TTL, &ttl, sizeof ttl) == 0;
    }

    bool makeNonBlocking() override {
        const int flags = ::fcntl(fd_.get(), F_GETFL, 0);
        return flags >= 0 && ::fcntl(fd_.get(), F_SETFL, flags | O_NONBLOCK) == 0;
    }

    long send(const in_addr& target, std::uint16_t port, std::span<const std::uint8_t> data) override {
        // Late answers to earlier probes would be taken for this one's.
        while (readError().kind != TraceAnswer::Kind::TimedOut) {}
        int pending = 0;
        socklen_t length = sizeof pending;
        ::getsockopt(fd_.get(), SOL_SOCKET, SO_ERROR, &pending, &length);
        target_ = target;
        port_ = port;
        sockaddr_in destination{};
        destination.sin_family = AF_INET;
        destination.sin_port = htons(port);
        destination.sin_addr = target;
        return ::sendto(fd_.get(), data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&destination),
                        sizeof destination);
    }

    TraceAnswer wait(base::Duration timeout) override {
        pollfd entry{fd_.get(), 0, 0};
        const int ready = ::poll(&entry, 1, probePollMs(timeout));
        if (ready < 0) return {TraceAnswer::Kind::Error, {}, false, std::strerror(errno)};
        if (ready == 0) return {};
        TraceAnswer answer = readError();
        if (answer.kind == TraceAnswer::Kind::TimedOut) answer.kind = TraceAnswer::Kind::Stray;
        return answer;
    }

private:
    TraceAnswer readError() {
        std::array<std::uint8_t, 100> buffer{};
        std::array<char, 512> control{};
        sockaddr_in quoted{};
        iovec vector{buffer.data(), buffer.size()};
        msghdr message{};
        message.msg_name = &quoted;
        message.msg_namelen = sizeof quoted;
        message.msg_iov = &vector;
        message.msg_iovlen = 1;
        message.msg_control = control.data();
        message.msg_controllen = control.size();
        if (::recvmsg(fd_.get(), &message, MSG_ERRQUEUE | MSG_DONTWAIT) < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) return {};
            return {TraceAnswer::Kind::Error, {}, false, std::strerror(errno)};
        }
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level != IPPROTO_IP || header->cmsg_type != IP_RECVERR) continue;
            sock_extended_err error{};
            std::memcpy(&error, CMSG_DATA(header), sizeof error);
            if (error.ee_origin != SO_EE_ORIGIN_ICMP) break;
            sockaddr_in offender{};
            std::memcpy(&offender, CMSG_DATA(header) + sizeof error, sizeof offender);
            const bool ours = quoted.sin_port == htons(port_) && quoted.sin_addr.s_addr == target_.s_addr;
            if (!ours) break;
            TraceAnswer answer{TraceAnswer::Kind::Answer, probeDotted(offender.sin_addr), false, {}};
            answer.fromTarget = error.ee_type == ICMP_DEST_UNREACH && error.ee_code == ICMP_PORT_UNREACH &&
                                offender.sin_addr.s_addr == target_.s_addr;
            return answer;
        }
        return {TraceAnswer::Kind::Stray, {}, false, {}};
    }

    FileDescriptor fd_;
    in_addr target_{};
    std::uint16_t port_ = 0;
};

class SystemPingSocket : public PingSocket {
public:
    SystemPingSocket(int fd, bool datagram) : fd_(fd), datagram_(datagram) {
        if (!datagram_) return;
        const int on = 1;
        ::setsockopt(fd, IPPROTO_IP, IP_RECVTTL, &on, sizeof on);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local);
        socklen_t length = sizeof local;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0) identifier_ = ntohs(local.sin_port);
    }

    bool deliversIpHeader() const override { return !datagram_; }
    std::optional<std::uint16_t> kernelIdentifier() const override {
        if (!datagram_) return std::nullopt;
        return identifier_;
    }

    long send(const in_addr& target, std::span<const std::uint8_t> packet) override {
        sockaddr_in destination{};
        destination.sin_family = AF_INET;
        destination.sin_addr = target;
        const long sent = ::sendto(fd_.get(), packet.data(), packet.size(), 0,
                                   reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
        return sent < 0 ? -errno : sent;
    }

    Received receive(base::Duration timeout) override {
        Received received;
        pollfd entry{fd_.get(), POLLIN, 0};
        const int ready = ::poll(&entry, 1, probePollMs(timeout));
        if (ready < 0) {
            received.error = errno;
            return received;
        }
        if (ready == 0) {
            received.timedOut = true;
            return received;
        }
        received.bytes.resize(65535);
        std::array<char, 256> control{};
        sockaddr_in from{};
        iovec vector{received.bytes.data(), received.bytes.size()};
        msghdr message{};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &vector;
        message.msg_iovlen = 1;
        message.msg_control = control.data();
        message.msg_controllen = control.size();
        const long length = ::recvmsg(fd_.get(), &message, 0);
        if (length < 0) {
            received.error = errno;
            received.bytes.clear();
            return received;
        }
        received.bytes.resize(static_cast<std::size_t>(length));
        received.bytes.shrink_to_fit();
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_TTL) {
                std::memcpy(&received.ttl, CMSG_DATA(header), sizeof received.ttl);
            }
        }
        return received;
    }

private:
    FileDescriptor fd_;
    bool datagram_;
    std::uint16_t identifier_ = 0;
};

class SystemProbeBackend : public ProbeBackend {
public:
    std::vector<in_addr> resolve(std::string_view host) override {
        std::vector<in_addr> addresses;
        if (host.empty()) return addresses;
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* list = nullptr;
        if (::getaddrinfo(std::string(host).c_str(), nullptr, &hints, &list) != 0) return addresses;
        for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
            if (entry->ai_family != AF_INET || !entry->ai_addr) continue;
            addresses.push_back(reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr);
        }
        ::freeaddrinfo(list);
        return addresses;
    }

    std::unique_ptr<TraceSocket> openTraceSocket(TraceOpenFailure& failure) override {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
        if (fd < 0) {
            failure = TraceOpenFailure::Transmit;
            return nullptr;
        }
        const int on = 1;
        if (::setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on) != 0) {
            ::close(fd);
            failure = TraceOpenFailure::Receive;
            return nullptr;
        }
        failure = TraceOpenFailure::None;
        return std::make_unique<SystemTraceSocket>(fd);
    }

    std::unique_ptr<PingSocket> openPingSocket(int& error) override {
        int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd >= 0) return std::make_unique<SystemPingSocket>(fd, true);
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd >= 0) {
            // A raw socket sees every ICMP packet, our own requests to a local
            // address among them: let only echo replies through.
            icmp_filter filter{};
            filter.data = ~(1U << ICMP_ECHOREPLY);
            ::setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
            return std::make_unique<SystemPingSocket>(fd, false);
        }
        error = errno;
        return nullptr;
    }

    int connect(const in_addr& address, std::uint16_t port, base::Duration timeout) override {
        FileDescriptor fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP));
        if (fd.get() < 0) return errno;
        sockaddr_in destination{};
        destination.sin_family = AF_INET;
        destination.sin_port = htons(port);
        destination.sin_addr = address;
        if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&destination), sizeof destination) == 0) return 0;
        if (errno != EINPROGRESS) return errno;
        pollfd entry{fd.get(), POLLOUT, 0};
        const int ready = ::poll(&entry, 1, probePollMs(timeout));
        if (ready < 0) return errno;
        if (ready == 0) return ETIMEDOUT;
        int result = 0;
        socklen_t length = sizeof result;
        if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &result, &length) != 0) return errno;
        return result;
    }
};

std::mutex& probeBackendMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<ProbeBackend>& probeBackendSlot() {
    static std::shared_ptr<ProbeBackend> backend;
    return backend;
}

} // namespace

std::shared_ptr<ProbeBackend> makeSystemProbeBackend() { return std::make_shared<SystemProbeBackend>(); }

std::shared_ptr<ProbeBackend> currentProbeBackend() {
    std::lock_guard lock(probeBackendMutex());
    auto& slot = probeBackendSlot();
    if (!slot) slot = makeSystemProbeBackend();
    return slot;
}

void setProbeBackend(std::shared_ptr<ProbeBackend> backend) {
    std::lock_guard lock(probeBackendMutex());
    probeBackendSlot() = std::move(backend);
}

// ---- the scripted backend ----

struct ScriptedProbeBackend::State {
    std::mutex mutex;
    std::function<void(base::Duration)> elapse;
    std::vector<std::pair<std::string, std::vector<std::string>>> hosts;
    std::deque<TraceStep> trace;
    std::deque<PingStep> ping;
    std::deque<ConnectStep> connects;
    TraceOpenFailure traceOpenFailure = TraceOpenFailure::None;
    int pingOpenError = 0;
    bool pingIpHeader = true;
    bool traceTtlFails = false;
    std::vector<std::vector<std::uint8_t>> sentPings;
    std::vector<int> traceTtls;
    int connectCalls = 0;

    void pass(base::Duration duration) {
        if (elapse && duration > base::Duration::zero()) elapse(duration);
    }
};

namespace {

class ScriptedTraceSocket : public TraceSocket {
public:
    explicit ScriptedTraceSocket(std::shared_ptr<ScriptedProbeBackend::State> state) : state_(std::move(state)) {}
    bool setTtl(int ttl) override {
        std::lock_guard lock(state_->mutex);
        state_->traceTtls.push_back(ttl);
        return !state_->traceTtlFails;
    }
    bool makeNonBlocking() override { return true; }
    long send(const in_addr&, std::uint16_t, std::span<const std::uint8_t> data) override {
        return static_cast<long>(data.size());
    }
    TraceAnswer wait(base::Duration timeout) override {
        ScriptedProbeBackend::TraceStep step;
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->trace.empty()) {
                step = state_->trace.front();
                state_->trace.pop_front();
            }
        }
        if (step.answer.kind == TraceAnswer::Kind::TimedOut || step.after >= timeout) {
            state_->pass(timeout);
            return {};
        }
        state_->pass(step.after);
        return step.answer;
    }

private:
    std::shared_ptr<ScriptedProbeBackend::State> state_;
};

class ScriptedPingSocket : public PingSocket {
public:
    explicit ScriptedPingSocket(std::shared_ptr<ScriptedProbeBackend::State> state) : state_(std::move(state)) {}
    bool deliversIpHeader() const override {
        std::lock_guard lock(state_->mutex);
        return state_->pingIpHeader;
    }
    // As a datagram socket does, the kernel's identifier; a raw one leaves it to us.
    std::optional<std::uint16_t> kernelIdentifier() const override {
        std::lock_guard lock(state_->mutex);
        if (state_->pingIpHeader) return std::nullopt;
        return std::uint16_t{0x4242};
    }
    long send(const in_addr&, std::span<const std::uint8_t> packet) override {
        std::lock_guard lock(state_->mutex);
        state_->sentPings.emplace_back(packet.begin(), packet.end());
        return static_cast<long>(packet.size());
    }
    Received receive(base::Duration timeout) override {
        ScriptedProbeBackend::PingStep step;
        step.kind = ScriptedProbeBackend::PingStep::Kind::TimedOut;
        std::vector<std::uint8_t> request;
        bool header = true;
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->ping.empty()) {
                step = state_->ping.front();
                state_->ping.pop_front();
            }
            if (!state_->sentPings.empty()) request = state_->sentPings.back();
            header = state_->pingIpHeader;
        }
        Received received;
        using Kind = ScriptedProbeBackend::PingStep::Kind;
        if (step.kind == Kind::TimedOut || step.after >= timeout) {
            state_->pass(timeout);
            received.timedOut = true;
            return received;
        }
        state_->pass(step.after);
        if (step.kind == Kind::ReadError) {
            received.error = step.error;
            return received;
        }
        if (step.kind == Kind::Raw) {
            received.bytes = step.raw;
            return received;
        }
        std::vector<std::uint8_t> icmp = request.size() >= 8 ? request : std::vector<std::uint8_t>(8, 0);
        icmp[0] = step.type;
        const int identifier = ((icmp[4] << 8) | icmp[5]) + step.identifierDelta;
        const int sequence = ((icmp[6] << 8) | icmp[7]) + step.sequenceDelta;
        icmp[4] = static_cast<std::uint8_t>((identifier >> 8) & 0xff);
        icmp[5] = static_cast<std::uint8_t>(identifier & 0xff);
        icmp[6] = static_cast<std::uint8_t>((sequence >> 8) & 0xff);
        icmp[7] = static_cast<std::uint8_t>(sequence & 0xff);
        icmp[2] = icmp[3] = 0;
        std::uint16_t sum = internetChecksum(icmp);
        if (step.badChecksum) sum = static_cast<std::uint16_t>(sum ^ 0x5a5a);
        icmp[2] = static_cast<std::uint8_t>(sum >> 8);
        icmp[3] = static_cast<std::uint8_t>(sum & 0xff);
        if (header) {
            std::vector<std::uint8_t> ip(20, 0);
            ip[0] = 0x45;
            const std::size_t total = ip.size() + icmp.size();
            ip[2] = static_cast<std::uint8_t>((total >> 8) & 0xff);
            ip[3] = static_cast<std::uint8_t>(total & 0xff);
            ip[8] = static_cast<std::uint8_t>(step.ttl);
            ip[9] = IPPROTO_ICMP;
            ip.insert(ip.end(), icmp.begin(), icmp.end());
            received.bytes = std::move(ip);
        } else {
            received.bytes = std::move(icmp);
            received.ttl = step.ttl;
        }
        return received;
    }

private:
    std::shared_ptr<ScriptedProbeBackend::State> state_;
};

} // namespace

ScriptedProbeBackend::ScriptedProbeBackend(std::function<void(base::Duration)> elapse)
    : state_(std::make_shared<State>()) {
    state_->elapse = std::move(elapse);
}

void ScriptedProbeBackend::addHost(std::string host, std::vector<std::string> addresses) {
    std::lock_guard lock(state_->mutex);
    state_->hosts.emplace_back(std::move(host), std::move(addresses));
}

void ScriptedProbeBackend::scriptTrace(std::vector<TraceStep> steps) {
    std::lock_guard lock(state_->mutex);
    state_->trace.assign(steps.begin(), steps.end());
}

void ScriptedProbeBackend::scriptPing(std::vector<PingStep> steps) {
    std::lock_guard lock(state_->mutex);
    state_->ping.assign(steps.begin(), steps.end());
}

void ScriptedProbeBackend::scriptConnect(std::vector<ConnectStep> steps) {
    std::lock_guard lock(state_->mutex);
    state_->connects.assign(steps.begin(), steps.end());
}

void ScriptedProbeBackend::setTraceOpenFailure(TraceOpenFailure failure) {
    std::lock_guard lock(state_->mutex);
    state_->traceOpenFailure = failure;
}

void ScriptedProbeBackend::setPingOpenError(int error) {
    std::lock_guard lock(state_->mutex);
    state_->pingOpenError = error;
}

void ScriptedProbeBackend::setPingIpHeader(bool withHeader) {
    std::lock_guard lock(state_->mutex);
    state_->pingIpHeader = withHeader;
}

void ScriptedProbeBackend::setTraceTtlFails(bool fails) {
    std::lock_guard lock(state_->mutex);
    state_->traceTtlFails = fails;
}

std::vector<std::vector<std::uint8_t>> ScriptedProbeBackend::sentPings() const {
    std::lock_guard lock(state_->mutex);
    return state_->sentPings;
}

std::vector<int> ScriptedProbeBackend::traceTtls() const {
    std::lock_guard lock(state_->mutex);
    return state_->traceTtls;
}

int ScriptedProbeBackend::connectCalls() const {
    std::lock_guard lock(state_->mutex);
    return state_->connectCalls;
}

std::vector<in_addr> ScriptedProbeBackend::resolve(std::string_view host) {
    std::vector<in_addr> addresses;
    in_addr literal{};
    if (inet_pton(AF_INET, std::string(host).c_str(), &literal) == 1) return {literal};
    std::lock_guard lock(state_->mutex);
    for (const auto& [name, texts] : state_->hosts) {
        if (name != host) continue;
        for (const auto& text : texts) {
            in_addr address{};
            if (inet_pton(AF_INET, text.c_str(), &address) == 1) addresses.push_back(address);
        }
    }
    return addresses;
}

std::unique_ptr<TraceSocket> ScriptedProbeBackend::openTraceSocket(TraceOpenFailure& failure) {
    {
        std::lock_guard lock(state_->mutex);
        failure = state_->traceOpenFailure;
    }
    if (failure != TraceOpenFailure::None) return nullptr;
    return std::make_unique<ScriptedTraceSocket>(state_);
}

std::unique_ptr<PingSocket> ScriptedProbeBackend::openPingSocket(int& error) {
    {
        std::lock_guard lock(state_->mutex);
        error = state_->pingOpenError;
    }
    if (error != 0) return nullptr;
    return std::make_unique<ScriptedPingSocket>(state_);
}

int ScriptedProbeBackend::connect(const in_addr&, std::uint16_t, base::Duration timeout) {
    ConnectStep step{ECONNREFUSED, {}};
    {
        std::lock_guard lock(state_->mutex);
        ++state_->connectCalls;
        if (!state_->connects.empty()) {
            step = state_->connects.front();
            state_->connects.pop_front();
        }
    }
    if (step.after >= timeout) {
        state_->pass(timeout);
        return ETIMEDOUT;
    }
    state_->pass(step.after);
    return step.error;
}

} // namespace net
