#include "platform/net/WebSocketFrame.h"

#include <gtest/gtest.h>
#include <openssl/crypto.h>

#include <atomic>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string bytes(std::initializer_list<unsigned> values) {
    std::string out;
    for (auto value : values) out.push_back(static_cast<char>(value));
    return out;
}

// The masked "Hello" of RFC 6455 section 5.7, and the two longer length forms.
TEST(WebSocketFrameTest, EncodesLengthsAndMasksThePayload) {
    const net::WebSocketMaskKey key{0x37, 0xfa, 0x21, 0x3d};
    EXPECT_EQ(net::encodeWebSocketTextFrame("Hello", key),
              bytes({0x81, 0x85, 0x37, 0xfa, 0x21, 0x3d, 0x7f, 0x9f, 0x4d, 0x51, 0x58}));

    struct Case {
        std::size_t size;
        std::string header;  // up to the key
    };
    const Case cases[] = {
        {0, bytes({0x81, 0x80})},
        {125, bytes({0x81, 0xFD})},
        {126, bytes({0x81, 0xFE, 0x00, 0x7E})},
        {65535, bytes({0x81, 0xFE, 0xFF, 0xFF})},
        {65536, bytes({0x81, 0xFF, 0, 0, 0, 0, 0, 0x01, 0x00, 0x00})},
    };
    for (const auto& c : cases) {
        const std::string text(c.size, 'a');
        const auto frame = net::encodeWebSocketTextFrame(text, key);
        ASSERT_EQ(frame.size(), c.header.size() + 4 + c.size) << c.size;
        EXPECT_EQ(frame.substr(0, c.header.size()), c.header) << c.size;
        EXPECT_EQ(frame.substr(c.header.size(), 4), bytes({0x37, 0xfa, 0x21, 0x3d})) << c.size;
        // Unmasking gives the text back.
        std::string payload = frame.substr(c.header.size() + 4);
        for (std::size_t i = 0; i < payload.size(); ++i)
            payload[i] = static_cast<char>(static_cast<unsigned char>(payload[i]) ^ key[i & 3]);
        EXPECT_EQ(payload, text) << c.size;
    }
}

// Sockets keep sending from other threads while the process exits, and
// exit() tears the crypto library down: keys must not come from it.
TEST(WebSocketFrameTest, KeysKeepComingWhileTheCryptoLibraryIsTornDown) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            OPENSSL_init_crypto(0, nullptr);
            std::atomic<int> made{0};
            std::vector<std::thread> senders;
            for (int i = 0; i < 4; ++i) {
                senders.emplace_back([&made] {
                    for (;;) {
                        (void)net::randomWebSocketMaskKey();
                        made.fetch_add(1, std::memory_order_relaxed);
                    }
                });
            }
            while (made.load(std::memory_order_relaxed) < 10000) std::this_thread::yield();
            OPENSSL_cleanup();
            std::set<net::WebSocketMaskKey> keys;
            for (int i = 0; i < 64; ++i) keys.insert(net::randomWebSocketMaskKey());
            for (auto& sender : senders) sender.detach();
            std::exit(keys.size() > 32 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
