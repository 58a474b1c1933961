#include "app/AppBox/QVSystemDiagnosis/QVNetConnect.h"

#include <arpa/inet.h>

#include <chrono>

#include "app/AppBox/QVSystemDiagnosis/QVNetTimer.h"
#include "platform/net/ProbeBackend.h"

namespace {
constexpr std::int64_t kNetConnectFailedSum = 99999;
constexpr int kNetConnectAttempts = 5;
}

QVNetConnect::QVNetConnect(std::shared_ptr<net::ProbeBackend> backend)
    : backend_(backend ? std::move(backend) : net::currentProbeBackend()) {}

void QVNetConnect::stopConnect() {
    stopRequested_ = true;
    connectCount_ = kNetConnectAttempts + 1;
}

void QVNetConnect::runWithHostAddress(const std::string& address, int port) {
    hostAddress_ = address;
    tcpPort_ = port;
    isExistSuccess_ = false;
    connectCount_ = stopRequested_ ? kNetConnectAttempts + 1 : 0;
    sumTime_ = 0;
    resultLog_.clear();
    if (auto target = delegate.lock()) target->appendSocketLog("connect to host " + address + " ...");
    in_addr destination{};
    const bool parsed = inet_pton(AF_INET, address.c_str(), &destination) == 1;
    while (connectCount_ < kNetConnectAttempts) {
        startTime_ = QVNetTimer::getMicroSeconds();
        const bool connected = parsed && port > 0 && port <= 65535 &&
                               backend_->connect(destination, static_cast<std::uint16_t>(port), std::chrono::seconds(3)) == 0;
        readStream(connected);
    }
    if (connectCount_ == kNetConnectAttempts) {
        if (auto target = delegate.lock()) target->connectDidEnd(isExistSuccess_);
    }
}

void QVNetConnect::readStream(bool connected) {
    const int count = connectCount_;
    if (count >= kNetConnectAttempts) return;
    if (connected) {
        isExistSuccess_ = true;
        const std::int64_t ms = QVNetTimer::computeDurationSince(startTime_) / 1000;
        sumTime_ += ms;
        resultLog_ += std::to_string(count + 1) + "'s time=" + std::to_string(ms) + "ms, ";
    } else {
        sumTime_ = kNetConnectFailedSum;
        resultLog_ += std::to_string(count + 1) + "'s time=超时, ";
    }
    if (count == kNetConnectAttempts - 1) {
        if (sumTime_ < kNetConnectFailedSum) {
            resultLog_ += "平均=" + std::to_string(sumTime_ / kNetConnectAttempts) + "ms";
        } else {
            resultLog_.pop_back();
        }
        if (auto target = delegate.lock()) target->appendSocketLog(resultLog_);
    }
    // A stop meanwhile keeps its mark.
    int expected = count;
    connectCount_.compare_exchange_strong(expected, count + 1);
}
