#include "platform/net/SocketIOClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/RunLoop.h"
#include "platform/net/SocketIOPacket.h"
#include "platform/net/testing/LocalHttpServer.h"

namespace net {
namespace {

using namespace std::chrono_literals;
constexpr auto kSocketIOGuard = 20s;

class SocketIORecorder : public SocketIOClientDelegate {
public:
    std::vector<std::string> reports;
    void socketIODidConnect(SocketIOClient&) override { reports.push_back("connect"); }
    void socketIOOnError(SocketIOClient&, const base::Error& error) override {
        reports.push_back("error:" + std::to_string(error.code));
    }
    void socketIODidDisconnect(SocketIOClient&, const std::optional<base::Error>& error) override {
        reports.push_back(error ? "disconnect:" + std::to_string(error->code) : std::string("disconnect"));
    }
};

// A socket.io server that answers the handshake with the given time-outs and
// each session's first poll with the connect packet, then holds every later
// poll open (a server gone quiet). Sessions get their own ids: a poll of an
// ended session may still reach the server after the next handshake, and
// must not take the new session's connect packet.
class QuietServer {
public:
    QuietServer(std::string heartbeat, std::string close)
        : server_([this, heartbeat, close](const testing::LocalHttpServer::Request& request)
                      -> std::optional<std::string> {
              if (request.target.rfind("/socket.io/1/?", 0) == 0) {
                  std::lock_guard lock(mutex_);
                  const auto sid = "sid" + std::to_string(++sessions_);
                  return testing::LocalHttpServer::reply(200, sid + ":" + heartbeat + ":" + close + ":xhr-polling");
              }
              if (request.method == "POST") return testing::LocalHttpServer::reply(200, "1");
              if (request.method == "GET") {
                  std::lock_guard lock(mutex_);
                  if (connectSent_.insert(sessionOf(request.target)).second)
                      return testing::LocalHttpServer::reply(200, "1::");
              }
              return std::nullopt;
          }) {}

    SocketIOConnectOptions options() const {
        SocketIOConnectOptions options;
        options.host = "127.0.0.1";
        options.port = static_cast<std::uint16_t>(server_.port());
        options.transports = {"xhr-polling"};
        options.heartbeatMargin = 200ms;
        return options;
    }

private:
    // "/socket.io/1/xhr-polling/<sid>?t=..." gives "<sid>".
    static std::string sessionOf(const std::string& target) {
        const auto start = target.rfind('/') + 1;
        return target.substr(start, target.find('?', start) - start);
    }

    std::mutex mutex_;
    int sessions_ = 0;
    std::set<std::string> connectSent_;
    testing::LocalHttpServer server_;
};

std::string refused() { return "error:" + std::to_string(static_cast<int>(SocketIOErrorCode::HandshakeRefused)); }

TEST(SocketIOClientHandshakeTest, TimeOutsOutOfRangeAreRefusedLikeOtherBadHandshakes) {
    struct Case {
        std::string heartbeat;
        std::string close;
        bool accepted;
    };
    const Case cases[] = {
        {"60", "60", true},          {"", "", true},          {"3600", "60", true},
        {"3601", "60", false},       {"2147484", "60", false}, {"4294968", "60", false},
        {"2147483647", "60", false}, {"60", "2147484", false}, {"-60", "60", false},
    };
    for (const auto& c : cases) {
        QuietServer server(c.heartbeat, c.close);
        auto recorder = std::make_shared<SocketIORecorder>();
        auto client = SocketIOClient::create(recorder);
        client->connect(server.options());
        ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return !recorder->reports.empty(); }, kSocketIOGuard))
            << c.heartbeat;
        if (c.accepted) {
            EXPECT_EQ(recorder->reports.front(), "connect") << c.heartbeat << ":" << c.close;
        } else {
            EXPECT_EQ(recorder->reports, std::vector<std::string>{refused()}) << c.heartbeat << ":" << c.close;
            EXPECT_EQ(client->state(), SocketIOClient::State::Disconnected);
        }
        client->disconnectForced();
    }
}

TEST(SocketIOClientHandshakeTest, AServerThatGoesQuietIsDroppedAfterItsHeartbeatTimeOut) {
    QuietServer server("1", "60");
    auto recorder = std::make_shared<SocketIORecorder>();
    auto client = SocketIOClient::create(recorder);
    client->connect(server.options());
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return recorder->reports.size() >= 2; }, kSocketIOGuard));
    EXPECT_EQ(recorder->reports,
              (std::vector<std::string>{"connect", "disconnect:" + std::to_string(static_cast<int>(
                                                                      SocketIOErrorCode::HeartbeatTimedOut))}));
    EXPECT_EQ(client->state(), SocketIOClient::State::Disconnected);
}

// The end of a connection is not told once the next one began: a room that
// closes and opens at once keeps its new connection.
TEST(SocketIOClientHandshakeTest, ADisconnectFollowedAtOnceByAConnectIsNotToldAsTheNewOnesEnd) {
    QuietServer server("60", "60");
    auto recorder = std::make_shared<SocketIORecorder>();
    auto client = SocketIOClient::create(recorder);
    client->connect(server.options());
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return !recorder->reports.empty(); }, kSocketIOGuard));
    client->disconnect();
    client->connect(server.options());
    ASSERT_TRUE(base::RunLoop::main().runUntil(
        [&] { return std::count(recorder->reports.begin(), recorder->reports.end(), "connect") == 2; },
        kSocketIOGuard));
    base::RunLoop::main().runUntil([] { return false; }, 300ms);
    EXPECT_EQ(recorder->reports, (std::vector<std::string>{"connect", "connect"}));
    EXPECT_EQ(client->state(), SocketIOClient::State::Connected);

    // With no new connection the end is told.
    client->disconnect();
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return recorder->reports.size() == 3; }, kSocketIOGuard));
    EXPECT_EQ(recorder->reports.back(), "disconnect");
}

} // namespace
} // namespace net
