#pragma once

// Whether a host, an address or the local network can be reached, as one
// status number that also tells the kind of mobile network. Changes are
// posted as kNetworkReachabilityChangedNotification on the main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Object.h"

struct sockaddr;

inline constexpr std::string_view kNetworkReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";

// Status values.
enum NetworkStatus : std::int64_t {
    NotReachable = 1,
    ReachableViaWWAN = 2,
    ReachableViaWiFi = 10,
    ReachableVia2G = 11,
    ReachableVia3G = 12,
    ReachableVia4G = 13,
};

// Reachability flags, bit for bit as the phone platform has them.
namespace ReachabilityFlag {
inline constexpr std::uint32_t TransientConnection = 0x1;
inline constexpr std::uint32_t Reachable = 0x2;
inline constexpr std::uint32_t ConnectionRequired = 0x4;
inline constexpr std::uint32_t ConnectionOnTraffic = 0x8;
inline constexpr std::uint32_t InterventionRequired = 0x10;
inline constexpr std::uint32_t ConnectionOnDemand = 0x20;
inline constexpr std::uint32_t IsDirect = 0x20000;
inline constexpr std::uint32_t IsWWAN = 0x40000;
} // namespace ReachabilityFlag

class Reachability : public base::Object {
    QV_CLASS(Reachability, base::Object)
    struct Passkey {};

public:
    enum class Target { Host, Address, Internet, LocalWiFi };

    // Nothing for an empty or malformed name.
    static std::shared_ptr<Reachability> reachabilityWithHostName(std::string_view hostName);
    // Nothing for a null address or a family other than IPv4/IPv6.
    static std::shared_ptr<Reachability> reachabilityWithAddress(const sockaddr* address);
    static std::shared_ptr<Reachability> reachabilityForInternetConnection();
    static std::shared_ptr<Reachability> reachabilityForLocalWiFi();

    Reachability(Passkey, Target target, std::string host, bool loopback);
    ~Reachability() override;

    // Watches for changes; true when watching.
    bool startNotifier();
    void stopNotifier();

    std::int64_t currentReachabilityStatus() const;
    bool connectionRequired() const;
    // The flags of the target now; nothing when they cannot be read.
    std::optional<std::uint32_t> currentFlags() const;

    static std::int64_t localWiFiStatusForFlags(std::uint32_t flags);
    // `radio` is the mobile radio's technology ("LTE", "EDGE", ...), if any;
    // `systemVersion` the system's version as a number.
    static std::int64_t networkStatusForFlags(std::uint32_t flags, const std::optional<std::string>& radio,
                                              double systemVersion);
    // With the device's radio and system version.
    static std::int64_t networkStatusForFlags(std::uint32_t flags);

    Target target() const { return target_; }
    bool localWiFiMode() const { return target_ == Target::LocalWiFi; }

private:
    Target target_;
    std::string host_;
    bool loopback_;
    bool watching_ = false;
};
