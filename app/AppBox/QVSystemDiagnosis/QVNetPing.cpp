#include "app/AppBox/QVSystemDiagnosis/QVNetPing.h"

#include <arpa/inet.h>

#include <array>
#include <cerrno>
#include <chrono>

#include "app/AppBox/QVSystemDiagnosis/QVNetTimer.h"
#include "platform/base/Clock.h"
#include "platform/net/ProbeBackend.h"

namespace {
constexpr int kNetPingLastRequest = 5;
constexpr auto kNetPingTimeout = std::chrono::seconds(3);
}

QVNetPing::QVNetPing(std::shared_ptr<net::ProbeBackend> backend)
    : backend_(backend ? std::move(backend) : net::currentProbeBackend()) {}

QVNetPing::~QVNetPing() = default;

std::vector<std::uint8_t> QVNetPing::largePayload() {
    std::string text;
    for (int i = 0; i < 408; ++i) text += "abcdefghi ";
    text += "abcdefgh";
    return {text.begin(), text.end()};
}

void QVNetPing::log(const std::string& line) {
    if (auto target = delegate.lock()) target->appendPingLog(line);
}

void QVNetPing::stopPing() { stopped_ = true; }

// The pinger may be calling us: it goes once its call has returned.
void QVNetPing::dropPinger() {
    if (pinger_) retired_ = std::move(pinger_);
}

void QVNetPing::runWithHostName(const std::string& host, bool normalPing) {
    pinger_ = std::make_unique<QVSimplePing>(host, backend_);
    isLargePing_ = !normalPing;
    sendCount_ = 1;
    pinger_->delegate = weak_from_this();
    pinger_->start();
    retired_.reset();
    while (pinger_ && !stopped_) {
        const auto deadline = base::Clock::now() + kNetPingTimeout;
        const int waitingFor = sendCount_;
        while (pinger_ && sendCount_ == waitingFor && !stopped_) {
            const auto left = deadline - base::Clock::now();
            if (left <= base::Duration::zero()) break;
            // Nothing within the wait: the request's time is up.
            const bool received = pinger_->receiveOnce(left);
            retired_.reset();
            if (!received || !pinger_ || !pinger_->isStarted()) break;
        }
        if (!pinger_ || stopped_) break;
        if (sendCount_ == waitingFor) pingTimeout();
    }
    if (stopped_ && pinger_) {
        dropPinger();
        sendCount_ = kNetPingLastRequest;
    }
    retired_.reset();
}

void QVNetPing::sendPing() {
    if (sendCount_ < kNetPingLastRequest) {
        ++sendCount_;
        startTime_ = QVNetTimer::getMicroSeconds();
        if (isLargePing_) pinger_->sendPingWithData(largePayload());
        else pinger_->sendPingWithData();
        return;
    }
    ++sendCount_;
    dropPinger();
    if (auto target = delegate.lock()) target->netPingDidEnd();
}

void QVNetPing::pingTimeout() {
    if (sendCount_ < 2 || sendCount_ > kNetPingLastRequest) return;
    log("ping: cannot resolve " + hostAddress_ + ": TimeOut");
    sendPing();
}

void QVNetPing::simplePingDidStart(QVSimplePing&, const in_addr& address) {
    std::array<char, INET_ADDRSTRLEN> text{};
    inet_ntop(AF_INET, &address, text.data(), text.size());
    hostAddress_ = text.data();
    isStartSuccess_ = true;
    sendPing();
}

void QVNetPing::simplePingDidFail(QVSimplePing&, const QVPingError& error) {
    log("#" + std::to_string(sendCount_) + " try create failed: " + error.text);
    if (isStartSuccess_) {
        sendPing();
    } else {
        dropPinger();
        sendCount_ = kNetPingLastRequest;
        stopped_ = true;
    }
}

void QVNetPing::simplePingDidFailToSendPacket(QVSimplePing&, const std::vector<std::uint8_t>& packet,
                                              const QVPingError& error) {
    const unsigned sequence = packet.size() >= 8 ? static_cast<unsigned>((packet[6] << 8) | packet[7]) : 0;
    log("#" + std::to_string(sequence) + " send failed: " + error.text);
    sendPing();
}

void QVNetPing::simplePingDidReceiveResponse(QVSimplePing&, const std::vector<std::uint8_t>& packet) {
    const auto offset = QVSimplePing::icmpHeaderOffsetInPacket(packet).value_or(20);
    const unsigned sequence = static_cast<unsigned>((packet[offset + 6] << 8) | packet[offset + 7]);
    const int ttl = packet[8];
    const std::int64_t ms = QVNetTimer::computeDurationSince(startTime_) / 1000;
    log(std::to_string(packet.size()) + " bytes from " + hostAddress_ + " icmp_seq=#" + std::to_string(sequence) +
        " ttl=" + std::to_string(ttl) + " time=" + std::to_string(ms) + "ms");
    sendPing();
}

void QVNetPing::simplePingDidReceiveUnexpected(QVSimplePing& pinger, const std::vector<std::uint8_t>& packet) {
    if (pinger_.get() != &pinger) return;
    if (const auto offset = QVSimplePing::icmpHeaderOffsetInPacket(packet)) {
        const unsigned sequence = static_cast<unsigned>((packet[*offset + 6] << 8) | packet[*offset + 7]);
        const unsigned identifier = static_cast<unsigned>((packet[*offset + 4] << 8) | packet[*offset + 5]);
        log("#" + std::to_string(sequence) + " unexpected ICMP type=" + std::to_string(packet[*offset]) +
            ", code=" + std::to_string(packet[*offset + 1]) + ", identifier=" + std::to_string(identifier));
    } else {
        log("#" + std::to_string(sendCount_) + " try unexpected packet size=" + std::to_string(packet.size()));
    }
    sendPing();
}
