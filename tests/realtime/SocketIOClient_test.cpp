// The socket.io client against the real socket.io 0.9 server of the stand-in,
// over both transports.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/net/SocketIOClient.h"
#include "platform/net/SocketIOPacket.h"
#include "tests/realtime/RealtimeFixture.h"
#include "tests/support/MainLoopWait.h"

namespace {

using testing_support::runUntil;

// Everything the client reported, in order (main thread).
class Recorder : public net::SocketIOClientDelegate {
public:
    std::vector<std::string> reports;  // "connect", "event:<name>", "error:<code>", "disconnect[:<code>]"
    std::vector<net::SocketIOEventPacket> events;

    void socketIODidConnect(net::SocketIOClient&) override { reports.push_back("connect"); }
    void socketIODidReceiveEvent(net::SocketIOClient&, const net::SocketIOEventPacket& packet) override {
        reports.push_back("event:" + packet.name);
        events.push_back(packet);
    }
    void socketIOOnError(net::SocketIOClient&, const base::Error& error) override {
        reports.push_back("error:" + std::to_string(error.code));
    }
    void socketIODidDisconnect(net::SocketIOClient&, const std::optional<base::Error>& error) override {
        reports.push_back(error ? "disconnect:" + std::to_string(error->code) : std::string("disconnect"));
    }

    bool has(const std::string& report) const {
        return std::find(reports.begin(), reports.end(), report) != reports.end();
    }
    std::shared_ptr<base::Dictionary> firstArgument(const std::string& name) const {
        for (const auto& event : events)
            if (event.name == name && event.args->count() > 0)
                return std::dynamic_pointer_cast<base::Dictionary>(event.args->objectAtIndex(0));
        return nullptr;
    }
};

class SocketIOClientTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_TRUE(standIn.ready());
        port = realtime_testing::chatPort(standIn);
        ASSERT_GT(port, 0);
        realtime_testing::allowToken(standIn, "1001", "tok a/1");
        recorder = std::make_shared<Recorder>();
        client = net::SocketIOClient::create(recorder);
    }
    void TearDown() override {
        if (client) client->disconnectForced();
    }

    net::SocketIOConnectOptions options() const {
        net::SocketIOConnectOptions options;
        options.host = "127.0.0.1";
        options.port = static_cast<std::uint16_t>(port);
        options.transports = {GetParam()};
        return options;
    }

    std::shared_ptr<base::Dictionary> enterArgument() const {
        return base::Dictionary::make({{"roomid", base::String::make("1001")},
                                       {"uid", base::String::make("7")},
                                       {"token", base::String::make("tok a/1")}});
    }

    testing_support::StandIn standIn;
    int port = 0;
    std::shared_ptr<Recorder> recorder;
    std::shared_ptr<net::SocketIOClient> client;
};

TEST_P(SocketIOClientTest, EntersARoomAndGetsItsRequestsAnswered) {
    client->setCookies({{"cmk", "tok%20a%2F1", "/"}});
    client->connect(options());
    EXPECT_TRUE(client->isConnecting());
    // Queued while connecting, sent once connected.
    ASSERT_TRUE(client->sendEvent("enter", enterArgument()));
    ASSERT_TRUE(runUntil([&] { return recorder->has("event:result"); })) << standIn.log();
    EXPECT_TRUE(client->isConnected());
    EXPECT_EQ(client->transport(), GetParam());
    EXPECT_EQ(recorder->reports.front(), "connect");
    auto result = recorder->firstArgument("result");
    ASSERT_TRUE(result);
    auto count = result->objectForKeyAs<base::Number>("uc");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->longLongValue(), 1);

    client->sendEvent("SendGift", base::Dictionary::make({{"g", base::String::make("3")},
                                                          {"_sid", base::String::make("SendGift77")}}));
    ASSERT_TRUE(runUntil([&] { return recorder->has("event:SendGift_response"); }));
    auto reply = recorder->firstArgument("SendGift_response");
    ASSERT_TRUE(reply);
    auto body = reply->objectForKeyAs<base::Dictionary>("body");
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->objectForKey("_sid")->isEqual(*base::String::make("SendGift77")));

    client->disconnect();
    EXPECT_FALSE(client->isConnected());
    ASSERT_TRUE(runUntil([&] { return recorder->has("disconnect"); }));
    EXPECT_FALSE(client->sendEvent("Chat", nullptr));  // dropped: neither connected nor connecting
}

TEST_P(SocketIOClientTest, ExpressEventsSkipTheDelegateQueueAndTheRestStayThere) {
    std::vector<std::string> express;  // main thread only
    client->setExpressEvents([](std::string_view name) { return name.ends_with("_response"); },
                             base::DispatchQueue::main().shared_from_this(), [&](net::SocketIOEventPacket packet) {
                                 auto reply = packet.args && packet.args->count() > 0
                                                  ? std::dynamic_pointer_cast<base::Dictionary>(packet.args->objectAtIndex(0))
                                                  : nullptr;
                                 auto body = reply ? reply->objectForKeyAs<base::Dictionary>("body") : nullptr;
                                 auto sid = body ? body->objectForKeyAs<base::String>("_sid") : nullptr;
                                 express.push_back(packet.name + ":" + (sid ? sid->utf8() : std::string()));
                             });
    client->setCookies({{"cmk", "tok%20a%2F1", "/"}});
    client->connect(options());
    client->sendEvent("enter", enterArgument());
    ASSERT_TRUE(runUntil([&] { return recorder->has("event:result"); })) << standIn.log();
    client->sendEvent("SendGift", base::Dictionary::make({{"g", base::String::make("3")},
                                                          {"_sid", base::String::make("SendGift78")}}));
    ASSERT_TRUE(runUntil([&] { return !express.empty(); })) << standIn.log();
    EXPECT_EQ(express, std::vector<std::string>{"SendGift_response:SendGift78"});
    // An event after the reply still reaches the delegate; the reply never did.
    realtime_testing::control(standIn, "emit", "{\"roomId\":\"1001\",\"event\":\"room_hot\",\"data\":{\"body\":{\"ht\":5}}}");
    ASSERT_TRUE(runUntil([&] { return recorder->has("event:room_hot"); }));
    EXPECT_FALSE(recorder->has("event:SendGift_response"));
}

TEST_P(SocketIOClientTest, AHandshakeWithoutAKnownTokenIsOnlyAnError) {
    client->setCookies({{"cmk", "not-issued", "/"}});
    client->connect(options());
    ASSERT_TRUE(runUntil([&] { return !recorder->reports.empty(); }));
    runUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(recorder->reports,
              std::vector<std::string>{"error:" + std::to_string(static_cast<int>(net::SocketIOErrorCode::HandshakeRefused))});
    EXPECT_FALSE(client->isConnecting());
}

TEST_P(SocketIOClientTest, AServerSideDropIsReportedWithAnError) {
    client->setCookies({{"cmk", "tok%20a%2F1", "/"}});
    client->connect(options());
    client->sendEvent("enter", enterArgument());
    ASSERT_TRUE(runUntil([&] { return recorder->has("event:result"); }));
    realtime_testing::control(standIn, "drop", "{\"roomId\":\"1001\"}");
    ASSERT_TRUE(runUntil([&] {
        return std::any_of(recorder->reports.begin(), recorder->reports.end(),
                           [](const std::string& r) { return r.rfind("disconnect:", 0) == 0; });
    }, std::chrono::seconds(30)));
    EXPECT_FALSE(client->isConnected());
}

TEST_P(SocketIOClientTest, AMalformedEventIsDroppedAndTheConnectionStays) {
    client->setCookies({{"cmk", "tok%20a%2F1", "/"}});
    client->connect(options());
    client->sendEvent("enter", enterArgument());
    ASSERT_TRUE(runUntil([&] { return recorder->has("event:result"); }));
    // An argument that is not an object still arrives (the client is not the
    // judge of arguments); then an ordinary event follows on the same connection.
    realtime_testing::control(standIn, "emit", "{\"roomId\":\"1001\",\"event\":\"chatMessage\",\"data\":\"text\"}");
    realtime_testing::control(standIn, "emit", "{\"roomId\":\"1001\",\"event\":\"room_hot\",\"data\":{\"body\":{\"ht\":5}}}");
    ASSERT_TRUE(runUntil([&] { return recorder->has("event:room_hot"); }));
    EXPECT_TRUE(client->isConnected());
}

std::string reportFor(net::SocketIOErrorCode code, const std::string& kind = "error") {
    return kind + ":" + std::to_string(static_cast<int>(code));
}

TEST_P(SocketIOClientTest, AHandshakeLeftUnansweredTimesOut) {
    realtime_testing::control(standIn, "handshake", "{\"hang\":true}");
    client->setCookies({{"cmk", "tok%20a%2F1", "/"}});
    auto settings = options();
    settings.handshakeTimeout = std::chrono::milliseconds(500);
    client->connect(settings);
    ASSERT_TRUE(runUntil([&] { return !recorder->reports.empty(); }));
    EXPECT_EQ(recorder->reports, std::vector<std::string>{reportFor(net::SocketIOErrorCode::HandshakeTimedOut)});
    EXPECT_EQ(client->state(), net::SocketIOClient::State::Disconnected);

    // The next handshake, answered, goes through.
    realtime_testing::control(standIn, "handshake", "{\"hang\":false}");
    client->connect(settings);
    ASSERT_TRUE(runUntil([&] { return recorder->has("connect"); })) << standIn.log();
}

TEST_P(SocketIOClientTest, FramesThatAreNotPacketsOrNotJsonAreDroppedAlone) {
    client->setCookies({{"cmk", "tok%20a%2F1", "/"}});
    client->connect(options());
    client->sendEvent("enter", enterArgument());
    ASSERT_TRUE(runUntil([&] { return recorder->has("event:result"); }));
    realtime_testing::control(
        standIn, "raw",
        R"({"roomId":"1001","frames":["5:::{\"name\":\"chatMessage\",\"args\":[{\"body\":","9::","5:3+::{not json","hello"]})");
    realtime_testing::control(standIn, "emit", R"({"roomId":"1001","event":"room_hot","data":{"body":{"ht":5}}})");
    ASSERT_TRUE(runUntil([&] { return recorder->has("event:room_hot"); })) << standIn.log();

    std::vector<std::string> seen;
    for (const auto& report : recorder->reports)
        if (report.rfind("error:", 0) == 0 || report.rfind("disconnect", 0) == 0 || report == "event:room_hot")
            seen.push_back(report);
    EXPECT_EQ(seen, (std::vector<std::string>{reportFor(net::SocketIOErrorCode::MalformedEvent),
                                              reportFor(net::SocketIOErrorCode::MalformedPacket),
                                              reportFor(net::SocketIOErrorCode::MalformedEvent),
                                              reportFor(net::SocketIOErrorCode::MalformedPacket), "event:room_hot"}));
    EXPECT_TRUE(client->isConnected());
}

// A chat server with a heartbeat every second and a two-second time-out (a
// poll is answered within a second): the client stays while it hears
// them and reports the loss once they stop.
class SocketIOHeartbeatTest : public ::testing::TestWithParam<std::string> {
protected:
    int keepAlives() const {
        auto state = realtime_testing::get(standIn, "__test/chat/state");
        auto at = state.find("\"keepAlives\":");
        return at == std::string::npos ? -1 : std::atoi(state.c_str() + at + 13);
    }

    testing_support::StandIn standIn{
        {"--chat-heartbeat", "1", "--chat-heartbeat-timeout", "2", "--chat-polling-duration", "1"}};
};

TEST_P(SocketIOHeartbeatTest, ASilentServerIsNoticedAndReportedAsADrop) {
    ASSERT_TRUE(standIn.ready());
    realtime_testing::allowToken(standIn, "1001", "tok");
    auto recorder = std::make_shared<Recorder>();
    auto client = net::SocketIOClient::create(recorder);
    client->setCookies({{"cmk", "tok", "/"}});
    net::SocketIOConnectOptions options;
    options.host = "127.0.0.1";
    options.port = static_cast<std::uint16_t>(realtime_testing::chatPort(standIn));
    options.transports = {GetParam()};
    options.heartbeatMargin = std::chrono::milliseconds(300);
    client->connect(options);
    ASSERT_TRUE(runUntil([&] { return recorder->has("connect"); })) << standIn.log();

    // Kept alive across more than the time-out by the server's keep-alives.
    int first = keepAlives();
    ASSERT_TRUE(runUntil([&] { return keepAlives() >= first + 4; }, std::chrono::seconds(15)));
    EXPECT_TRUE(client->isConnected());
    EXPECT_EQ(recorder->reports, std::vector<std::string>{"connect"});

    realtime_testing::control(standIn, "silence", "{\"silent\":true}");
    ASSERT_TRUE(runUntil([&] { return recorder->reports.size() > 1; }, std::chrono::seconds(15)));
    EXPECT_EQ(recorder->reports.back(), reportFor(net::SocketIOErrorCode::HeartbeatTimedOut, "disconnect"));
    EXPECT_EQ(client->state(), net::SocketIOClient::State::Disconnected);
    client->disconnectForced();
}

INSTANTIATE_TEST_SUITE_P(Transports, SocketIOHeartbeatTest, ::testing::Values("websocket", "xhr-polling"),
                         [](const auto& info) { return info.param == "websocket" ? std::string("WebSocket") : std::string("XhrPolling"); });

// The same conversation over https and wss, against a chat server with a
// self-signed certificate: accepted only when peer checks are off.
TEST(SocketIOClientTlsTest, TalksOverTlsAndRefusesAnUntrustedCertificate) {
    testing_support::StandIn standIn({"--chat-tls", "1"});
    ASSERT_TRUE(standIn.ready());
    int port = realtime_testing::chatPort(standIn);
    realtime_testing::allowToken(standIn, "1001", "tok");
    for (const std::string transport : {"websocket", "xhr-polling"}) {
        for (bool verify : {true, false}) {
            auto recorder = std::make_shared<Recorder>();
            auto client = net::SocketIOClient::create(recorder);
            client->setCookies({{"cmk", "tok", "/"}});
            net::SocketIOConnectOptions options;
            options.host = "127.0.0.1";
            options.port = static_cast<std::uint16_t>(port);
            options.secure = true;
            options.verifyPeer = verify;
            options.transports = {transport};
            client->connect(options);
            client->sendEvent("enter", base::Dictionary::make({{"roomid", base::String::make("1001")},
                                                               {"uid", base::String::make("7")},
                                                               {"token", base::String::make("tok")}}));
            if (verify) {
                ASSERT_TRUE(runUntil([&] { return !recorder->reports.empty(); })) << transport;
                EXPECT_EQ(recorder->reports.front(),
                          "error:" + std::to_string(static_cast<int>(net::SocketIOErrorCode::HandshakeFailed)))
                    << transport;
            } else {
                EXPECT_TRUE(runUntil([&] { return recorder->has("event:result"); })) << transport << standIn.log();
                EXPECT_EQ(client->transport(), transport);
            }
            client->disconnectForced();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Transports, SocketIOClientTest, ::testing::Values("websocket", "xhr-polling"),
                         [](const auto& info) { return info.param == "websocket" ? std::string("WebSocket") : std::string("XhrPolling"); });

} // namespace
