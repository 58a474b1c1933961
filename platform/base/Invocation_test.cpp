#include "platform/base/Invocation.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/ClassRegistration.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Method.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/Values.h"

namespace {

using namespace std::chrono_literals;
constexpr auto kInvocationGuard = std::chrono::seconds(5);

class InvocationTarget : public base::Object {
    QV_CLASS(InvocationTarget, base::Object)
    std::string log;
    std::atomic<int> calls{0};
    std::atomic<bool> ranOnMain{false};

    void ping() {
        ++calls;
        ranOnMain = base::RunLoop::isMainThread();
    }
    // A float before an object: both must arrive intact.
    std::string describe(float ratio, const std::shared_ptr<base::String>& name) {
        log = name->utf8() + "@" + std::to_string(ratio);
        return log;
    }
    std::int16_t narrow(std::int16_t value) const { return value; }
    base::Range span(std::uint64_t location, std::uint64_t length) const { return {location, length}; }
    std::shared_ptr<base::Array> wrap(const std::shared_ptr<base::Object>& object) const {
        return base::Array::make({object});
    }
    std::string hello() const { return "hello"; }
    std::string goodbye() const { return "goodbye"; }
    static std::string kindName(const base::Class& cls) { return cls.name(); }
    static std::int32_t seven() { return 7; }
    static std::int32_t eight() { return 8; }
};

class InvocationSubtarget : public InvocationTarget {
    QV_CLASS(InvocationSubtarget, InvocationTarget)
};

QV_REGISTER_CLASS(InvocationTarget,
                  QV_METHOD(ping),
                  QV_METHOD_AS(describe, "describeWithRatio:name:"),
                  QV_METHOD(narrow),
                  QV_METHOD_AS(span, "spanFrom:length:"),
                  QV_METHOD(wrap),
                  QV_METHOD(hello),
                  QV_METHOD(goodbye),
                  QV_CLASS_METHOD(kindName),
                  QV_CLASS_METHOD(seven),
                  QV_CLASS_METHOD(eight))
QV_REGISTER_CLASS(InvocationSubtarget)

std::string textOf(const base::ObjectPtr& object) {
    auto text = std::dynamic_pointer_cast<base::String>(object);
    return text ? text->utf8() : "(not text)";
}

TEST(InvocationTest, CallsNowWithTypedArgumentsAndBoxesTheResult) {
    auto target = std::make_shared<InvocationTarget>();
    base::Result<base::ObjectPtr> described = base::invoke(
        *target, "describeWithRatio:name:", {0.5f, base::ObjectPtr(base::String::make("moon"))});
    ASSERT_TRUE(described);
    EXPECT_EQ(target->log, "moon@0.500000");
    EXPECT_EQ(textOf(*described), "moon@0.500000");

    // Scalars convert like C: an int argument for a short parameter, a double for a float.
    auto narrowed = std::dynamic_pointer_cast<base::Number>(base::invoke(*target, "narrow:", {70000}).value());
    ASSERT_NE(narrowed, nullptr);
    EXPECT_EQ(narrowed->kind(), base::NumberKind::Int16);
    EXPECT_EQ(narrowed->intValue(), 4464);
    EXPECT_TRUE(base::invoke(*target, "describeWithRatio:name:", {0.25, base::ObjectPtr(base::String::make("x"))}));

    // A struct comes back as a boxed value holding its bytes.
    auto span = std::dynamic_pointer_cast<base::Value>(
        base::invoke(*target, "spanFrom:length:", {std::uint64_t{3}, std::uint64_t{4}}).value());
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(span->get<base::Range>(), (base::Range{3, 4}));

    EXPECT_EQ(base::invoke(*target, "ping").value(), nullptr); // void gives nothing
    EXPECT_EQ(target->calls, 1);
    auto wrapped = std::dynamic_pointer_cast<base::Array>(base::invoke(*target, "wrap:", {base::ObjectPtr(target)}).value());
    ASSERT_NE(wrapped, nullptr);
}

TEST(InvocationTest, RefusesWhatDoesNotFit) {
    struct Case {
        const char* selector;
        std::vector<base::Argument> arguments;
        base::InvocationError code;
    };
    const std::vector<Case> cases = {
        {"fly", {}, base::InvocationError::UnrecognizedSelector},
        {"ping", {1}, base::InvocationError::ArgumentCount},
        {"describeWithRatio:name:", {0.5f}, base::InvocationError::ArgumentCount},
        {"describeWithRatio:name:", {0.5f, base::ObjectPtr(base::Number::make(1))}, base::InvocationError::ArgumentType},
        {"describeWithRatio:name:", {base::ObjectPtr(base::String::make("a")), base::ObjectPtr()},
         base::InvocationError::ArgumentType},
        {"narrow:", {"text"}, base::InvocationError::ArgumentType},
    };
    auto target = std::make_shared<InvocationTarget>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        base::Result<base::ObjectPtr> result = base::invoke(*target, c.selector, c.arguments);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().domain, base::kInvocationErrorDomain);
        EXPECT_EQ(result.error().code, static_cast<std::int64_t>(c.code));
    }
    EXPECT_TRUE(target->log.empty());
}

// Values answer compare: with an ordering, for sorting by selector.
TEST(InvocationTest, ValuesCompareThroughTheRuntime) {
    struct Case {
        base::ObjectPtr left, right;
        long long order;
    };
    const Case cases[] = {
        {base::String::make("apple"), base::String::make("pear"), -1},
        {base::String::make("pear"), base::String::make("apple"), 1},
        {base::String::make("fig"), base::String::make("fig"), 0},
        {base::Number::make(2), base::Number::make(10.5), -1},
        {base::Number::make(7), base::Number::make(7.0), 0},
        {base::Date::make(100), base::Date::make(50), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left->description() + " vs " + c.right->description());
        auto answer = base::invoke(*c.left, "compare:", {c.right});
        ASSERT_TRUE(answer);
        EXPECT_EQ(base::as<base::Number>(*answer)->longLongValue(), c.order);
    }
    auto unlike = base::invoke(*base::String::make("1"), "compare:", {base::ObjectPtr(base::Number::make(1))});
    ASSERT_FALSE(unlike);
    EXPECT_EQ(unlike.error().code, static_cast<std::int64_t>(base::InvocationError::ArgumentType));
}

TEST(InvocationTest, ClassObjectsReachClassMethodsWithTheirOwnClass) {
    const base::Class& sub = InvocationSubtarget::classObject();
    EXPECT_EQ(textOf(base::invoke(*sub.self(), "kindName").value()), "InvocationSubtarget");
    EXPECT_EQ(textOf(base::invoke(*InvocationTarget::classObject().self(), "kindName").value()), "InvocationTarget");
    auto impl = sub.classMethod("seven")->implementation();
    ASSERT_NE(impl->typed<std::int32_t()>(), nullptr);
    EXPECT_EQ((*impl->typed<std::int32_t()>())(), 7);
    EXPECT_EQ(impl->typed<std::int64_t()>(), nullptr); // another signature: no typed entry
    EXPECT_FALSE(base::invoke(*std::make_shared<InvocationSubtarget>(), "kindName"));
}

TEST(InvocationTest, TypedEntriesCallMembersWithoutBoxing) {
    InvocationTarget target;
    auto impl = InvocationTarget::classObject().instanceMethod("describeWithRatio:name:")->implementation();
    auto* typed = impl->typed<std::string(base::Object&, float, const std::shared_ptr<base::String>&)>();
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ((*typed)(target, 2.0f, base::String::make("sun")), "sun@2.000000");
}

TEST(InvocationTest, PerformAfterRunsOnTheRunLoopClockAndCanBeCancelled) {
    base::ScopedVirtualClock clock;
    auto target = std::make_shared<InvocationTarget>();
    base::performAfter(target, "ping", {}, 2s);
    clock.advance(1999ms);
    EXPECT_EQ(target->calls, 0);
    clock.advance(1ms);
    EXPECT_EQ(target->calls, 1);

    base::performAfter(target, "ping", {}, 1s);
    base::cancelPreviousPerformRequests(*target);
    clock.advance(5s);
    EXPECT_EQ(target->calls, 1);
}

TEST(InvocationTest, PerformAfterKeepsItsTargetUntilItRuns) {
    base::ScopedVirtualClock clock;
    auto target = std::make_shared<InvocationTarget>();
    std::weak_ptr<InvocationTarget> watch = target;
    base::performAfter(target, "ping", {}, 1s);
    target.reset();
    EXPECT_FALSE(watch.expired());
    clock.advance(1s);
    EXPECT_TRUE(watch.expired());
}

TEST(InvocationTest, PerformOnMainThreadFromAnotherThreadWaitsForTheResult) {
    auto target = std::make_shared<InvocationTarget>();
    std::atomic<bool> done{false};
    std::string result;
    std::thread worker([&] {
        base::Result<base::ObjectPtr> answer = base::performOnMainThread(target, "hello", {}, true);
        result = answer ? textOf(*answer) : "error";
        base::performOnMainThread(target, "ping", {}, false);
        done = true;
    });
    EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return done.load() && target->calls == 1; }, kInvocationGuard));
    worker.join();
    EXPECT_EQ(result, "hello");
    EXPECT_TRUE(target->ranOnMain);

    // On the main thread itself, a waiting perform runs at once.
    EXPECT_EQ(textOf(base::performOnMainThread(target, "hello", {}, true).value()), "hello");
}

TEST(InvocationTest, PerformOnQueueRunsThereAndCanWait) {
    auto queue = base::DispatchQueue::createSerial("invocation.test");
    auto target = std::make_shared<InvocationTarget>();
    EXPECT_EQ(textOf(base::performOnQueue(*queue, target, "hello", {}, true).value()), "hello");
    base::performOnQueue(*queue, target, "ping", {}, false);
    queue->sync([] {}); // the ping ran before this
    EXPECT_EQ(target->calls, 1);
    EXPECT_FALSE(target->ranOnMain);

    base::Result<base::ObjectPtr> fromInside = base::Result<base::ObjectPtr>(base::ObjectPtr());
    queue->sync([&] { fromInside = base::performOnQueue(*queue, target, "hello", {}, true); });
    ASSERT_FALSE(fromInside);
    EXPECT_EQ(fromInside.error().code, static_cast<std::int64_t>(base::InvocationError::WouldDeadlock));
}

TEST(InvocationTest, PerformInBackgroundRunsOffTheMainThread) {
    auto target = std::make_shared<InvocationTarget>();
    base::performInBackground(target, "ping", {});
    EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return target->calls == 1; }, kInvocationGuard));
    EXPECT_FALSE(target->ranOnMain);
}

TEST(InvocationTest, ExchangingInASubclassLeavesTheSuperclassAlone) {
    const base::Class& sub = InvocationSubtarget::classObject();
    ASSERT_TRUE(sub.exchangeInstanceMethods("hello", "goodbye"));
    InvocationSubtarget subInstance;
    InvocationTarget baseInstance;
    EXPECT_EQ(textOf(base::invoke(subInstance, "hello").value()), "goodbye");
    EXPECT_EQ(textOf(base::invoke(subInstance, "goodbye").value()), "hello");
    EXPECT_EQ(textOf(base::invoke(baseInstance, "hello").value()), "hello");
    EXPECT_NE(sub.ownMethod(base::Selector::named("hello")), nullptr);

    EXPECT_FALSE(sub.exchangeInstanceMethods("hello", "fly"));
    EXPECT_EQ(textOf(base::invoke(subInstance, "hello").value()), "goodbye");
    ASSERT_TRUE(sub.exchangeInstanceMethods("hello", "goodbye")); // and back
    EXPECT_EQ(textOf(base::invoke(subInstance, "hello").value()), "hello");
}

TEST(InvocationTest, ExchangingClassMethodsSwapsThemWhereTheyAre) {
    const base::Class& cls = InvocationTarget::classObject();
    auto value = [&](const char* selector) {
        return std::dynamic_pointer_cast<base::Number>(base::invoke(*cls.self(), selector).value())->intValue();
    };
    ASSERT_TRUE(cls.exchangeClassMethods("seven", "eight"));
    EXPECT_EQ(value("seven"), 8);
    EXPECT_EQ(value("eight"), 7);
    EXPECT_FALSE(cls.exchangeClassMethods("seven", "nine"));
    ASSERT_TRUE(cls.exchangeClassMethods("seven", "eight"));
    EXPECT_EQ(value("seven"), 7);
}

} // namespace
