#pragma once

// The wire forms of socket.io protocol 0.9: the handshake reply, packets
// ("type:id:endpoint:data"), the framed payloads of the polling transport and
// event bodies. Pure functions; malformed input gives nothing or an error.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Result.h"

namespace base {
class Array;
}

namespace net {

inline constexpr std::string_view kSocketIOErrorDomain = "net.socketio";

enum class SocketIOErrorCode : std::int64_t {
    MalformedPacket = 1,
    MalformedEvent = 2,
    MalformedPayload = 3,
    HandshakeFailed = 10,
    HandshakeTimedOut = 11,
    HandshakeRefused = 12,  // the server answered, but not with a session
    NoUsableTransport = 13,
    TransportFailed = 20,
    HeartbeatTimedOut = 21,
    ServerDisconnected = 22,
    ServerError = 23,
};

base::Error makeSocketIOError(SocketIOErrorCode code, std::string_view message);

enum class SocketIOPacketType : int {
    Disconnect = 0,
    Connect = 1,
    Heartbeat = 2,
    Message = 3,
    Json = 4,
    Event = 5,
    Ack = 6,
    Error = 7,
    Noop = 8,
};

struct SocketIOPacket {
    SocketIOPacketType type = SocketIOPacketType::Noop;
    std::string id;             // message id; empty when none
    bool ackWithData = false;   // the id was written "n+": the sender wants the ack's arguments
    std::string endpoint;       // empty for the default endpoint
    std::string data;

    bool operator==(const SocketIOPacket&) const = default;
};

std::optional<SocketIOPacket> parseSocketIOPacket(std::string_view text);
// The same, the packet's data taking over the text's storage (a frame is
// parsed once and then dropped).
std::optional<SocketIOPacket> parseSocketIOPacket(std::string&& text);
std::string encodeSocketIOPacket(const SocketIOPacket& packet);

// The longest heartbeat and close time-outs a handshake may name; a
// longer one is refused as a broken handshake.
inline constexpr int kSocketIOMaxTimeoutSeconds = 3600;

// What the server's handshake answers: "sid:heartbeat:close:transports".
struct SocketIOHandshake {
    std::string sessionId;
    int heartbeatTimeoutSeconds = 0;  // 0: the server sends no heartbeats
    int closeTimeoutSeconds = 0;
    std::vector<std::string> transports;

    bool offers(std::string_view transport) const;
};

// Nothing for a reply that is not a session or names a time-out out of range.
std::optional<SocketIOHandshake> parseSocketIOHandshake(std::string_view text);

// The polling transport joins several packets as "\uFFFD<length>\uFFFD<packet>..."
// where the length counts UTF-16 code units; a body without the marker is one
// packet.
base::Result<std::vector<std::string>> decodeSocketIOPayload(std::string_view body);
std::string encodeSocketIOPayload(const std::vector<std::string>& packets);

// Length of UTF-8 text in UTF-16 code units; nothing for invalid UTF-8.
std::optional<std::size_t> utf16Length(std::string_view utf8);

// An event's JSON body {"name": ..., "args": [...]}.
struct SocketIOEvent {
    std::string name;
    std::shared_ptr<base::Array> args;  // never null after decoding (empty when absent)
};

base::Result<SocketIOEvent> decodeSocketIOEvent(std::string_view json);
// The event's name without decoding the body, when the body begins with it
// as servers write it ({"name":"...", no escapes); nothing otherwise.
std::optional<std::string_view> peekSocketIOEventName(std::string_view json);
// One argument (or none when null).
std::string encodeSocketIOEvent(std::string_view name, const base::ObjectPtr& argument);

} // namespace net
