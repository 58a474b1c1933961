#include "platform/base/AttachedValues.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

const char kFirstKey = 0;
const char kSecondKey = 0;

// Counts its own destruction, to see who keeps it alive.
class Tracked : public base::Object {
public:
    explicit Tracked(int& destroyed) : destroyed_(destroyed) {}
    ~Tracked() override { ++destroyed_; }

private:
    int& destroyed_;
};

TEST(AttachedValuesTest, RetainedValuesLiveAsLongAsTheirObject) {
    int destroyed = 0;
    auto holder = std::make_shared<base::Object>();
    base::setAttachedValue(*holder, &kFirstKey, std::make_shared<Tracked>(destroyed));
    EXPECT_NE(base::attachedValueAs<Tracked>(*holder, &kFirstKey), nullptr);
    EXPECT_EQ(destroyed, 0);
    holder.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(AttachedValuesTest, AssignedValuesReadNullOnceGone) {
    auto holder = std::make_shared<base::Object>();
    int destroyed = 0;
    auto value = std::make_shared<Tracked>(destroyed);
    base::setAttachedValue(*holder, &kFirstKey, value, base::AttachPolicy::Assign);
    EXPECT_EQ(base::attachedValue(*holder, &kFirstKey), value);
    value.reset();
    EXPECT_EQ(destroyed, 1); // not kept alive by the attachment
    EXPECT_EQ(base::attachedValue(*holder, &kFirstKey), nullptr);
}

TEST(AttachedValuesTest, KeysAreAddressesAndValuesReplaceOrClear) {
    base::Object holder;
    EXPECT_EQ(base::attachedValue(holder, &kFirstKey), nullptr);
    base::setAttachedValue(holder, &kFirstKey, base::String::make("one"));
    base::setAttachedValue(holder, &kSecondKey, base::String::make("two"));
    base::setAttachedValue(holder, &kFirstKey, base::String::make("uno"));
    EXPECT_EQ(base::attachedValueAs<base::String>(holder, &kFirstKey)->utf8(), "uno");
    EXPECT_EQ(base::attachedValueAs<base::String>(holder, &kSecondKey)->utf8(), "two");
    EXPECT_EQ(base::attachedValueAs<base::Number>(holder, &kSecondKey), nullptr);
    base::setAttachedValue(holder, &kFirstKey, nullptr);
    EXPECT_EQ(base::attachedValue(holder, &kFirstKey), nullptr);
    EXPECT_NE(base::attachedValue(holder, &kSecondKey), nullptr);
}

TEST(AttachedValuesTest, RemoveAllDropsEveryValue) {
    int destroyed = 0;
    base::Object holder;
    base::setAttachedValue(holder, &kFirstKey, std::make_shared<Tracked>(destroyed));
    base::setAttachedValue(holder, &kSecondKey, std::make_shared<Tracked>(destroyed));
    base::removeAttachedValues(holder);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(base::attachedValue(holder, &kFirstKey), nullptr);
    base::removeAttachedValues(holder); // nothing left: harmless
}

TEST(AttachedValuesTest, CopiesDoNotShareAttachments) {
    base::Object original;
    base::setAttachedValue(original, &kFirstKey, base::String::make("mine"));
    base::Object copy(original);
    EXPECT_EQ(base::attachedValue(copy, &kFirstKey), nullptr);
    EXPECT_NE(base::attachedValue(original, &kFirstKey), nullptr);
}

TEST(AttachedValuesTest, ManyThreadsAttachToOneObject) {
    base::Object holder;
    constexpr int kThreads = 8;
    static char keys[kThreads];
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&holder, t] {
            for (int i = 0; i < 200; ++i) {
                base::setAttachedValue(holder, &keys[t], base::Number::make(i));
                EXPECT_NE(base::attachedValue(holder, &keys[t]), nullptr);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(base::attachedValueAs<base::Number>(holder, &keys[t])->intValue(), 199);
    }
}

} // namespace
