#include "app/AppBox/QVSystemDiagnosis/QVNetGetAddress.h"

#include <arpa/inet.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/base/DeviceSettings.h"
#include "platform/net/NetworkPath.h"

namespace {

class FixedNetworkPath : public net::NetworkPathSource {
public:
    explicit FixedNetworkPath(std::optional<net::NetworkPath> path) : path_(std::move(path)) {}
    std::optional<net::NetworkPath> current() override { return path_; }
    void setChangeHandler(std::function<void()>) override {}

private:
    std::optional<net::NetworkPath> path_;
};

class NetAddressSettings {
public:
    NetAddressSettings(std::optional<std::string> type, std::optional<std::string> radio) {
        auto& settings = base::DeviceSettings::shared();
        if (type) settings.setSetting("networkType", *type); else settings.removeSetting("networkType");
        if (radio) settings.setSetting("radioAccessTechnology", *radio); else settings.removeSetting("radioAccessTechnology");
    }
    ~NetAddressSettings() {
        base::DeviceSettings::shared().removeSetting("networkType");
        base::DeviceSettings::shared().removeSetting("radioAccessTechnology");
        net::setNetworkPathSource(nullptr);
    }
};

bool isDottedIPv4(const std::string& text) {
    in_addr address{};
    return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

} // namespace

TEST(QVNetGetAddress, NetworkTypeFollowsThePathAndTheRadio) {
    net::NetworkPath wifi{true, "wlan0", true, false};
    net::NetworkPath cellular{true, "wwan0", true, true};
    const struct {
        std::optional<net::NetworkPath> path;
        std::optional<std::string> type, radio;
        int expected;
    } cases[] = {
        {wifi, std::nullopt, std::nullopt, 5},     {wifi, std::nullopt, "LTE", 5},
        {cellular, std::nullopt, "LTE", 3},        {cellular, std::nullopt, "NRNSA", 4},
        {cellular, std::nullopt, "WCDMA", 2},      {cellular, std::nullopt, "EDGE", 1},
        {cellular, std::nullopt, std::nullopt, 0}, {net::NetworkPath{}, std::nullopt, std::nullopt, 0},
        {std::nullopt, std::nullopt, std::nullopt, 0}, {wifi, "none", std::nullopt, 0},
        {net::NetworkPath{}, "cellular", "GPRS", 1}, {net::NetworkPath{}, "wifi", std::nullopt, 5},
    };
    for (const auto& c : cases) {
        NetAddressSettings settings(c.type, c.radio);
        net::setNetworkPathSource(std::make_shared<FixedNetworkPath>(c.path));
        EXPECT_EQ(QVNetGetAddress::getNetworkTypeFromStatusBar(), c.expected)
            << (c.path ? c.path->defaultInterface : "unreadable") << " " << c.type.value_or("-") << " "
            << c.radio.value_or("-");
    }
}

TEST(QVNetGetAddress, GatewayOfTheDefaultRoute) {
    const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    const std::string local = "eth0\t0011A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
    const std::string route = "eth0\t00000000\t0111A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
    EXPECT_EQ(QVNetGetAddress::gatewayFromRouteTable(header + local + route), "192.168.17.1");
    EXPECT_EQ(QVNetGetAddress::gatewayFromRouteTable(header + local), std::nullopt);
    EXPECT_EQ(QVNetGetAddress::gatewayFromRouteTable(std::nullopt), "192.168.0.1");
    const auto live = QVNetGetAddress::getGatewayIPAddress();
    if (live) {
        EXPECT_TRUE(isDottedIPv4(*live)) << *live;
    }
}

TEST(QVNetGetAddress, DnsServersAreTheResolversNameServers) {
    // An independent reading of the same file the resolver reads.
    std::vector<std::string> expected;
    std::ifstream conf("/etc/resolv.conf");
    std::string line;
    while (std::getline(conf, line)) {
        std::istringstream words(line);
        std::string keyword, address;
        if ((words >> keyword >> address) && keyword == "nameserver" && isDottedIPv4(address) && expected.size() < 3)
            expected.push_back(address);
    }
    auto servers = QVNetGetAddress::outPutDNSServers();
    if (expected.empty()) {
        // No configured server: the resolver falls back to the local one.
        for (const auto& server : servers) EXPECT_TRUE(isDottedIPv4(server));
    } else {
        EXPECT_EQ(servers, expected);
    }
}

TEST(QVNetGetAddress, LookupsAndTheDeviceAddress) {
    const auto local = QVNetGetAddress::getIPWithHostName("localhost");
    EXPECT_NE(std::find(local.begin(), local.end(), "127.0.0.1"), local.end());
    EXPECT_TRUE(QVNetGetAddress::getIPWithHostName("no-such-host.invalid").empty());

    NetAddressSettings settings(std::nullopt, std::nullopt);
    net::setNetworkPathSource(std::make_shared<FixedNetworkPath>(net::NetworkPath{}));
    EXPECT_EQ(QVNetGetAddress::deviceIPAdress(), "127.0.0.1");
    net::setNetworkPathSource(std::make_shared<FixedNetworkPath>(net::NetworkPath{true, "lo", true, false}));
    EXPECT_EQ(QVNetGetAddress::deviceIPAdress(), "127.0.0.1") << "the loopback interface's own address";
    net::setNetworkPathSource(nullptr);
    EXPECT_TRUE(isDottedIPv4(QVNetGetAddress::deviceIPAdress()));
}
