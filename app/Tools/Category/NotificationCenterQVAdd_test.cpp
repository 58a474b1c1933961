#include "app/Tools/Category/NotificationCenterQVAdd.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"

namespace {

using namespace std::chrono_literals;
constexpr auto kGuard = 10s; // only reached when something is broken

struct Delivery {
    std::string name;
    base::ObjectPtr object;
    std::shared_ptr<const base::Dictionary> userInfo;
    bool onMain;
};

TEST(NotificationCenterQVAdd, OnTheMainThreadEveryObserverHasRunWhenThePostReturns) {
    std::vector<Delivery> seen;
    auto first = base::NotificationCenter::defaultCenter().addObserver("QVAddTestMain", nullptr, [&](const auto& n) {
        seen.push_back({n.name, n.object, n.userInfo, base::RunLoop::isMainThread()});
    });
    auto second = base::NotificationCenter::defaultCenter().addObserver("QVAddTestMain", nullptr, [&](const auto& n) {
        seen.push_back({n.name, n.object, n.userInfo, base::RunLoop::isMainThread()});
    });
    auto sender = base::String::make("sender");
    auto info = base::Dictionary::make({{"k", base::String::make("v")}});
    postNotificationOnMainThreadWithName("QVAddTestMain", sender, info);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].object, sender);
    EXPECT_EQ(seen[0].userInfo, info);
    EXPECT_TRUE(seen[1].onMain);

    base::NotificationCenter own;
    int ownCalls = 0;
    auto token = own.addObserver("QVAddTestMain", nullptr, [&](const auto&) { ++ownCalls; });
    postNotificationOnMainThreadWithName(own, "QVAddTestMain", nullptr);
    EXPECT_EQ(ownCalls, 1) << "on the main thread the receiving center posts";
    EXPECT_EQ(seen.size(), 2u);
}

TEST(NotificationCenterQVAdd, FromOtherThreadsPostsArriveLaterOnTheMainThreadInOrder) {
    std::vector<Delivery> seen;
    auto token = base::NotificationCenter::defaultCenter().addObserver("QVAddTestBackground", nullptr, [&](const auto& n) {
        seen.push_back({n.name, n.object, n.userInfo, base::RunLoop::isMainThread()});
    });
    constexpr int kPosts = 20;
    std::thread poster([] {
        for (int i = 0; i < kPosts; ++i) postNotificationOnMainThreadWithName("QVAddTestBackground", base::Number::make(i));
        postNotificationOnMainThreadWithName("QVAddTestBackground");
    });
    poster.join();
    EXPECT_TRUE(seen.empty()) << "the posts returned before any observer ran";
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return seen.size() == kPosts + 1; }, kGuard));
    for (int i = 0; i < kPosts; ++i) {
        EXPECT_TRUE(seen[i].onMain);
        auto number = base::as<base::Number>(seen[i].object);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->intValue(), i) << "hand-overs keep their order";
    }
    EXPECT_EQ(seen.back().object, nullptr);
    EXPECT_EQ(seen.back().userInfo, nullptr);
}

TEST(NotificationCenterQVAdd, WaitingPostsReturnAfterDeliveryOnTheDefaultCenter) {
    std::atomic<int> delivered{0};
    std::atomic<bool> deliveredBeforeReturn{false};
    std::atomic<bool> returned{false};
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        "QVAddTestWait", nullptr, [&](const auto&) { ++delivered; });
    base::NotificationCenter own;
    std::atomic<int> ownCalls{0};
    auto ownToken = own.addObserver("QVAddTestWait", nullptr, [&](const auto&) { ++ownCalls; });

    std::thread poster([&] {
        // Handed over from another thread, a post reaches the default center.
        postNotificationOnMainThread(own, base::Notification{"QVAddTestWait", nullptr, nullptr}, true);
        deliveredBeforeReturn = delivered.load() == 1;
        returned = true;
    });
    EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return returned.load(); }, kGuard));
    poster.join();
    EXPECT_TRUE(deliveredBeforeReturn.load());
    EXPECT_EQ(ownCalls.load(), 0);
}

} // namespace
