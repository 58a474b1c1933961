#include "app/AppBox/QVSystemDiagnosis/QVSimplePing.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <random>

#include "platform/net/ProbeBackend.h"

namespace {

constexpr std::size_t kPingIpHeaderLength = 20;
constexpr std::size_t kPingIcmpHeaderLength = 8;

std::uint16_t pingRandomIdentifier() {
    std::random_device device;
    return static_cast<std::uint16_t>(device() & 0xffff);
}

std::uint16_t pingReadWord(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

} // namespace

QVSimplePing::QVSimplePing(std::string hostName, std::shared_ptr<net::ProbeBackend> backend)
    : hostName_(std::move(hostName)), identifier_(pingRandomIdentifier()),
      backend_(backend ? std::move(backend) : net::currentProbeBackend()) {}

QVSimplePing::~QVSimplePing() = default;

std::vector<std::uint8_t> QVSimplePing::defaultPayload(std::uint16_t sequence) {
    std::array<char, 64> text{};
    const int length = std::snprintf(text.data(), text.size(), "%28zd bottles of beer on the wall",
                                     static_cast<std::ptrdiff_t>(99 - (sequence % 100)));
    return {text.data(), text.data() + std::max(length, 0)};
}

std::vector<std::uint8_t> QVSimplePing::echoRequest(std::uint16_t identifier, std::uint16_t sequence,
                                                    std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> packet(kPingIcmpHeaderLength + payload.size(), 0);
    std::copy(payload.begin(), payload.end(), packet.begin() + kPingIcmpHeaderLength);
    packet[0] = 8;
    packet[4] = static_cast<std::uint8_t>(identifier >> 8);
    packet[5] = static_cast<std::uint8_t>(identifier & 0xff);
    packet[6] = static_cast<std::uint8_t>(sequence >> 8);
    packet[7] = static_cast<std::uint8_t>(sequence & 0xff);
    const std::uint16_t sum = net::internetChecksum(packet);
    packet[2] = static_cast<std::uint8_t>(sum >> 8);
    packet[3] = static_cast<std::uint8_t>(sum & 0xff);
    return packet;
}

std::optional<std::size_t> QVSimplePing::icmpHeaderOffsetInPacket(std::span<const std::uint8_t> packet) {
    if (packet.size() < kPingIpHeaderLength + kPingIcmpHeaderLength) return std::nullopt;
    if ((packet[0] & 0xf0) != 0x40 || packet[9] != IPPROTO_ICMP) return std::nullopt;
    const std::size_t offset = static_cast<std::size_t>(packet[0] & 0x0f) * 4;
    if (offset < kPingIpHeaderLength || packet.size() < offset + kPingIcmpHeaderLength) return std::nullopt;
    return offset;
}

bool QVSimplePing::isValidPingResponsePacket(std::span<const std::uint8_t> packet) const {
    const auto offset = icmpHeaderOffsetInPacket(packet);
    if (!offset) return false;
    std::vector<std::uint8_t> icmp(packet.begin() + static_cast<std::ptrdiff_t>(*offset), packet.end());
    const std::uint16_t stored = pingReadWord(icmp, 2);
    icmp[2] = icmp[3] = 0;
    if (net::internetChecksum(icmp) != stored) return false;
    if (icmp[0] != 0 || icmp[1] != 0) return false;
    if (pingReadWord(icmp, 4) != identifier_) return false;
    return pingReadWord(icmp, 6) < nextSequenceNumber_;
}

void QVSimplePing::fail(const QVPingError& error) {
    stop();
    if (auto target = delegate.lock()) target->simplePingDidFail(*this, error);
}

void QVSimplePing::start() {
    const auto addresses = backend_->resolve(hostName_);
    if (addresses.empty()) {
        fail({0, hostName_.empty() ? "nodename nor servname provided, or not known" : gai_strerror(EAI_NONAME)});
        return;
    }
    hostAddress_ = addresses.front();
    int error = 0;
    socket_ = backend_->openPingSocket(error);
    if (!socket_) {
        fail({error, std::strerror(error)});
        return;
    }
    if (const auto kernel = socket_->kernelIdentifier()) identifier_ = *kernel;
    if (auto target = delegate.lock()) target->simplePingDidStart(*this, *hostAddress_);
}

void QVSimplePing::stop() {
    socket_.reset();
    hostAddress_.reset();
}

void QVSimplePing::sendPingWithData(std::span<const std::uint8_t> data) {
    const std::uint16_t sequence = nextSequenceNumber_;
    std::vector<std::uint8_t> payload = data.empty() ? defaultPayload(sequence)
                                                     : std::vector<std::uint8_t>(data.begin(), data.end());
    const auto packet = echoRequest(identifier_, sequence, payload);
    std::optional<QVPingError> error;
    if (!socket_ || !hostAddress_) {
        error = QVPingError{EBADF, std::strerror(EBADF)};
    } else {
        const long sent = socket_->send(*hostAddress_, packet);
        if (sent < 0) error = QVPingError{static_cast<int>(-sent), std::strerror(static_cast<int>(-sent))};
        else if (static_cast<std::size_t>(sent) != packet.size()) error = QVPingError{ENOBUFS, std::strerror(ENOBUFS)};
    }
    nextSequenceNumber_ = static_cast<std::uint16_t>(nextSequenceNumber_ + 1);
    if (auto target = delegate.lock()) {
        if (error) target->simplePingDidFailToSendPacket(*this, packet, *error);
        else target->simplePingDidSendPacket(*this, packet);
    }
}

bool QVSimplePing::receiveOnce(base::Duration timeout) {
    if (!socket_) return false;
    auto received = socket_->receive(timeout);
    if (received.timedOut) return false;
    if (received.error != 0) {
        fail({received.error, std::strerror(received.error)});
        return true;
    }
    if (received.bytes.empty()) {
        fail({EPIPE, std::strerror(EPIPE)});
        return true;
    }
    std::vector<std::uint8_t> packet;
    if (socket_->deliversIpHeader()) {
        packet = std::move(received.bytes);
    } else {
        // A datagram socket strips the header; put one in front so that the
        // checks and the lines are the same whichever socket served.
        packet.assign(kPingIpHeaderLength, 0);
        packet[0] = 0x45;
        const std::size_t total = kPingIpHeaderLength + received.bytes.size();
        packet[2] = static_cast<std::uint8_t>((total >> 8) & 0xff);
        packet[3] = static_cast<std::uint8_t>(total & 0xff);
        packet[8] = static_cast<std::uint8_t>(std::max(received.ttl, 0) & 0xff);
        packet[9] = IPPROTO_ICMP;
        packet.insert(packet.end(), received.bytes.begin(), received.bytes.end());
    }
    const bool valid = isValidPingResponsePacket(packet);
    if (auto target = delegate.lock()) {
        if (valid) target->simplePingDidReceiveResponse(*this, packet);
        else target->simplePingDidReceiveUnexpected(*this, packet);
    }
    return true;
}
