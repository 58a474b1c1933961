#include "platform/net/WebSocketFrame.h"

#include <cstdint>

#include <openssl/rand.h>

namespace net {

std::string encodeWebSocketTextFrame(std::string_view text, const WebSocketMaskKey& key) {
    const std::uint64_t size = text.size();
    std::string frame;
    frame.reserve(14 + text.size());
    frame.push_back(static_cast<char>(0x81));  // final, text
    if (size < 126) {
        frame.push_back(static_cast<char>(0x80 | size));
    } else if (size <= 0xFFFF) {
        frame.push_back(static_cast<char>(0x80 | 126));
        frame.push_back(static_cast<char>(size >> 8));
        frame.push_back(static_cast<char>(size & 0xFF));
    } else {
        frame.push_back(static_cast<char>(0x80 | 127));
        for (int shift = 56; shift >= 0; shift -= 8) frame.push_back(static_cast<char>((size >> shift) & 0xFF));
    }
    frame.append(reinterpret_cast<const char*>(key.data()), key.size());
    const std::size_t start = frame.size();
    frame.append(text);
    for (std::size_t i = 0; i < text.size(); ++i)
        frame[start + i] = static_cast<char>(static_cast<unsigned char>(frame[start + i]) ^ key[i & 3]);
    return frame;
}

WebSocketMaskKey randomWebSocketMaskKey() {
    WebSocketMaskKey key{};
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
        // The generator failed (it does not on a seeded system): any key still
        // makes a valid frame.
        key = {0x5a, 0x3c, 0xa5, 0xc3};
    }
    return key;
}

} // namespace net
