#pragma once

// A WebSocket client (ws:// and wss://) over Boost.Beast: opening handshake
// with extra headers (cookies), text frames, ping, close. Network work and
// every handler run on the client's IoThread (its own, or one it shares with
// its owner); handlers are called one at a time and never after close() or
// the last owner letting go. The exception: sendText() on an open ws://
// socket with nothing else to write writes its frame on the calling thread
// (non-blocking), sparing the network thread a wake-up. A flood of messages
// nobody asked for is read in gulps, each message up to a millisecond late.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Error.h"

namespace net {

class IoThread;

inline constexpr std::string_view kWebSocketErrorDomain = "net.websocket";

enum class WebSocketErrorCode : std::int64_t {
    BadAddress = 1,
    ConnectFailed = 2,
    TlsFailed = 3,
    UpgradeRefused = 4,
    TimedOut = 5,
    ConnectionLost = 6,
};

struct WebSocketRequest {
    std::string url;  // ws://host[:port]/path?query or wss://...
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds timeout{10000};  // for opening
    bool verifyPeer = true;                    // TLS certificate and host name checks
};

struct WebSocketClosure {
    std::uint16_t code = 0;        // the peer's close code, 0 when the connection just ended
    std::string reason;
    std::optional<base::Error> error;  // set when it did not end with a close handshake we asked for
};

struct WebSocketHandlers {
    std::function<void()> onOpen;
    std::function<void(std::string text)> onText;
    std::function<void()> onPong;
    // Once, when an opened or opening socket ends for any reason but close().
    std::function<void(const WebSocketClosure&)> onClose;
};

class WebSocket {
public:
    enum class State { Idle, Opening, Open, Closing, Closed };

    virtual ~WebSocket();

    // `io` null: the socket starts its own thread.
    static std::shared_ptr<WebSocket> create(WebSocketHandlers handlers, std::shared_ptr<IoThread> io = nullptr);

    // Thread-safe; each may be called once the previous step allows it.
    virtual void open(WebSocketRequest request) = 0;
    virtual void sendText(std::string text) = 0;
    virtual void ping() = 0;
    // Starts the close handshake; no handler runs afterwards.
    virtual void close(std::uint16_t code = 1000, std::string reason = {}) = 0;
    virtual State state() const = 0;
};

struct WebSocketAddress {
    bool secure = false;
    std::string host;
    std::uint16_t port = 0;
    std::string target;  // path and query, at least "/"
};

std::optional<WebSocketAddress> parseWebSocketAddress(std::string_view url);

} // namespace net
