#pragma once

// The phone's push service for this app: a device token of 32 random bytes,
// made once and kept in the keychain store, registered with the push service
// (the stand-in's "sim/push/register") together with the app's link socket,
// on which pushes then arrive as {"push": payload}. The token, or the
// failure, reaches the application delegate on the main thread.

#include <memory>
#include <string>
#include <string_view>

namespace base {
class Data;
}

namespace outside {

class RemoteNotifications {
public:
    static constexpr std::size_t kDeviceTokenBytes = 32;
    static constexpr std::string_view kKeychainService = "com.korvu.quenvar.push";
    static constexpr std::string_view kKeychainAccount = "deviceToken";
    static constexpr std::string_view kErrorDomain = "outside.push";
    enum ErrorCode : std::int64_t { kNoService = 1, kRefused = 2, kNoToken = 3 };

    // Registers with the push service; the delegate hears the outcome.
    static void registerForRemoteNotifications();
    // This device's token (made and stored on first use); null when the
    // keychain cannot keep it.
    static std::shared_ptr<base::Data> deviceToken();
    // 64 lower-case hexadecimal digits of the token's bytes.
    static std::string hexString(const base::Data& token);
};

} // namespace outside
