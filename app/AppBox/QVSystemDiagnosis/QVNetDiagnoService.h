#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/AppBox/QVSystemDiagnosis/QVNetConnect.h"
#include "app/AppBox/QVSystemDiagnosis/QVNetPing.h"
#include "app/AppBox/QVSystemDiagnosis/QVNetTraceRoute.h"

namespace net {
class ProbeBackend;
}

// Told from the diagnosis thread: hop to the main queue for any screen work.
class QVNetDiagnoServiceDelegate {
public:
    virtual ~QVNetDiagnoServiceDelegate() = default;
    virtual void netDiagnosisDidStarted() {}
    // One line of the report, with its line feed.
    virtual void netDiagnosisStepInfo(const std::string&) {}
    // The report of the domain just done, and the share of domains done in per cent.
    virtual void netDiagnosisDidEnd(const std::string&, std::int64_t) {}
};

// The network diagnosis report: for each domain the device and network, the
// domain's addresses, TCP connects, pings of the local addresses and a
// traceroute. Every domain runs on one diagnosis thread, never the caller's.
class QVNetDiagnoService : public QVNetConnectDelegate,
                           public QVNetPingDelegate,
                           public QVNetTraceRouteDelegate,
                           public std::enable_shared_from_this<QVNetDiagnoService> {
public:
    struct Header {
        std::string userId, diagnosisTime, hardwareVersion, systemVersion, softwareVersion, cameraPermission,
            microphonePermission;
    };

    QVNetDiagnoService(Header header, std::vector<std::string> domains,
                       std::shared_ptr<net::ProbeBackend> backend = nullptr);
    ~QVNetDiagnoService() override;

    // Starts the run on the diagnosis thread and returns at once.
    void startNetDiagnosis();
    // Stops the tools under way; nothing more reaches the delegate once it
    // returns. Never waits: the diagnosis thread ends within one wait.
    void stopNetDialogsis();
    bool isRunning() const { return running_; }

    std::weak_ptr<QVNetDiagnoServiceDelegate> delegate;

    // Splits "host:port" (80 when no port is given).
    static std::pair<std::string, int> hostAndPort(const std::string& entry);

    void appendSocketLog(const std::string& line) override { recordStepInfo(line); }
    void connectDidEnd(bool success) override;
    void appendPingLog(const std::string& line) override { recordStepInfo(line); }
    void netPingDidEnd() override {}
    void appendRouteLog(const std::string& line) override { recordStepInfo(line); }
    void traceRouteDidEnd() override {}

private:
    void run();
    // False when the run should end here.
    bool diagnoseDomain();
    void recordStepInfo(const std::string& line);
    void recordCurrentAppVersion();
    void recordLocalNetEnvironment();
    void pingDialogsis(bool withLocalAddresses);
    bool stopped() const { return stopped_; }
    // Runs `tell` with the delegate unless the run was stopped.
    void tellDelegate(const std::function<void(QVNetDiagnoServiceDelegate&)>& tell);

    Header header_;
    std::vector<std::string> addressArr_;
    std::int64_t addressNum_;
    std::int64_t loopCount_ = 0;
    std::string dormain_;
    int curNetType_ = 0;
    std::string localIp_;
    std::string gatewayIp_;
    std::vector<std::string> dnsServers_;
    std::vector<std::string> hostAddress_;
    std::string logInfo_;
    bool connectSuccess_ = false;

    std::mutex toolsMutex_;  // the tools of the domain under way, for a stop from another thread
    std::shared_ptr<QVNetPing> netPinger_;
    std::shared_ptr<QVNetTraceRoute> traceRouter_;
    std::shared_ptr<QVNetConnect> netConnect_;

    std::shared_ptr<net::ProbeBackend> backend_;
    std::mutex delegateMutex_;  // a stop waits for a message being told
    std::atomic<bool> stopped_{false};
    std::atomic<bool> running_{false};
    std::thread thread_;
};
