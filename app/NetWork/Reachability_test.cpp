#include "app/NetWork/Reachability.h"

#include <gtest/gtest.h>
#include <netinet/in.h>

#include <chrono>
#include <thread>

#include "platform/base/DeviceSettings.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/net/NetworkPath.h"

namespace {

using namespace std::chrono_literals;
using ReachabilityFlag::TransientConnection;
using ReachabilityFlag::Reachable;
using ReachabilityFlag::ConnectionRequired;
using ReachabilityFlag::ConnectionOnTraffic;
using ReachabilityFlag::InterventionRequired;
using ReachabilityFlag::ConnectionOnDemand;
using ReachabilityFlag::IsDirect;
using ReachabilityFlag::IsWWAN;

class FakePathSource : public net::NetworkPathSource {
public:
    std::optional<net::NetworkPath> path;
    std::function<void()> handler;
    std::optional<net::NetworkPath> current() override { return path; }
    void setChangeHandler(std::function<void()> h) override { handler = std::move(h); }
};

TEST(Reachability, StatusForFlags) {
    struct Case {
        const char* name;
        std::uint32_t flags;
        std::optional<std::string> radio;
        double system;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"not reachable", 0, std::nullopt, 9.3, NotReachable},
        {"plain route", Reachable, std::nullopt, 9.3, ReachableViaWiFi},
        {"needs a connection and intervention", Reachable | ConnectionRequired | ConnectionOnDemand | InterventionRequired,
         std::nullopt, 9.3, NotReachable},
        {"connection on traffic", Reachable | ConnectionRequired | ConnectionOnTraffic, std::nullopt, 9.3, ReachableViaWiFi},
        {"LTE", Reachable | IsWWAN, "LTE", 9.3, ReachableVia4G},
        {"WCDMA", Reachable | IsWWAN, "WCDMA", 9.3, ReachableVia3G},
        {"HSDPA", Reachable | IsWWAN, "HSDPA", 9.3, ReachableVia3G},
        {"EDGE", Reachable | IsWWAN, "EDGE", 9.3, ReachableVia2G},
        {"GPRS", Reachable | IsWWAN, "GPRS", 9.3, ReachableVia2G},
        {"no radio, not transient", Reachable | IsWWAN, std::nullopt, 9.3, ReachableViaWWAN},
        {"old system ignores the radio", Reachable | IsWWAN, "LTE", 6.1, ReachableViaWWAN},
        {"old system, transient, connection required", Reachable | IsWWAN | TransientConnection | ConnectionRequired,
         "LTE", 6.1, ReachableVia2G},
        {"old system, transient", Reachable | IsWWAN | TransientConnection, std::nullopt, 6.1, ReachableVia3G},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Reachability::networkStatusForFlags(c.flags, c.radio, c.system), c.expected);
    }
    EXPECT_EQ(Reachability::localWiFiStatusForFlags(Reachable | IsDirect), ReachableViaWiFi);
    EXPECT_EQ(Reachability::localWiFiStatusForFlags(Reachable | IsWWAN), NotReachable);
    EXPECT_EQ(Reachability::localWiFiStatusForFlags(IsDirect), NotReachable);
}

class ReachabilityWithSource : public ::testing::Test {
protected:
    void SetUp() override {
        source_ = std::make_shared<FakePathSource>();
        net::setNetworkPathSource(source_);
        savedVersion_ = base::DeviceSettings::shared().systemVersion();
        base::DeviceSettings::shared().setSystemVersion("9.3");
    }
    void TearDown() override {
        net::setNetworkPathSource(nullptr);
        base::DeviceSettings::shared().setSystemVersion(savedVersion_);
        base::DeviceSettings::shared().removeSetting("radioAccessTechnology");
        base::DeviceSettings::shared().removeSetting("networkType");
    }
    std::shared_ptr<FakePathSource> source_;
    std::string savedVersion_;
};

TEST_F(ReachabilityWithSource, StatusFollowsThePathAndTheRadioSetting) {
    auto internet = Reachability::reachabilityForInternetConnection();
    auto wifi = Reachability::reachabilityForLocalWiFi();

    source_->path.reset();  // unreadable
    EXPECT_EQ(internet->currentReachabilityStatus(), NotReachable);
    EXPECT_EQ(wifi->currentReachabilityStatus(), NotReachable);
    EXPECT_FALSE(internet->connectionRequired());

    source_->path = net::NetworkPath{true, "eth0", true, false};
    EXPECT_EQ(internet->currentReachabilityStatus(), ReachableViaWiFi);
    EXPECT_EQ(wifi->currentReachabilityStatus(), ReachableViaWiFi);

    source_->path = net::NetworkPath{true, "wwan0", true, true};
    EXPECT_EQ(internet->currentReachabilityStatus(), ReachableViaWWAN);
    EXPECT_EQ(wifi->currentReachabilityStatus(), NotReachable);  // mobile only
    base::DeviceSettings::shared().setSetting("radioAccessTechnology", "LTE");
    EXPECT_EQ(internet->currentReachabilityStatus(), ReachableVia4G);

    // The device setting wins over the routing.
    source_->path = net::NetworkPath{true, "eth0", true, false};
    base::DeviceSettings::shared().setSetting("networkType", "cellular");
    EXPECT_EQ(internet->currentReachabilityStatus(), ReachableVia4G);
    base::DeviceSettings::shared().setSetting("networkType", "none");
    EXPECT_EQ(internet->currentReachabilityStatus(), NotReachable);

    source_->path = net::NetworkPath{};
    base::DeviceSettings::shared().removeSetting("networkType");
    EXPECT_EQ(internet->currentReachabilityStatus(), NotReachable);
    // Loopback is always there.
    EXPECT_EQ(Reachability::reachabilityWithHostName("localhost")->currentReachabilityStatus(), ReachableViaWiFi);
}

TEST_F(ReachabilityWithSource, FactoriesRefuseWhatTheyCannotWatch) {
    EXPECT_FALSE(Reachability::reachabilityWithHostName(""));
    EXPECT_FALSE(Reachability::reachabilityWithHostName("bad host/name"));
    EXPECT_TRUE(Reachability::reachabilityWithHostName("example.com"));
    EXPECT_FALSE(Reachability::reachabilityWithAddress(nullptr));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto loopback = Reachability::reachabilityWithAddress(reinterpret_cast<sockaddr*>(&address));
    ASSERT_TRUE(loopback);
    EXPECT_EQ(loopback->currentReachabilityStatus(), ReachableViaWiFi);
    sockaddr other{};
    other.sa_family = AF_UNIX;
    EXPECT_FALSE(Reachability::reachabilityWithAddress(&other));
}

TEST_F(ReachabilityWithSource, ChangesArePostedOnTheMainThreadUntilStopped) {
    auto internet = Reachability::reachabilityForInternetConnection();
    auto wifi = Reachability::reachabilityForLocalWiFi();
    std::vector<const base::Object*> objects;
    bool onMain = true;
    auto observer = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kNetworkReachabilityChangedNotification), nullptr, [&](const base::Notification& note) {
            objects.push_back(note.object.get());
            onMain = onMain && base::RunLoop::isMainThread();
        });
    ASSERT_TRUE(internet->startNotifier());
    ASSERT_TRUE(wifi->startNotifier());
    ASSERT_TRUE(source_->handler);
    std::thread([handler = source_->handler] { handler(); }).join();
    EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return objects.size() == 2; }, 5s));
    EXPECT_TRUE(onMain);

    internet->stopNotifier();
    EXPECT_TRUE(source_->handler);  // the other monitor still watches
    source_->handler();
    base::RunLoop::main().runUntil([&] { return objects.size() == 3; }, 5s);
    EXPECT_EQ(objects.back(), wifi.get());
    wifi.reset();  // going away stops the notifier
    EXPECT_FALSE(source_->handler);
}

} // namespace
