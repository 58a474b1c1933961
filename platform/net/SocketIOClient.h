#pragma once

// A socket.io (protocol 0.9) client: handshake over HTTP with cookies, then the
// WebSocket transport when the server offers it, else XHR polling; heartbeats;
// events with one argument; acknowledgements; events queued while connecting.
// Network work runs on the client's own IoThread; the delegate is called on
// the delegate queue (the main queue unless set), one call at a time, in order.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Error.h"
#include "platform/base/Object.h"

namespace base {
class Array;
class DispatchQueue;
} // namespace base

namespace net {

class SocketIOClient;

struct SocketIOCookie {
    std::string name;
    std::string value;
    std::string path = "/";
};

// A received event: its name and every argument, in order.
struct SocketIOEventPacket {
    std::string name;
    std::shared_ptr<base::Array> args;
};

class SocketIOClientDelegate {
public:
    virtual ~SocketIOClientDelegate();
    virtual void socketIODidConnect(SocketIOClient& client);
    virtual void socketIODidReceiveEvent(SocketIOClient& client, const SocketIOEventPacket& packet);
    // The events that arrived together, in order; by default one
    // socketIODidReceiveEvent each. A delegate that can hand a burst on in
    // one go overrides this; the packets are its to move from.
    virtual void socketIODidReceiveEvents(SocketIOClient& client, std::vector<SocketIOEventPacket>& packets);
    // A failed handshake is reported here only; so are malformed frames, which
    // are dropped without disturbing the connection.
    virtual void socketIOOnError(SocketIOClient& client, const base::Error& error);
    // Only for a client that was connecting or connected; `error` is empty
    // after a graceful disconnect() and set for a drop.
    virtual void socketIODidDisconnect(SocketIOClient& client, const std::optional<base::Error>& error);
};

struct SocketIOConnectOptions {
    std::string host;
    std::uint16_t port = 80;
    bool secure = false;  // https:// handshake and wss:// upgrade
    bool verifyPeer = true;
    std::chrono::milliseconds handshakeTimeout{10000};
    // Transport names the client may use, in order of preference.
    std::vector<std::string> transports{"websocket", "xhr-polling"};
    // Cut a connection that hears nothing (heartbeats included) for the
    // server's heartbeat time-out plus this margin.
    std::chrono::milliseconds heartbeatMargin{5000};
};

class SocketIOClient {
public:
    enum class State { Disconnected, Connecting, Connected };
    using AckCallback = std::function<void(std::shared_ptr<base::Array> args)>;

    virtual ~SocketIOClient();

    static std::shared_ptr<SocketIOClient> create(std::weak_ptr<SocketIOClientDelegate> delegate);

    // nullptr: the main queue.
    virtual void setDelegateQueue(std::shared_ptr<base::DispatchQueue> queue) = 0;
    // Sent (name and value only) with the handshake, the upgrade and every poll.
    virtual void setCookies(std::vector<SocketIOCookie> cookies) = 0;

    // Events whose name `wants` takes (asked on the network thread) skip the
    // delegate queue: each is decoded on the network thread and handed to
    // `deliver` on `queue`, one hand-over from the wire, for replies a caller
    // waits on. The rest reach the delegate as before.
    virtual void setExpressEvents(std::function<bool(std::string_view name)> wants,
                                  std::shared_ptr<base::DispatchQueue> queue,
                                  std::function<void(SocketIOEventPacket packet)> deliver) = 0;

    // Ignored while connecting or connected.
    virtual void connect(SocketIOConnectOptions options) = 0;
    // Sent at once when connected, queued while connecting (flushed on
    // connect, dropped on disconnect); false when the client is neither and
    // the event was dropped. `ack` runs on the delegate queue with the
    // server's acknowledgement arguments.
    virtual bool sendEvent(std::string_view name, const base::ObjectPtr& argument, AckCallback ack = {}) = 0;
    // Sends the disconnect packet when connected, cancels the handshake when
    // connecting; reports the disconnect.
    virtual void disconnect() = 0;
    // Drops the connection and marks the client disconnected without telling
    // the delegate.
    virtual void disconnectForced() = 0;

    virtual State state() const = 0;
    bool isConnected() const { return state() == State::Connected; }
    bool isConnecting() const { return state() == State::Connecting; }
    // "websocket" or "xhr-polling" once the handshake chose one; empty before.
    virtual std::string transport() const = 0;
};

} // namespace net
