// Fuzzes the socket.io 0.9 wire readers: packets, the U+FFFD framing of
// polled payloads, handshake replies and event bodies. Whatever one of them
// accepts must write back out and read again to the same thing, and a
// handshake must never name a time-out the client cannot hold.
//
// The first byte picks the reader, the rest is the text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/base/Array.h"
#include "platform/net/SocketIOPacket.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void packet(std::string_view text) {
    auto parsed = net::parseSocketIOPacket(text);
    if (!parsed) return;
    auto again = net::parseSocketIOPacket(net::encodeSocketIOPacket(*parsed));
    check(again && *again == *parsed);
}

void payload(std::string_view body) {
    auto packets = net::decodeSocketIOPayload(body);
    if (!packets) return;
    std::size_t total = 0;
    for (const auto& one : packets.value()) total += one.size();
    check(total <= body.size());
    if (packets.value().size() < 2) return;
    for (const auto& one : packets.value()) check(net::utf16Length(one).has_value());
    auto again = net::decodeSocketIOPayload(net::encodeSocketIOPayload(packets.value()));
    check(again && again.value() == packets.value());
    // Each framed packet goes on through the packet reader, as on a live connection.
    for (const auto& one : packets.value()) packet(one);
}

void handshake(std::string_view text) {
    auto parsed = net::parseSocketIOHandshake(text);
    if (!parsed) return;
    check(!parsed->sessionId.empty() && !parsed->transports.empty());
    check(parsed->heartbeatTimeoutSeconds >= 0 && parsed->heartbeatTimeoutSeconds <= net::kSocketIOMaxTimeoutSeconds);
    check(parsed->closeTimeoutSeconds >= 0 && parsed->closeTimeoutSeconds <= net::kSocketIOMaxTimeoutSeconds);
}

void event(std::string_view json) {
    auto decoded = net::decodeSocketIOEvent(json);
    if (!decoded) {
        check(decoded.error().domain == net::kSocketIOErrorDomain);
        return;
    }
    check(decoded->args != nullptr && !decoded->name.empty());
    auto first = decoded->args->count() > 0 ? decoded->args->objectAtIndex(0) : nullptr;
    auto again = net::decodeSocketIOEvent(net::encodeSocketIOEvent(decoded->name, first));
    check(again && again->name == decoded->name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
    case 0: packet(text); break;
    case 1: payload(text); break;
    case 2: handshake(text); break;
    default: event(text); break;
    }
    return 0;
}
