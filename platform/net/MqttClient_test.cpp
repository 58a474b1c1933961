#include "platform/net/MqttClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/RunLoop.h"

namespace net {
namespace {

using namespace std::chrono_literals;
constexpr auto kMqttGuard = 20s;

// Sockets on this machine still waiting for the SYN-ACK of `port`.
int connectsPendingTo(int port) {
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);
    int pending = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        auto colon = remote.find(':');
        if (colon == std::string::npos) continue;
        if (std::stoi(remote.substr(colon + 1), nullptr, 16) == port && state == "02") ++pending;
    }
    return pending;
}

// A loopback listener that never accepts, its one-place queue already
// taken: the kernel drops every further SYN, so a blocking connect to it
// sits in the kernel for minutes.
class FullBacklogListener {
public:
    FullBacklogListener() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 0) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        filler_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) port_ = 0;
    }
    ~FullBacklogListener() { closeNow(); }
    // Later SYNs are answered with a reset: pending connects fail.
    void closeNow() {
        if (filler_ >= 0) ::close(filler_);
        if (listener_ >= 0) ::close(listener_);
        filler_ = listener_ = -1;
    }
    int port() const { return port_; }

private:
    int listener_ = -1;
    int filler_ = -1;
    int port_ = 0;
};

class MqttRecorder : public MqttClientDelegate {
public:
    std::vector<std::string> events;
    void mqttClientDidConnect(MqttClient&) override { events.push_back("connect"); }
    void mqttClientDidReceiveMessage(MqttClient&, const MqttMessage&) override { events.push_back("message"); }
    void mqttClientConnectionFailed(MqttClient&, const std::string& reason) override {
        events.push_back("failed: " + reason);
    }
    void mqttClientDidClose(MqttClient&) override { events.push_back("close"); }
};

MqttConnectOptions optionsFor(int port) {
    MqttConnectOptions options;
    options.host = "127.0.0.1";
    options.port = port;
    options.clientId = "close-test";
    options.userName = "u";
    options.password = "p";
    return options;
}

TEST(MqttClientTest, CloseReturnsAtOnceWhileTheConnectHangsAndNothingFollows) {
    FullBacklogListener listener;
    ASSERT_GT(listener.port(), 0);
    ASSERT_EQ(connectsPendingTo(listener.port()), 0);
    auto recorder = std::make_shared<MqttRecorder>();
    auto client = MqttClient::create();
    client->setDelegate(recorder);
    std::size_t threadsBefore = MqttClient::networkThreadCount();

    auto started = std::chrono::steady_clock::now();
    client->connect(optionsFor(listener.port()));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s) << "connect waited for the network";
    EXPECT_EQ(client->state(), MqttState::Connecting);
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return connectsPendingTo(listener.port()) == 1; }, kMqttGuard));

    started = std::chrono::steady_clock::now();
    client->close();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s) << "close waited for the connect";
    EXPECT_EQ(client->state(), MqttState::Closed);
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return !recorder->events.empty(); }, kMqttGuard));
    EXPECT_EQ(recorder->events, std::vector<std::string>{"close"});

    // The client and its delegate go; the network thread, still on its way
    // out, must not touch them (AddressSanitizer watches this run).
    client.reset();
    recorder.reset();
    listener.closeNow();
    EXPECT_TRUE(base::RunLoop::main().runUntil(
        [&] { return MqttClient::networkThreadCount() == threadsBefore; }, kMqttGuard));
    base::RunLoop::main().runUntil([] { return false; }, 100ms);
}

TEST(MqttClientTest, ABrokerThatNeverAnswersTimesOutAndIsRetried) {
    FullBacklogListener listener;
    ASSERT_GT(listener.port(), 0);
    auto recorder = std::make_shared<MqttRecorder>();
    auto client = MqttClient::create(MqttReconnectPolicy{10ms, 10ms, 10ms});
    client->setDelegate(recorder);
    auto options = optionsFor(listener.port());
    options.connectTimeout = 200ms;
    client->connect(options);
    auto failures = [&] {
        return std::count(recorder->events.begin(), recorder->events.end(), "failed: connect timed out");
    };
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return failures() >= 2; }, kMqttGuard));
    client->close();
    auto seen = recorder->events.size();
    base::RunLoop::main().runUntil([] { return false; }, 300ms);
    ASSERT_EQ(recorder->events.size(), seen + 1) << "only the close after close()";
    EXPECT_EQ(recorder->events.back(), "close");
}

TEST(MqttClientTest, CloseIsQuickInEveryState) {
    auto client = MqttClient::create(MqttReconnectPolicy{60s, 60s, 60s});
    auto recorder = std::make_shared<MqttRecorder>();
    client->setDelegate(recorder);
    client->close();  // never connected
    EXPECT_EQ(client->state(), MqttState::Closed);

    // Refused at once (nothing listens), then waiting a minute to retry.
    FullBacklogListener gone;
    int port = gone.port();
    gone.closeNow();
    client->connect(optionsFor(port));
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return client->state() == MqttState::WaitingToReconnect; },
                                               kMqttGuard));
    auto started = std::chrono::steady_clock::now();
    client->close();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    EXPECT_EQ(client->state(), MqttState::Closed);
    client->close();  // twice is harmless
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return !recorder->events.empty() && recorder->events.back() == "close"; },
                                               kMqttGuard));
    EXPECT_EQ(std::count(recorder->events.begin(), recorder->events.end(), "close"), 1);
}

} // namespace
} // namespace net
