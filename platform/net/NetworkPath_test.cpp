#include "platform/net/NetworkPath.h"

#include <gtest/gtest.h>

namespace {

const char* kTitles = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(NetworkPath, ReadsTheDefaultRouteFromTheRoutingTable) {
    struct Case {
        const char* name;
        std::string table;
        bool defaultRoute;
        const char* interface;
        bool cellular;
        bool local;
    };
    auto up = [](const std::string& name) { return name != "eth9"; };
    auto cellular = [](const std::string& name) { return name.starts_with("wwan"); };
    const Case cases[] = {
        {"wired default", std::string(kTitles) + "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                                                  "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n",
         true, "eth0", false, true},
        {"mobile default", std::string(kTitles) + "wwan0\t00000000\t01000A0A\t0003\t0\t0\t0\t00000000\t0\t0\t0\n",
         true, "wwan0", true, true},
        {"local subnet only", std::string(kTitles) + "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n",
         false, "", false, true},
        {"default route on a downed interface", std::string(kTitles) + "eth9\t00000000\t0100A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n",
         false, "", false, false},
        {"route not up", std::string(kTitles) + "eth0\t00000000\t0100A8C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n",
         false, "", false, false},
        {"damaged lines", std::string(kTitles) + "garbage\nxx yy\n", false, "", false, false},
        {"empty", "", false, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = net::networkPathFromRouteTable(c.table, up, cellular);
        EXPECT_EQ(path.hasDefaultRoute, c.defaultRoute);
        EXPECT_EQ(path.defaultInterface, c.interface);
        EXPECT_EQ(path.cellular, c.cellular);
        EXPECT_EQ(path.hasLocalInterface, c.local);
    }
}

TEST(NetworkPath, TheSystemSourceReadsThisMachine) {
    auto source = net::currentNetworkPathSource();
    ASSERT_TRUE(source);
    auto path = source->current();
    ASSERT_TRUE(path);  // Linux always has a routing table, if only its titles
    EXPECT_EQ(path->hasDefaultRoute, !path->defaultInterface.empty());
    source->setChangeHandler([] {});
    source->setChangeHandler(nullptr);
}

} // namespace
