#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace net {

// What the machine's routing says about its network at one moment.
struct NetworkPath {
    bool hasDefaultRoute = false;
    std::string defaultInterface;     // "" without a default route
    bool hasLocalInterface = false;   // a non-loopback interface is up
    bool cellular = false;            // the default route leaves through a mobile radio

    bool operator==(const NetworkPath&) const = default;
};

// Where paths come from: the system, or a test's hand. current() gives
// nothing when the state cannot be read. The change handler runs on any
// thread, after the path may have changed.
class NetworkPathSource {
public:
    virtual ~NetworkPathSource() = default;
    virtual std::optional<NetworkPath> current() = 0;
    // An empty handler stops watching.
    virtual void setChangeHandler(std::function<void()> handler) = 0;
};

// The source every monitor uses: the system's (reading /proc/net/route and
// /sys/class/net, polled once a second while watched), unless a test set one.
std::shared_ptr<NetworkPathSource> currentNetworkPathSource();
void setNetworkPathSource(std::shared_ptr<NetworkPathSource> source);  // null puts the system's back

// Reads the path from a routing table in /proc/net/route form and the
// interfaces that are up; `cellularInterface` tells a mobile radio's name.
NetworkPath networkPathFromRouteTable(const std::string& routeTable,
                                      const std::function<bool(const std::string&)>& interfaceIsUp,
                                      const std::function<bool(const std::string&)>& cellularInterface);

// The device's settings about its radio (base::DeviceSettings):
// "networkType" forces "wifi", "cellular" or "none" over what the routing
// says; "radioAccessTechnology" names the mobile generation ("LTE", "EDGE",
// "GPRS", "WCDMA", "HSDPA", ...; nothing when unset).
std::optional<std::string> networkTypeSetting();
std::optional<std::string> radioAccessTechnology();

} // namespace net
