#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The local questions of the network report, IPv4 only: the device's
// address, the default gateway, the DNS servers, a domain's addresses and
// the data network type. Class operations, no state.
class QVNetGetAddress {
public:
    QVNetGetAddress() = delete;

    // The address of the interface the default route leaves through (the
    // phone's Wi-Fi or cellular one); "127.0.0.1" when there is none.
    static std::string deviceIPAdress();
    // The default route's gateway; "192.168.0.1" when the routing table
    // cannot be read; nothing without a default route.
    static std::optional<std::string> getGatewayIPAddress();
    // The same from a routing table in /proc/net/route form (nothing given:
    // unreadable).
    static std::optional<std::string> gatewayFromRouteTable(const std::optional<std::string>& routeTable);
    // A blocking lookup; every IPv4 address of the answer in its order
    // (empty when it fails).
    static std::vector<std::string> getIPWithHostName(std::string_view hostName);
    // The resolver's name servers (empty when its state cannot be read).
    static std::vector<std::string> outPutDNSServers();
    // 0 no data connection, 1 "2G", 2 "3G", 3 "4G", 4 "5G", 5 Wi-Fi.
    static int getNetworkTypeFromStatusBar();
    // The code of a mobile radio technology ("LTE" gives 3); 0 when unknown.
    static int networkTypeForRadio(std::string_view radio);
};
