#include "app/AppBox/QVSystemDiagnosis/QVNetDiagnoService.h"

#include <arpa/inet.h>

#include <array>

#include "app/AppBox/QVSystemDiagnosis/QVNetGetAddress.h"
#include "app/AppBox/QVSystemDiagnosis/QVNetTimer.h"
#include "platform/net/ProbeBackend.h"

namespace {

std::string diagnoJoin(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) {
        if (!text.empty()) text += ", ";
        text += part;
    }
    return text;
}

} // namespace

QVNetDiagnoService::QVNetDiagnoService(Header header, std::vector<std::string> domains,
                                       std::shared_ptr<net::ProbeBackend> backend)
    : header_(std::move(header)), addressArr_(std::move(domains)),
      addressNum_(static_cast<std::int64_t>(addressArr_.size())),
      backend_(backend ? std::move(backend) : net::currentProbeBackend()) {
    if (!addressArr_.empty()) dormain_ = addressArr_.front();
    logInfo_.reserve(20);
}

QVNetDiagnoService::~QVNetDiagnoService() {
    stopNetDialogsis();
    // The thread holds the service, so this runs on it, or with no thread.
    if (thread_.joinable()) {
        if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
        else thread_.join();
    }
}

std::pair<std::string, int> QVNetDiagnoService::hostAndPort(const std::string& entry) {
    const auto colon = entry.rfind(':');
    if (colon == std::string::npos || colon + 1 == entry.size()) return {entry, 80};
    int port = 0;
    for (std::size_t i = colon + 1; i < entry.size(); ++i) {
        const char c = entry[i];
        if (c < '0' || c > '9' || port > 65535) return {entry, 80};
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return {entry, 80};
    return {entry.substr(0, colon), port};
}

void QVNetDiagnoService::startNetDiagnosis() {
    if (running_ || thread_.joinable()) return;
    stopped_ = false;
    running_ = true;
    // The thread holds the service, so a screen that lets go of it mid-run
    // does not pull it from under the thread; stop first to end the run.
    thread_ = std::thread([self = shared_from_this()] { self->run(); });
}

void QVNetDiagnoService::stopNetDialogsis() {
    {
        std::lock_guard lock(delegateMutex_);
        stopped_ = true;
    }
    {
        std::lock_guard lock(toolsMutex_);
        if (netConnect_) netConnect_->stopConnect();
        if (netPinger_) netPinger_->stopPing();
        if (traceRouter_) traceRouter_->stopTrace();
    }
}

void QVNetDiagnoService::tellDelegate(const std::function<void(QVNetDiagnoServiceDelegate&)>& tell) {
    std::lock_guard lock(delegateMutex_);
    if (stopped_) return;
    if (auto target = delegate.lock()) tell(*target);
}

void QVNetDiagnoService::run() {
    while (!stopped() && diagnoseDomain()) {}
    {
        std::lock_guard lock(toolsMutex_);
        netConnect_.reset();
        netPinger_.reset();
        traceRouter_.reset();
    }
    running_ = false;
}

void QVNetDiagnoService::recordStepInfo(const std::string& line) {
    if (stopped()) return;
    logInfo_ += line;
    logInfo_ += "\n";
    tellDelegate([&](QVNetDiagnoServiceDelegate& target) { target.netDiagnosisStepInfo(line + "\n"); });
}

void QVNetDiagnoService::connectDidEnd(bool success) {
    if (success) connectSuccess_ = true;
}

bool QVNetDiagnoService::diagnoseDomain() {
    if (loopCount_ < 0 || loopCount_ >= addressNum_) return false;
    dormain_ = addressArr_[static_cast<std::size_t>(loopCount_)];
    if (dormain_.empty()) return false;
    logInfo_.clear();
    if (loopCount_ == 0) recordCurrentAppVersion();
    recordLocalNetEnvironment();
    if (stopped()) return false;
    if (curNetType_ == 0) {
        recordStepInfo("\n当前主机未联网，请检查网络！");
        recordStepInfo("\n网络诊断结束\n");
        tellDelegate([&](QVNetDiagnoServiceDelegate& target) { target.netDiagnosisDidEnd(logInfo_, 100); });
        return false;
    }
    connectSuccess_ = false;
    recordStepInfo("\n开始尝试TCP连接...");
    if (!hostAddress_.empty()) {
        auto tester = std::make_shared<QVNetConnect>(backend_);
        tester->delegate = weak_from_this();
        {
            std::lock_guard lock(toolsMutex_);
            netConnect_ = tester;
        }
        const int port = hostAndPort(dormain_).second;
        for (const auto& address : hostAddress_) {
            if (stopped()) return false;
            tester->runWithHostAddress(address, port);
        }
    } else {
        recordStepInfo("DNS解析失败");
    }
    if (stopped()) return false;
    pingDialogsis(connectSuccess_);
    if (stopped()) return false;
    recordStepInfo("\n开始traceroute...");
    auto tracer = std::make_shared<QVNetTraceRoute>(30, 5'000'000, 3, 30001, backend_);
    tracer->delegate = weak_from_this();
    {
        std::lock_guard lock(toolsMutex_);
        traceRouter_ = tracer;
    }
    if (stopped()) return false;
    tracer->doTraceRoute(hostAndPort(dormain_).first);
    if (stopped()) return false;
    ++loopCount_;
    const std::int64_t progress = loopCount_ * 100 / addressNum_;
    tellDelegate([&](QVNetDiagnoServiceDelegate& target) { target.netDiagnosisDidEnd(logInfo_, progress); });
    if (loopCount_ == addressNum_) {
        recordStepInfo("\n网络诊断结束\n");
        return false;
    }
    return true;
}

void QVNetDiagnoService::recordCurrentAppVersion() {
    recordStepInfo("开始诊断...\n");
    recordStepInfo("userId: " + header_.userId);
    recordStepInfo("诊断时间: " + header_.diagnosisTime);
    recordStepInfo("硬件版本: " + header_.hardwareVersion);
    recordStepInfo("系统版本: " + header_.systemVersion);
    recordStepInfo("软件版本: " + header_.softwareVersion);
    recordStepInfo("摄像头权限: " + header_.cameraPermission);
    recordStepInfo("麦克风权限: " + header_.microphonePermission);
}

void QVNetDiagnoService::recordLocalNetEnvironment() {
    recordStepInfo("\n\n诊断域名 " + dormain_ + "...\n");
    curNetType_ = QVNetGetAddress::getNetworkTypeFromStatusBar();
    static const std::array<const char*, 5> kTypes = {"2G", "3G", "4G", "5G", "wifi"};
    if (curNetType_ != 0) {
        recordStepInfo("当前是否联网: 已联网");
        if (curNetType_ >= 1 && curNetType_ <= 5) {
            recordStepInfo(std::string("当前联网类型: ") + kTypes[static_cast<std::size_t>(curNetType_ - 1)]);
        }
    } else {
        recordStepInfo("当前是否联网: 未联网");
    }
    localIp_ = QVNetGetAddress::deviceIPAdress();
    recordStepInfo("当前本机IP: " + localIp_);
    if (curNetType_ == 5) {
        gatewayIp_ = QVNetGetAddress::getGatewayIPAddress().value_or("");
        recordStepInfo("本地网关: " + gatewayIp_);
    } else {
        gatewayIp_.clear();
    }
    dnsServers_ = QVNetGetAddress::outPutDNSServers();
    recordStepInfo("本地DNS: " + diagnoJoin(dnsServers_));
    recordStepInfo("远端域名: " + dormain_);
    const std::int64_t stamp = QVNetTimer::getMicroSeconds();
    hostAddress_.clear();
    for (const auto& address : backend_->resolve(hostAndPort(dormain_).first)) {
        std::array<char, INET_ADDRSTRLEN> text{};
        inet_ntop(AF_INET, &address, text.data(), text.size());
        hostAddress_.emplace_back(text.data());
    }
    const std::int64_t duration = QVNetTimer::computeDurationSince(stamp);
    if (!hostAddress_.empty()) {
        recordStepInfo("DNS解析结果: " + diagnoJoin(hostAddress_) + " (" + std::to_string(duration / 1000) + "ms)");
    } else {
        recordStepInfo("DNS解析结果: 解析失败");
    }
}

void QVNetDiagnoService::pingDialogsis(bool withLocalAddresses) {
    std::vector<std::pair<std::string, std::string>> targets;  // address, label
    if (withLocalAddresses) {
        targets.emplace_back(localIp_, "本机IP");
        if (!gatewayIp_.empty()) targets.emplace_back(gatewayIp_, "本地网关");
        if (!dnsServers_.empty()) targets.emplace_back(dnsServers_.front(), "DNS服务器");
    }
    recordStepInfo("\n开始ping...");
    auto pinger = std::make_shared<QVNetPing>(backend_);
    pinger->delegate = weak_from_this();
    {
        std::lock_guard lock(toolsMutex_);
        netPinger_ = pinger;
    }
    for (const auto& [address, label] : targets) {
        if (stopped()) return;
        recordStepInfo("ping: " + label + " " + address + " ...");
        pinger->runWithHostName(address, !address.empty());
    }
}
