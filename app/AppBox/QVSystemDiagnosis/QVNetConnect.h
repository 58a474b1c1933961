#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace net {
class ProbeBackend;
}

class QVNetConnectDelegate {
public:
    virtual ~QVNetConnectDelegate() = default;
    virtual void appendSocketLog(const std::string& line) = 0;
    virtual void connectDidEnd(bool success) = 0;
};

// Times five TCP connects of at most 3 s to one IPv4 address and reports
// them as one summary line. Blocks the calling thread (never the main one).
class QVNetConnect {
public:
    explicit QVNetConnect(std::shared_ptr<net::ProbeBackend> backend = nullptr);

    void runWithHostAddress(const std::string& address, int port);
    // Ends the run after the attempt under way, and every later run; any thread.
    void stopConnect();

    bool isExistSuccess() const { return isExistSuccess_; }
    std::int64_t sumTime() const { return sumTime_; }
    const std::string& resultLog() const { return resultLog_; }

    std::weak_ptr<QVNetConnectDelegate> delegate;

private:
    void readStream(bool connected);

    bool isExistSuccess_ = false;
    std::atomic<int> connectCount_{0};
    std::atomic<bool> stopRequested_{false};
    int tcpPort_ = 80;
    std::string hostAddress_;
    std::string resultLog_;
    std::int64_t sumTime_ = 0;
    std::int64_t startTime_ = 0;
    std::shared_ptr<net::ProbeBackend> backend_;
};
