#pragma once

// The two ways a socket.io 0.9 session carries packets once the handshake has
// named it: a WebSocket, or XHR long polling. Both run on the client's
// IoThread and report through the same three events; only the sender
// anyThreadSender() gives is for other threads.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Error.h"

namespace net {

class IoThread;

struct SocketIOTransportEvents {
    std::function<void(std::string packet)> onPacket;
    std::function<void(base::Error error)> onFailure;  // once; the transport is dead afterwards
};

struct SocketIOTransportSettings {
    bool secure = false;
    bool verifyPeer = true;
    std::string host;
    std::uint16_t port = 80;
    std::string sessionId;
    std::vector<std::pair<std::string, std::string>> headers;  // the cookie header
    std::chrono::milliseconds openTimeout{10000};
    std::chrono::milliseconds pollTimeout{40000};
};

class SocketIOTransport {
public:
    virtual ~SocketIOTransport();
    virtual void open() = 0;
    virtual void send(std::string packet) = 0;
    // A sender that may be called from any thread, kept after the transport
    // is gone (it then drops what it is given); packets from one thread go
    // out in the order given, after those handed to send() before.
    virtual std::function<void(std::string packet)> anyThreadSender() = 0;
    // Silent: no event runs afterwards.
    virtual void close() = 0;

    static std::unique_ptr<SocketIOTransport> makeWebSocket(std::shared_ptr<IoThread> io,
                                                            SocketIOTransportSettings settings,
                                                            SocketIOTransportEvents events);
    static std::unique_ptr<SocketIOTransport> makePolling(std::shared_ptr<IoThread> io,
                                                          SocketIOTransportSettings settings,
                                                          SocketIOTransportEvents events);
};

} // namespace net
