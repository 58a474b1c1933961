#include "platform/base/NotificationCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Dictionary.h"
#include "platform/base/Object.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"

namespace base {
namespace {

using namespace std::chrono_literals;

constexpr Duration kNotificationGuard = 10s;  // only reached when something is broken

TEST(NotificationCenterTest, ObserversRunInRegistrationOrderAndFilterByName) {
    NotificationCenter center;
    std::vector<std::string> calls;
    auto a =
        center.addObserver("SocketIOExitRoomNotification", nullptr, [&](const Notification&) { calls.push_back("a"); });
    auto any = center.addObserver("", nullptr, [&](const Notification& n) { calls.push_back("any:" + n.name); });
    auto b =
        center.addObserver("SocketIOExitRoomNotification", nullptr, [&](const Notification&) { calls.push_back("b"); });
    center.post("SocketIOExitRoomNotification");
    center.post("Other");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "any:SocketIOExitRoomNotification", "b", "any:Other"}));
}

TEST(NotificationCenterTest, ObjectFilterMatchesBySenderIdentity) {
    NotificationCenter center;
    auto sender = std::make_shared<Object>();
    auto other = std::make_shared<Object>();
    int fromSender = 0;
    auto token = center.addObserver("Changed", sender, [&](const Notification& n) {
        EXPECT_EQ(n.object, sender);
        ++fromSender;
    });
    center.post("Changed", sender);
    center.post("Changed", other);
    center.post("Changed");
    EXPECT_EQ(fromSender, 1);

    // Once the sender is gone the observer matches nothing, not even a new
    // object at the same address.
    std::weak_ptr<Object> weakSender = sender;
    sender.reset();
    EXPECT_TRUE(weakSender.expired());
    center.post("Changed", std::make_shared<Object>());
    EXPECT_EQ(fromSender, 1);
}

TEST(NotificationCenterTest, CarriesUserInfo) {
    NotificationCenter center;
    std::string seen;
    auto token = center.addObserver("Gift", nullptr, [&](const Notification& n) {
        ASSERT_TRUE(n.userInfo);
        if (auto name = n.userInfo->objectForKeyAs<String>("name")) seen = name->utf8();
    });
    center.post("Gift", nullptr, Dictionary::make({{"name", String::make("rose")}}));
    EXPECT_EQ(seen, "rose");
}

TEST(NotificationCenterTest, AddingOrderHoldsAcrossNamedAndAnyNameObserversThroughRemovals) {
    NotificationCenter center;
    std::vector<std::string> calls;
    std::vector<ObserverToken> tokens;
    auto observe = [&](std::string name, std::string label) {
        tokens.push_back(center.addObserver(name, nullptr, [&calls, label](const Notification& n) {
            calls.push_back(label + ":" + n.name);
        }));
    };
    observe("A", "a1");
    observe("", "any1");
    observe("B", "b1");
    observe("A", "a2");
    observe("", "any2");
    observe("A", "a3");
    tokens[1].remove();  // any1
    tokens[3].remove();  // a2
    observe("", "any3");
    observe("A", "a4");
    center.post("A");
    center.post("B");
    center.post("C");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1:A", "any2:A", "a3:A", "any3:A", "a4:A", "b1:B", "any2:B", "any3:B",
                                               "any2:C", "any3:C"}));

    // The last observer of a name gone, the name is heard by the any-name ones only.
    calls.clear();
    for (std::size_t i : {0u, 5u, 7u}) tokens[i].remove();
    center.post("A");
    EXPECT_EQ(calls, (std::vector<std::string>{"any2:A", "any3:A"}));
}

TEST(NotificationCenterTest, AnyNameObserverRemovedDuringANamedPostIsNotCalledAfterwards) {
    NotificationCenter center;
    std::vector<std::string> calls;
    ObserverToken any;
    auto named = center.addObserver("N", nullptr, [&](const Notification&) {
        calls.push_back("named");
        any.remove();
    });
    any = center.addObserver("", nullptr, [&](const Notification&) { calls.push_back("any"); });
    center.post("N");
    EXPECT_EQ(calls, (std::vector<std::string>{"named"}));
}

TEST(NotificationCenterTest, ObserverRemovedDuringAPostIsNotCalledAfterwards) {
    NotificationCenter center;
    std::vector<std::string> calls;
    ObserverToken second;
    auto first = center.addObserver("N", nullptr, [&](const Notification&) {
        calls.push_back("first");
        second.remove();
    });
    second = center.addObserver("N", nullptr, [&](const Notification&) { calls.push_back("second"); });
    center.post("N");
    center.post("N");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
}

TEST(NotificationCenterTest, ObserverAddedDuringAPostWaitsForTheNextOne) {
    NotificationCenter center;
    std::vector<std::string> calls;
    std::vector<ObserverToken> added;
    auto adder = center.addObserver("N", nullptr, [&](const Notification&) {
        calls.push_back("adder");
        added.push_back(center.addObserver("N", nullptr, [&](const Notification&) { calls.push_back("added"); }));
    });
    center.post("N");
    EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
    adder.remove();
    center.post("N");
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "added"}));
}

TEST(NotificationCenterTest, PostsMayNest) {
    NotificationCenter center;
    std::vector<std::string> calls;
    auto outer = center.addObserver("Outer", nullptr, [&](const Notification&) {
        calls.push_back("outer");
        center.post("Inner");
        calls.push_back("outer done");
    });
    auto inner = center.addObserver("Inner", nullptr, [&](const Notification&) { calls.push_back("inner"); });
    center.post("Outer");
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner", "outer done"}));
}

TEST(NotificationCenterTest, TokensRemoveOnDestructionAndMayOutliveTheCenter) {
    int calls = 0;
    ObserverToken survivor;
    {
        NotificationCenter center;
        {
            auto token = center.addObserver("N", nullptr, [&](const Notification&) { ++calls; });
            center.post("N");
        }
        center.post("N");
        survivor = center.addObserver("N", nullptr, [&](const Notification&) { ++calls; });
        EXPECT_TRUE(survivor.isActive());
    }
    survivor.remove();
    EXPECT_FALSE(survivor.isActive());
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenterTest, OwnerRegistrationsAreRemovedByOwnerAndName) {
    NotificationCenter center;
    std::vector<std::string> calls;
    const int owner = 0;
    const int otherOwner = 0;
    center.addObserver(&owner, "A", nullptr, [&](const Notification&) { calls.push_back("owner A"); });
    center.addObserver(&owner, "B", nullptr, [&](const Notification&) { calls.push_back("owner B"); });
    center.addObserver(&otherOwner, "A", nullptr, [&](const Notification&) { calls.push_back("other A"); });
    center.removeObserver(&owner, "A");
    center.post("A");
    center.post("B");
    center.removeObserver(&owner);
    center.post("B");
    center.removeObserver(&otherOwner);
    center.post("A");
    EXPECT_EQ(calls, (std::vector<std::string>{"other A", "owner B"}));
}

TEST(NotificationCenterTest, PostOnMainThreadRunsAtOnceOnMain) {
    NotificationCenter center;
    bool called = false;
    auto token = center.addObserver("N", nullptr, [&](const Notification&) { called = true; });
    center.postOnMainThread("N", nullptr, nullptr, true);  // waiting on main must not deadlock
    EXPECT_TRUE(called);
}

TEST(NotificationCenterTest, PostsFromBackgroundThreadsArriveOnMainInEachThreadsOrder) {
    NotificationCenter center;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 50;
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> received{0};
    bool allOnMain = true;
    auto token = center.addObserver("", nullptr, [&](const Notification& n) {
        allOnMain = allOnMain && RunLoop::isMainThread();
        const auto dot = n.name.find('.');
        seen[std::stoi(n.name.substr(0, dot))].push_back(std::stoi(n.name.substr(dot + 1)));
        ++received;
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&center, t] {
            for (int i = 0; i < kPerThread; ++i) center.postOnMainThread(std::to_string(t) + "." + std::to_string(i));
        });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return received == kThreads * kPerThread; }, kNotificationGuard));
    for (auto& thread : threads) thread.join();
    EXPECT_TRUE(allOnMain);
    for (const auto& perThread : seen) {
        ASSERT_EQ(perThread.size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(perThread[i], i);
    }
}

TEST(NotificationCenterTest, WaitingPostFromABackgroundThreadReturnsAfterDelivery) {
    NotificationCenter center;
    std::atomic<bool> delivered{false};
    std::atomic<bool> deliveredBeforeReturn{false};
    std::atomic<bool> returned{false};
    auto token = center.addObserver("N", nullptr, [&](const Notification&) { delivered = true; });
    std::thread poster([&] {
        center.postOnMainThread("N", nullptr, nullptr, true);
        deliveredBeforeReturn = delivered.load();
        returned = true;
    });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return returned.load(); }, kNotificationGuard));
    poster.join();
    EXPECT_TRUE(deliveredBeforeReturn.load());
}

TEST(NotificationCenterTest, DefaultCenterIsOneInstance) {
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
}

} // namespace
} // namespace base
