#include "platform/net/CryptoLibrary.h"

#include <openssl/err.h>
#include <openssl/rand.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {

// A thread still at work while the process exits, released only by an exit
// handler that runs after the crypto library's would have.
struct LateThread {
    std::atomic<bool> ready{false};
    std::atomic<bool> released{false};
    std::atomic<int> lateDraw{-1};
    std::thread thread;
};

LateThread gLate;

void releaseLateThread() {
    gLate.released = true;
    gLate.thread.join();
    if (gLate.lateDraw != 1) _exit(1);
    // The process ends as usual from here: a leak checker would see the thread's lost error queue.
}

TEST(CryptoLibraryTest, AThreadEndingAfterTheExitHandlersStillHasTheLibrary) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Registered before the library starts, so it runs after any handler the library registers.
            std::atexit(releaseLateThread);
            net::startCryptoLibrary();
            gLate.thread = std::thread([] {
                unsigned char bytes[16];
                ERR_clear_error();
                if (RAND_bytes(bytes, sizeof bytes) != 1) _exit(2);
                gLate.ready = true;
                while (!gLate.released) std::this_thread::yield();
                ERR_clear_error();
                gLate.lateDraw = RAND_bytes(bytes, sizeof bytes);
            });
            while (!gLate.ready) std::this_thread::yield();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
