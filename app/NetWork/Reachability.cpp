#include "app/NetWork/Reachability.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DeviceSettings.h"
#include "platform/net/NetworkPath.h"

QV_REGISTER_CLASS(Reachability)

namespace {

bool validHostName(std::string_view name) {
    if (name.empty() || name.size() > 253) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '.' || c == ':';
        if (!ok) return false;
    }
    return true;
}

double systemVersionNumber() { return std::strtod(base::DeviceSettings::shared().systemVersion().c_str(), nullptr); }

// The monitors that watch, reached weakly; one handler on the path source
// serves them all while any is left.
struct WatchList {
    std::mutex mutex;
    std::vector<std::pair<const Reachability*, std::weak_ptr<Reachability>>> monitors;
    std::shared_ptr<net::NetworkPathSource> source;
};

WatchList& watchList() {
    static WatchList list;
    return list;
}

void notifyMonitors() {
    std::vector<std::shared_ptr<Reachability>> alive;
    {
        std::lock_guard lock(watchList().mutex);
        for (auto& [key, monitor] : watchList().monitors) {
            if (auto strong = monitor.lock()) alive.push_back(std::move(strong));
        }
    }
    for (auto& monitor : alive) {
        postNotificationOnMainThreadWithName(std::string(kNetworkReachabilityChangedNotification), monitor);
    }
}

} // namespace

std::shared_ptr<Reachability> Reachability::reachabilityWithHostName(std::string_view hostName) {
    if (!validHostName(hostName)) return nullptr;
    bool loopback = hostName == "localhost" || hostName.starts_with("127.") || hostName == "::1";
    return std::make_shared<Reachability>(Passkey{}, Target::Host, std::string(hostName), loopback);
}

std::shared_ptr<Reachability> Reachability::reachabilityWithAddress(const sockaddr* address) {
    if (!address) return nullptr;
    bool loopback = false;
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        loopback = (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    } else if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        loopback = IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
        inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    } else {
        return nullptr;
    }
    return std::make_shared<Reachability>(Passkey{}, Target::Address, text, loopback);
}

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection() {
    return std::make_shared<Reachability>(Passkey{}, Target::Internet, "0.0.0.0", false);
}

std::shared_ptr<Reachability> Reachability::reachabilityForLocalWiFi() {
    return std::make_shared<Reachability>(Passkey{}, Target::LocalWiFi, "169.254.0.0", false);
}

Reachability::Reachability(Passkey, Target target, std::string host, bool loopback)
    : target_(target), host_(std::move(host)), loopback_(loopback) {}

Reachability::~Reachability() { stopNotifier(); }

bool Reachability::startNotifier() {
    auto self = std::static_pointer_cast<Reachability>(base::Object::self());
    if (!self) return false;
    stopNotifier();
    auto& list = watchList();
    std::shared_ptr<net::NetworkPathSource> start;
    {
        std::lock_guard lock(list.mutex);
        list.monitors.emplace_back(this, self);
        if (!list.source) start = list.source = net::currentNetworkPathSource();
    }
    if (start) start->setChangeHandler(notifyMonitors);
    watching_ = true;
    return true;
}

void Reachability::stopNotifier() {
    if (!watching_) return;
    watching_ = false;
    auto& list = watchList();
    std::shared_ptr<net::NetworkPathSource> stop;
    {
        std::lock_guard lock(list.mutex);
        std::erase_if(list.monitors, [this](const auto& entry) { return entry.first == this; });
        if (list.monitors.empty()) stop = std::exchange(list.source, nullptr);
    }
    if (stop) stop->setChangeHandler(nullptr);
}

std::optional<std::uint32_t> Reachability::currentFlags() const {
    using namespace ReachabilityFlag;
    if (loopback_) return Reachable | IsDirect;
    auto source = net::currentNetworkPathSource();
    auto path = source ? source->current() : std::nullopt;
    if (!path) return std::nullopt;
    // The device's own setting wins over what the routing says.
    if (auto type = net::networkTypeSetting()) {
        if (*type == "none") return 0u;
        if (*type == "wifi") path->cellular = false, path->hasDefaultRoute = path->hasLocalInterface = true;
        if (*type == "cellular") path->cellular = path->hasDefaultRoute = true, path->hasLocalInterface = false;
    }
    if (target_ == Target::LocalWiFi) {
        return path->hasLocalInterface && !path->cellular ? Reachable | IsDirect : 0u;
    }
    if (!path->hasDefaultRoute) return 0u;
    return path->cellular ? Reachable | IsWWAN : Reachable;
}

std::int64_t Reachability::currentReachabilityStatus() const {
    auto flags = currentFlags();
    if (!flags) return NotReachable;
    return localWiFiMode() ? localWiFiStatusForFlags(*flags) : networkStatusForFlags(*flags);
}

bool Reachability::connectionRequired() const {
    auto flags = currentFlags();
    return flags && (*flags & ReachabilityFlag::ConnectionRequired);
}

std::int64_t Reachability::localWiFiStatusForFlags(std::uint32_t flags) {
    using namespace ReachabilityFlag;
    return (flags & Reachable) && (flags & IsDirect) ? ReachableViaWiFi : NotReachable;
}

std::int64_t Reachability::networkStatusForFlags(std::uint32_t flags) {
    return networkStatusForFlags(flags, net::radioAccessTechnology(), systemVersionNumber());
}

std::int64_t Reachability::networkStatusForFlags(std::uint32_t flags, const std::optional<std::string>& radio,
                                                 double systemVersion) {
    using namespace ReachabilityFlag;
    if (!(flags & Reachable)) return NotReachable;
    std::int64_t base = NotReachable;
    if (!(flags & ConnectionRequired)) base = ReachableViaWiFi;
    if (((flags & ConnectionOnDemand) || (flags & ConnectionOnTraffic)) && !(flags & InterventionRequired))
        base = ReachableViaWiFi;
    if (!(flags & IsWWAN)) return base;
    if (systemVersion >= 7.0 && radio) {
        if (*radio == "LTE") return ReachableVia4G;
        if (*radio == "EDGE" || *radio == "GPRS") return ReachableVia2G;
        return ReachableVia3G;
    }
    if (!(flags & TransientConnection)) return ReachableViaWWAN;
    return (flags & ConnectionRequired) ? ReachableVia2G : ReachableVia3G;
}
