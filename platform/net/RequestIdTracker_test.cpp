#include "platform/net/RequestIdTracker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/DispatchQueue.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/net/MulticastDelegate.h"

namespace net {
namespace {

using namespace std::chrono_literals;

// What the blocks saw, in order: the reply's text, or "timeout".
struct Seen {
    std::mutex mutex;
    std::vector<std::string> events;
    void add(std::string event) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(event));
    }
    std::vector<std::string> get() {
        std::lock_guard lock(mutex);
        return events;
    }
};

RequestIdTracker::Block recorder(Seen& seen, std::string id) {
    return [&seen, id](const base::ObjectPtr& reply) {
        auto text = std::dynamic_pointer_cast<base::String>(reply);
        seen.add(id + (reply ? "=" + (text ? text->utf8() : std::string("?")) : std::string(":timeout")));
    };
}

// Waits until every task queued on the tracker's queue so far has run.
void settle(RequestIdTracker& tracker) { tracker.queue()->sync([] {}); }

TEST(RequestIdTrackerTest, AReplyRunsItsBlockOnceAndTheTimeOutFindsNothing) {
    base::ScopedVirtualClock clock;
    auto tracker = RequestIdTracker::create(base::DispatchQueue::createSerial("test.tracker"));
    Seen seen;
    tracker->addID("a1", recorder(seen, "a1"), 20s);
    tracker->invokeForID("a1", base::String::make("ok"));
    tracker->invokeForID("a1", base::String::make("again"));  // already answered
    settle(*tracker);
    clock.advance(21s);
    settle(*tracker);
    EXPECT_EQ(seen.get(), std::vector<std::string>{"a1=ok"});
    EXPECT_EQ(tracker->count(), 0u);
}

TEST(RequestIdTrackerTest, AReplyNowRunsOnTheCallingThreadOnlyWhenTheIdIsOpen) {
    base::ScopedVirtualClock clock;
    auto tracker = RequestIdTracker::create(base::DispatchQueue::createSerial("test.tracker"));
    Seen seen;
    std::thread::id ranOn;
    tracker->addID("n1", [&](const base::ObjectPtr& reply) { ranOn = std::this_thread::get_id(), recorder(seen, "n1")(reply); }, 20s);
    tracker->addID("n2", recorder(seen, "n2"), 5s);
    settle(*tracker);
    EXPECT_TRUE(tracker->invokeForIDNow("n1", base::String::make("ok")));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_FALSE(tracker->invokeForIDNow("n1", base::String::make("again")));  // answered once
    EXPECT_FALSE(tracker->invokeForIDNow("nobody", base::String::make("x")));
    clock.advance(6s);
    settle(*tracker);
    EXPECT_FALSE(tracker->invokeForIDNow("n2", base::String::make("late")));  // timed out first
    clock.advance(20s);
    settle(*tracker);
    EXPECT_EQ(seen.get(), (std::vector<std::string>{"n1=ok", "n2:timeout"}));
    EXPECT_EQ(tracker->count(), 0u);
}

TEST(RequestIdTrackerTest, AnIdAddedNowIsOpenAtOnceAndStillTimesOut) {
    base::ScopedVirtualClock clock;
    auto tracker = RequestIdTracker::create(base::DispatchQueue::createSerial("test.tracker"));
    Seen seen;
    tracker->addIDNow("m1", recorder(seen, "m1"), 20s);
    tracker->addIDNow("m2", recorder(seen, "m2"), 5s);
    EXPECT_EQ(tracker->count(), 2u);  // nothing waits on the queue
    EXPECT_TRUE(tracker->invokeForIDNow("m1", base::String::make("ok")));
    clock.advance(6s);
    settle(*tracker);
    EXPECT_FALSE(tracker->invokeForIDNow("m2", base::String::make("late")));
    EXPECT_EQ(seen.get(), (std::vector<std::string>{"m1=ok", "m2:timeout"}));
    EXPECT_EQ(tracker->count(), 0u);
}

TEST(RequestIdTrackerTest, TimeOutRunsTheBlockWithNothingAndDropsTheLateReply) {
    base::ScopedVirtualClock clock;
    auto tracker = RequestIdTracker::create(base::DispatchQueue::createSerial("test.tracker"));
    Seen seen;
    tracker->addID("a1", recorder(seen, "a1"), 20s);
    tracker->addID("b2", recorder(seen, "b2"), 30s);
    settle(*tracker);
    clock.advance(19s);
    settle(*tracker);
    EXPECT_TRUE(seen.get().empty());
    clock.advance(2s);
    settle(*tracker);
    EXPECT_EQ(seen.get(), std::vector<std::string>{"a1:timeout"});
    tracker->invokeForID("a1", base::String::make("late"));
    tracker->invokeForID("b2", base::String::make("fine"));
    settle(*tracker);
    EXPECT_EQ(seen.get(), (std::vector<std::string>{"a1:timeout", "b2=fine"}));
}

TEST(RequestIdTrackerTest, ReRegisteringAnIdKeepsOnlyTheNewBlockAndItsOwnTimeOut) {
    base::ScopedVirtualClock clock;
    auto tracker = RequestIdTracker::create(base::DispatchQueue::createSerial("test.tracker"));
    Seen seen;
    tracker->addID("x", recorder(seen, "first"), 10s);
    settle(*tracker);
    clock.advance(5s);
    tracker->addID("x", recorder(seen, "second"), 10s);
    settle(*tracker);
    clock.advance(6s);  // the first registration's deadline passes
    settle(*tracker);
    EXPECT_TRUE(seen.get().empty());
    clock.advance(5s);
    settle(*tracker);
    EXPECT_EQ(seen.get(), std::vector<std::string>{"second:timeout"});
}

TEST(RequestIdTrackerTest, UnknownIdsAndRemovedIdsAreIgnored) {
    base::ScopedVirtualClock clock;
    auto tracker = RequestIdTracker::create(base::DispatchQueue::createSerial("test.tracker"));
    Seen seen;
    tracker->invokeForID("never", base::String::make("x"));
    tracker->addID("gone", recorder(seen, "gone"), 1s);
    tracker->removeID("gone");
    tracker->addID("all", recorder(seen, "all"), 1s);
    tracker->removeAllIDs(true);
    settle(*tracker);
    clock.advance(2s);
    settle(*tracker);
    EXPECT_EQ(seen.get(), std::vector<std::string>{"all:timeout"});
}

struct Listener {
    std::atomic<int> calls{0};
};

TEST(MulticastDelegateTest, EachLiveDelegateHearsOnItsOwnQueue) {
    MulticastDelegate<Listener> delegates;
    auto queueA = base::DispatchQueue::createSerial("test.a");
    auto queueB = base::DispatchQueue::createSerial("test.b");
    auto first = std::make_shared<Listener>();
    auto second = std::make_shared<Listener>();
    auto gone = std::make_shared<Listener>();
    delegates.addDelegate(first, queueA);
    delegates.addDelegate(second, queueB);
    delegates.addDelegate(gone, queueB);
    gone.reset();
    std::atomic<int> onRightQueue{0};
    delegates.send([&](Listener& listener) {
        ++listener.calls;
        if (base::DispatchQueue::current() == (&listener == first.get() ? queueA.get() : queueB.get())) ++onRightQueue;
    });
    queueA->sync([] {});
    queueB->sync([] {});
    EXPECT_EQ(first->calls.load(), 1);
    EXPECT_EQ(second->calls.load(), 1);
    EXPECT_EQ(onRightQueue.load(), 2);

    delegates.removeDelegate(second.get(), queueB.get());
    delegates.send([](Listener& listener) { ++listener.calls; });
    queueA->sync([] {});
    queueB->sync([] {});
    EXPECT_EQ(first->calls.load(), 2);
    EXPECT_EQ(second->calls.load(), 1);
}

TEST(MulticastDelegateTest, SharesKeepTheBatchOrderAcrossDelegatesOfOneQueue) {
    MulticastDelegate<Listener> delegates;
    auto shared = base::DispatchQueue::createSerial("test.shared");
    auto own = base::DispatchQueue::createSerial("test.own");
    auto evens = std::make_shared<Listener>();
    auto threes = std::make_shared<Listener>();
    auto skipped = std::make_shared<Listener>();
    auto gone = std::make_shared<Listener>();
    auto alone = std::make_shared<Listener>();
    for (const auto& listener : {evens, threes, skipped, gone}) delegates.addDelegate(listener, shared);
    delegates.addDelegate(alone, own);
    gone.reset();

    constexpr std::uint32_t kItems = 12;
    int asked = 0;
    std::vector<std::string> heardShared, heardOwn;  // each written on its queue only
    delegates.sendShares(
        [&](const Listener& listener) {
            ++asked;
            MulticastDelegate<Listener>::Share share;
            for (std::uint32_t i = 0; i < kItems; ++i) {
                bool takes = (&listener == evens.get() && i % 2 == 0) || (&listener == threes.get() && i % 3 == 0) ||
                             &listener == alone.get();
                if (takes) share.push_back(i);
            }
            return share;
        },
        [&](Listener& listener, std::uint32_t i) {
            ++listener.calls;
            const char* who = &listener == evens.get() ? "even" : &listener == threes.get() ? "three" : "alone";
            (&listener == alone.get() ? heardOwn : heardShared).push_back(std::to_string(i) + who);
        });
    shared->sync([] {});
    own->sync([] {});
    EXPECT_EQ(asked, 4);  // the one gone is not asked
    // Item by item; an item two take goes first to the one added first.
    EXPECT_EQ(heardShared, (std::vector<std::string>{"0even", "0three", "2even", "3three", "4even", "6even", "6three",
                                                      "8even", "9three", "10even"}));
    EXPECT_EQ(heardOwn.size(), kItems);
    EXPECT_EQ(skipped->calls.load(), 0);
}

} // namespace
} // namespace net
