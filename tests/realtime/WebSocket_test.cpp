// The WebSocket client on its own, against the socket.io server's WebSocket
// endpoint: upgrade with a cookie, text frames both ways, ping and pong, close.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <optional>
#include <thread>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include <cstdio>
#include <csignal>

#include "platform/base/SourceDirectory.h"
#include "platform/net/HttpExchange.h"
#include "platform/net/IoThread.h"
#include "platform/net/WebSocket.h"
#include "tests/realtime/RealtimeFixture.h"

namespace {

using namespace std::chrono_literals;

struct Seen {
    std::mutex mutex;
    std::vector<std::string> texts;
    std::atomic<int> opens{0};
    std::atomic<int> pongs{0};
    std::atomic<int> closes{0};
    std::optional<net::WebSocketClosure> closure;

    std::size_t textCount() {
        std::lock_guard lock(mutex);
        return texts.size();
    }
};

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(5ms);  // the socket runs on its own thread; nothing here is timed
    }
    return true;
}

net::WebSocketHandlers handlersFor(Seen& seen) {
    net::WebSocketHandlers handlers;
    handlers.onOpen = [&seen] { ++seen.opens; };
    handlers.onText = [&seen](std::string text) {
        std::lock_guard lock(seen.mutex);
        seen.texts.push_back(std::move(text));
    };
    handlers.onPong = [&seen] { ++seen.pongs; };
    handlers.onClose = [&seen](const net::WebSocketClosure& closure) {
        std::lock_guard lock(seen.mutex);
        seen.closure = closure;
        ++seen.closes;
    };
    return handlers;
}

std::string handshake(int port, const std::string& cookie) {
    auto io = net::IoThread::create("test-handshake");
    net::HttpExchangeRequest request;
    request.host = "127.0.0.1";
    request.port = static_cast<std::uint16_t>(port);
    request.target = "/socket.io/1/?t=1";
    request.headers.emplace_back("Cookie", cookie);
    std::promise<std::string> reply;
    auto exchange = net::HttpExchange::start(io, std::move(request), [&reply](net::HttpExchangeResponse response) {
        reply.set_value(response.status == 200 ? response.body.substr(0, response.body.find(':')) : std::string());
    });
    return reply.get_future().get();
}

// A ws echo peer in Node (the ws module socket.io-client brings), started for the test.
class EchoPeer {
public:
    EchoPeer() {
        auto script = base::sourceDirectory() / "standin" / "tools" / "ws_echo.js";
        std::string command = "exec node " + script.string();
        pipe_ = ::popen(command.c_str(), "r");
        char line[128] = {0};
        if (pipe_ && std::fgets(line, sizeof line, pipe_)) std::sscanf(line, "PORT %d PID %d", &port_, &pid_);
    }
    ~EchoPeer() {
        if (!pipe_) return;
        if (pid_ > 0) ::kill(pid_, SIGTERM);
        ::pclose(pipe_);
    }
    int port() const { return port_; }
    std::string url(const std::string& path) const { return "ws://127.0.0.1:" + std::to_string(port_) + path; }

private:
    FILE* pipe_ = nullptr;
    int port_ = 0;
    pid_t pid_ = 0;
};

// A socket opened to `path` of the peer, telling `seen` what it hears.
std::shared_ptr<net::WebSocket> openTo(const EchoPeer& peer, const std::string& path, Seen& seen) {
    auto socket = net::WebSocket::create(handlersFor(seen));
    net::WebSocketRequest request;
    request.url = peer.url(path);
    socket->open(request);
    return socket;
}

TEST(WebSocketTest, OpensWithItsHeadersTalksPingsAndCloses) {
    EchoPeer peer;
    ASSERT_GT(peer.port(), 0);
    Seen seen;
    auto socket = net::WebSocket::create(handlersFor(seen));
    net::WebSocketRequest request;
    request.url = peer.url("/echo");
    request.headers.emplace_back("Cookie", "cmk=tok");
    socket->open(request);
    ASSERT_TRUE(waitFor([&] { return seen.textCount() >= 1; }));
    EXPECT_EQ(seen.opens.load(), 1);
    EXPECT_EQ(socket->state(), net::WebSocket::State::Open);
    socket->sendText("caf\xC3\xA9");
    socket->ping();
    EXPECT_TRUE(waitFor([&] { return seen.pongs.load() >= 1 && seen.textCount() >= 2; }));
    {
        std::lock_guard lock(seen.mutex);
        EXPECT_EQ(seen.texts[0], "hello cmk=tok");
        EXPECT_EQ(seen.texts[1], "caf\xC3\xA9");
    }
    // The peer closing is reported with its code and reason.
    socket->sendText("close");
    ASSERT_TRUE(waitFor([&] { return seen.closes.load() == 1; }));
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.closure->code, 4000);
    EXPECT_EQ(seen.closure->reason, "asked");
    EXPECT_EQ(socket->state(), net::WebSocket::State::Closed);
}

TEST(WebSocketTest, ClosingOurselvesRunsNoHandler) {
    EchoPeer peer;
    ASSERT_GT(peer.port(), 0);
    Seen seen;
    auto socket = openTo(peer, "/", seen);
    ASSERT_TRUE(waitFor([&] { return seen.textCount() >= 1; }));
    socket->close();
    socket->sendText("after close");  // ignored
    EXPECT_TRUE(waitFor([&] { return socket->state() == net::WebSocket::State::Closed; }));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(seen.closes.load(), 0);
    EXPECT_EQ(seen.textCount(), 1u);
}

// Big messages from two threads while the peer stops reading and pings:
// frames written on the senders' threads, parts the full socket left over,
// the queue and the pongs all meet, and every message still arrives whole
// and in its thread's order.
TEST(WebSocketTest, MessagesFromTwoThreadsArriveWholeAndInOrderThroughAFullSocketAndPings) {
    EchoPeer peer;
    ASSERT_GT(peer.port(), 0);
    Seen seen;
    auto socket = openTo(peer, "/stall/400/3", seen);
    ASSERT_TRUE(waitFor([&] { return seen.textCount() >= 1; }));

    constexpr int kPerThread = 150;
    constexpr std::size_t kSize = 64 * 1024;  // together more than loopback buffers hold
    auto message = [&](char thread, int index) {
        std::string text = std::string(1, thread) + std::to_string(index) + ":";
        text.resize(kSize, static_cast<char>('a' + index % 26));
        return text;
    };
    auto sendAll = [&](char thread) {
        for (int i = 0; i < kPerThread; ++i) socket->sendText(message(thread, i));
    };
    std::thread other(sendAll, 'B');
    sendAll('A');
    other.join();
    ASSERT_TRUE(waitFor([&] { return seen.textCount() >= 1 + 2 * kPerThread; }, 60s));

    std::lock_guard lock(seen.mutex);
    ASSERT_EQ(seen.texts.size(), 1u + 2 * kPerThread);
    int next[2] = {0, 0};
    for (std::size_t i = 1; i < seen.texts.size(); ++i) {
        const auto& text = seen.texts[i];
        ASSERT_TRUE(!text.empty() && (text[0] == 'A' || text[0] == 'B')) << i;
        int& expected = next[text[0] - 'A'];
        ASSERT_EQ(text, message(text[0], expected)) << "message " << i;
        ++expected;
    }
    EXPECT_EQ(next[0], kPerThread);
    EXPECT_EQ(next[1], kPerThread);
    EXPECT_EQ(seen.closes.load(), 0);
}

// A flood nobody asked for is read in gulps; every message still arrives in
// order, and so do the lone ones after it, one at once and one once the
// flood is over.
TEST(WebSocketTest, AFloodAndTheLoneMessagesAfterItAllArriveInOrder) {
    EchoPeer peer;
    ASSERT_GT(peer.port(), 0);
    Seen seen;
    constexpr int kFlood = 20000;
    auto socket = openTo(peer, "/flood/" + std::to_string(kFlood), seen);
    ASSERT_TRUE(waitFor([&] { return seen.textCount() >= 1 + kFlood + 2; }, 60s));

    std::lock_guard lock(seen.mutex);
    ASSERT_EQ(seen.texts.size(), 1u + kFlood + 2);
    for (int i = 0; i < kFlood; ++i) ASSERT_EQ(seen.texts[1 + i], "f" + std::to_string(i));
    EXPECT_EQ(seen.texts[1 + kFlood], "tail 1");
    EXPECT_EQ(seen.texts[2 + kFlood], "tail 2");
    EXPECT_EQ(seen.closes.load(), 0);
}

TEST(WebSocketTest, ARefusedUpgradeAndABadAddressEndWithAnError) {
    testing_support::StandIn standIn;
    ASSERT_TRUE(standIn.ready());
    int port = realtime_testing::chatPort(standIn);
    realtime_testing::allowToken(standIn, "1", "tok");
    auto sid = handshake(port, "cmk=tok");

    struct Case {
        std::string url;
        std::string cookie;
        net::WebSocketErrorCode code;
    };
    const Case cases[] = {
        {"ws://127.0.0.1:" + std::to_string(port) + "/socket.io/1/websocket/" + sid, "", net::WebSocketErrorCode::UpgradeRefused},
        {"http://127.0.0.1/", "", net::WebSocketErrorCode::BadAddress},
        {"ws://127.0.0.1:1/", "", net::WebSocketErrorCode::ConnectFailed},
    };
    for (const auto& c : cases) {
        Seen seen;
        auto socket = net::WebSocket::create(handlersFor(seen));
        net::WebSocketRequest request;
        request.url = c.url;
        if (!c.cookie.empty()) request.headers.emplace_back("Cookie", c.cookie);
        request.timeout = 5s;
        socket->open(request);
        ASSERT_TRUE(waitFor([&] { return seen.closes.load() == 1; })) << c.url;
        std::lock_guard lock(seen.mutex);
        ASSERT_TRUE(seen.closure && seen.closure->error) << c.url;
        EXPECT_EQ(seen.closure->error->code, static_cast<std::int64_t>(c.code)) << c.url;
        EXPECT_EQ(seen.opens.load(), 0);
    }
}

TEST(WebSocketAddressTest, ReadsSchemesHostsPortsAndTargets) {
    struct Case {
        std::string_view url;
        bool ok;
        bool secure;
        std::string host;
        std::uint16_t port;
        std::string target;
    };
    const Case cases[] = {
        {"ws://example.org/chat?x=1", true, false, "example.org", 80, "/chat?x=1"},
        {"wss://example.org", true, true, "example.org", 443, "/"},
        {"ws://127.0.0.1:8080", true, false, "127.0.0.1", 8080, "/"},
        {"wss://[::1]:9443/s", true, true, "::1", 9443, "/s"},
        {"ws://h?q", true, false, "h", 80, "/?q"},
        {"http://example.org/", false, false, "", 0, ""},
        {"ws://", false, false, "", 0, ""},
        {"ws://h:0/", false, false, "", 0, ""},
        {"ws://h:70000/", false, false, "", 0, ""},
        {"ws://user@h/", false, false, "", 0, ""},
        {"ws://[::1/", false, false, "", 0, ""},
    };
    for (const auto& c : cases) {
        auto address = net::parseWebSocketAddress(c.url);
        ASSERT_EQ(address.has_value(), c.ok) << c.url;
        if (!address) continue;
        EXPECT_EQ(address->secure, c.secure) << c.url;
        EXPECT_EQ(address->host, c.host) << c.url;
        EXPECT_EQ(address->port, c.port) << c.url;
        EXPECT_EQ(address->target, c.target) << c.url;
    }
}

} // namespace
