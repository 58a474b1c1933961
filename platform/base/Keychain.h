#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.h"

namespace base {

inline constexpr std::string_view kKeychainErrorDomain = "base.Keychain";

enum class KeychainErrorCode : std::int64_t {
    itemNotFound = 1,
    unavailable = 2,  // the key or store could not be read or written
};

// Secret items by service and account, like generic passwords. The store is
// one file encrypted with AES-256-GCM under a key kept in a second file, both
// 0600 in the keychain folder; no item is ever written or logged in the clear.
// A store that fails to decrypt (damaged, tampered, key lost) is set aside and
// the keychain starts empty. Every change is written through at once.
// Thread-safe.
class Keychain {
public:
    // The app's keychain, in Library/Keychains below the data root (and
    // following the data root when it moves).
    static Keychain& shared();

    // A keychain kept in `folder` (created if missing).
    explicit Keychain(std::filesystem::path folder);
    ~Keychain();
    Keychain(const Keychain&) = delete;
    Keychain& operator=(const Keychain&) = delete;

    // Adds or replaces the item.
    Result<void> setData(std::string_view service, std::string_view account, std::string_view bytes);
    std::optional<std::string> data(std::string_view service, std::string_view account) const;
    // itemNotFound when there is no such item.
    Result<void> remove(std::string_view service, std::string_view account);
    // Removes every item of the service; no items is not an error.
    Result<void> removeAll(std::string_view service);
    // The accounts the service has items for, sorted.
    std::vector<std::string> accounts(std::string_view service) const;

    static constexpr std::string_view kStoreFileName = "keychain.db";
    static constexpr std::string_view kKeyFileName = "keychain.key";

private:
    Keychain();  // follows AppFolders::keychains()
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace base
