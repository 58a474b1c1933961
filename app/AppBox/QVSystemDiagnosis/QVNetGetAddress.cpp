#include "app/AppBox/QVSystemDiagnosis/QVNetGetAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <resolv.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <type_traits>

#include "platform/net/NetworkPath.h"

namespace {

constexpr const char* kNetAddressLoopback = "127.0.0.1";
constexpr const char* kNetAddressGatewayFallback = "192.168.0.1";

std::string netAddressDotted(const in_addr& address) {
    std::array<char, INET_ADDRSTRLEN> text{};
    inet_ntop(AF_INET, &address, text.data(), text.size());
    return text.data();
}

std::optional<std::string> netAddressReadFile(const char* path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string QVNetGetAddress::deviceIPAdress() {
    const auto path = net::currentNetworkPathSource()->current();
    if (!path || !path->hasDefaultRoute || path->defaultInterface.empty()) return kNetAddressLoopback;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return kNetAddressLoopback;
    std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> owner(list, freeifaddrs);
    std::string found;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_name) continue;
        if (path->defaultInterface != entry->ifa_name) continue;
        found = netAddressDotted(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr);
    }
    return found.empty() ? kNetAddressLoopback : found;
}

std::optional<std::string> QVNetGetAddress::getGatewayIPAddress() {
    return gatewayFromRouteTable(netAddressReadFile("/proc/net/route"));
}

std::optional<std::string> QVNetGetAddress::gatewayFromRouteTable(const std::optional<std::string>& routeTable) {
    if (!routeTable) return std::string(kNetAddressGatewayFallback);
    std::istringstream lines(*routeTable);
    std::string line;
    std::getline(lines, line);  // column titles
    constexpr unsigned long kRouteGateway = 0x2;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway, flags;
        if (!(fields >> name >> destination >> gateway >> flags)) continue;
        const unsigned long flagBits = std::strtoul(flags.c_str(), nullptr, 16);
        if (destination != "00000000" || !(flagBits & kRouteGateway)) continue;
        // The kernel writes the address in host byte order.
        in_addr address{};
        address.s_addr = static_cast<in_addr_t>(std::strtoul(gateway.c_str(), nullptr, 16));
        return netAddressDotted(address);
    }
    return std::nullopt;
}

std::vector<std::string> QVNetGetAddress::getIPWithHostName(std::string_view hostName) {
    std::vector<std::string> addresses;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* answer = nullptr;
    if (getaddrinfo(std::string(hostName).c_str(), nullptr, &hints, &answer) != 0) return addresses;
    std::unique_ptr<addrinfo, void (*)(addrinfo*)> owner(answer, freeaddrinfo);
    for (const addrinfo* entry = answer; entry; entry = entry->ai_next)
        addresses.push_back(netAddressDotted(reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr));
    return addresses;
}

std::vector<std::string> QVNetGetAddress::outPutDNSServers() {
    std::vector<std::string> servers;
    auto state = std::make_unique<std::remove_pointer_t<res_state>>();
    if (res_ninit(state.get()) != 0) return servers;
    for (int i = 0; i < state->nscount; ++i) {
        if (state->nsaddr_list[i].sin_family == AF_INET) servers.push_back(netAddressDotted(state->nsaddr_list[i].sin_addr));
    }
    res_nclose(state.get());
    return servers;
}

int QVNetGetAddress::networkTypeForRadio(std::string_view radio) {
    if (radio == "NR" || radio == "NRNSA") return 4;
    if (radio == "LTE") return 3;
    if (radio == "WCDMA" || radio == "HSDPA" || radio == "HSUPA" || radio == "CDMAEVDORev0" ||
        radio == "CDMAEVDORevA" || radio == "CDMAEVDORevB" || radio == "eHRPD")
        return 2;
    if (radio == "GPRS" || radio == "Edge" || radio == "EDGE" || radio == "CDMA1x") return 1;
    return 0;
}

int QVNetGetAddress::getNetworkTypeFromStatusBar() {
    const auto forced = net::networkTypeSetting();
    bool cellular = false;
    if (forced == "none") return 0;
    if (forced == "wifi") return 5;
    if (forced == "cellular") {
        cellular = true;
    } else {
        const auto path = net::currentNetworkPathSource()->current();
        if (!path || !path->hasDefaultRoute) return 0;
        cellular = path->cellular;
    }
    if (!cellular) return 5;
    const auto radio = net::radioAccessTechnology();
    return radio ? networkTypeForRadio(*radio) : 0;
}
