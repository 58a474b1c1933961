#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "app/AppBox/QVSystemDiagnosis/QVSimplePing.h"

class QVNetPingDelegate {
public:
    virtual ~QVNetPingDelegate() = default;
    virtual void appendPingLog(const std::string& line) = 0;
    virtual void netPingDidEnd() = 0;
};

// Four pings to one host, one at a time with a 3 s time-out each; every event
// becomes one line. Blocks the calling thread (never the main one).
class QVNetPing : public QVSimplePingDelegate, public std::enable_shared_from_this<QVNetPing> {
public:
    explicit QVNetPing(std::shared_ptr<net::ProbeBackend> backend = nullptr);
    ~QVNetPing() override;

    void runWithHostName(const std::string& host, bool normalPing);
    // Ends the run after the wait under way, and every later run; any thread.
    void stopPing();

    bool isStartSuccess() const { return isStartSuccess_; }
    static std::vector<std::uint8_t> largePayload();

    std::weak_ptr<QVNetPingDelegate> delegate;

    void simplePingDidStart(QVSimplePing& pinger, const in_addr& address) override;
    void simplePingDidFail(QVSimplePing& pinger, const QVPingError& error) override;
    void simplePingDidFailToSendPacket(QVSimplePing& pinger, const std::vector<std::uint8_t>& packet,
                                       const QVPingError& error) override;
    void simplePingDidReceiveResponse(QVSimplePing& pinger, const std::vector<std::uint8_t>& packet) override;
    void simplePingDidReceiveUnexpected(QVSimplePing& pinger, const std::vector<std::uint8_t>& packet) override;

private:
    void sendPing();
    void pingTimeout();
    void log(const std::string& line);
    void dropPinger();

    bool isStartSuccess_ = false;
    int sendCount_ = 0;
    std::int64_t startTime_ = 0;
    std::string hostAddress_;
    bool isLargePing_ = false;
    std::unique_ptr<QVSimplePing> pinger_;
    std::unique_ptr<QVSimplePing> retired_;
    std::atomic<bool> stopped_{false};
    std::shared_ptr<net::ProbeBackend> backend_;
};
