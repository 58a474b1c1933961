#include "platform/net/WebSocketFrame.h"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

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
    // Straight from the kernel, a block at a time per thread: a library
    // generator is torn down by exit() while other threads may still send.
    struct Pool {
        std::array<unsigned char, 256> bytes{};
        std::size_t used = 256;
    };
    thread_local Pool pool;
    if (pool.used + 4 > pool.bytes.size()) {
        std::size_t filled = 0;
        while (filled < pool.bytes.size()) {
            const ssize_t got = ::getrandom(pool.bytes.data() + filled, pool.bytes.size() - filled, 0);
            if (got > 0) {
                filled += static_cast<std::size_t>(got);
            } else if (got < 0 && errno != EINTR) {
                // No kernel generator (it does not happen on a running
                // system): any key still makes a valid frame.
                return {0x5a, 0x3c, 0xa5, 0xc3};
            }
        }
        pool.used = 0;
    }
    WebSocketMaskKey key{};
    for (auto& byte : key) byte = pool.bytes[pool.used++];
    return key;
}

} // namespace net
