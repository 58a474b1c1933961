#include "platform/net/CryptoLibrary.h"

#include <openssl/crypto.h>

#include <mutex>

#include <spdlog/spdlog.h>

namespace net {

void startCryptoLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Only the first initialisation decides on the exit handler.
        if (OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) != 1)
            spdlog::error("the crypto library did not start; secure connections will fail");
    });
}

} // namespace net
