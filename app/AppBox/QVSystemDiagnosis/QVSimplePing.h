#pragma once

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/TimePoint.h"

namespace net {
class ProbeBackend;
class PingSocket;
}

// An error of the pinger: an errno (POSIX), or a resolver failure with its text.
struct QVPingError {
    int posixCode = 0;
    std::string text;
};

class QVSimplePing;

class QVSimplePingDelegate {
public:
    virtual ~QVSimplePingDelegate() = default;
    virtual void simplePingDidStart(QVSimplePing&, const in_addr&) {}
    virtual void simplePingDidFail(QVSimplePing&, const QVPingError&) {}
    virtual void simplePingDidSendPacket(QVSimplePing&, const std::vector<std::uint8_t>&) {}
    virtual void simplePingDidFailToSendPacket(QVSimplePing&, const std::vector<std::uint8_t>&, const QVPingError&) {}
    // The packet with an IPv4 header in front (made up when the socket
    // strips it), its time to live in the header.
    virtual void simplePingDidReceiveResponse(QVSimplePing&, const std::vector<std::uint8_t>&) {}
    virtual void simplePingDidReceiveUnexpected(QVSimplePing&, const std::vector<std::uint8_t>&) {}
};

// ICMP echo requests to one IPv4 host and the recognition of their replies.
class QVSimplePing {
public:
    QVSimplePing(std::string hostName, std::shared_ptr<net::ProbeBackend> backend = nullptr);
    ~QVSimplePing();

    // Resolves the host and opens the socket; tells the delegate either way.
    void start();
    void stop();
    // Empty data: the 56-byte default payload.
    void sendPingWithData(std::span<const std::uint8_t> data = {});
    // Waits at most `timeout` for one packet and reports it; false when
    // nothing came (or no socket is open).
    bool receiveOnce(base::Duration timeout);

    std::uint16_t identifier() const { return identifier_; }
    std::uint16_t nextSequenceNumber() const { return nextSequenceNumber_; }
    void setNextSequenceNumber(std::uint16_t value) { nextSequenceNumber_ = value; }
    const std::string& hostName() const { return hostName_; }
    bool isStarted() const { return socket_ != nullptr; }

    // The request as sent: header, then payload; checksum filled in.
    static std::vector<std::uint8_t> echoRequest(std::uint16_t identifier, std::uint16_t sequence,
                                                 std::span<const std::uint8_t> payload);
    static std::vector<std::uint8_t> defaultPayload(std::uint16_t sequence);
    // Offset of the ICMP message in a packet with its IPv4 header; nothing
    // when it is no IPv4 ICMP packet of at least 28 bytes.
    static std::optional<std::size_t> icmpHeaderOffsetInPacket(std::span<const std::uint8_t> packet);
    bool isValidPingResponsePacket(std::span<const std::uint8_t> packet) const;

    std::weak_ptr<QVSimplePingDelegate> delegate;

private:
    void fail(const QVPingError& error);

    std::string hostName_;
    std::optional<in_addr> hostAddress_;
    std::unique_ptr<net::PingSocket> socket_;
    std::uint16_t identifier_;
    std::uint16_t nextSequenceNumber_ = 0;
    std::shared_ptr<net::ProbeBackend> backend_;
};
