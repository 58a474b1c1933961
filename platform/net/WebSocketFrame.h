#pragma once

// Client frames built by hand, for writes that skip the WebSocket stream's
// own writer (see WebSocket.cpp): a whole text message in one final frame,
// masked as every frame from a client must be.

#include <array>
#include <string>
#include <string_view>

namespace net {

using WebSocketMaskKey = std::array<unsigned char, 4>;

std::string encodeWebSocketTextFrame(std::string_view text, const WebSocketMaskKey& key);

// A key from the kernel's generator: the peer's proxies must not be able to
// guess what our bytes will look like on the wire. Safe on any thread, also
// while the process exits.
WebSocketMaskKey randomWebSocketMaskKey();

} // namespace net
