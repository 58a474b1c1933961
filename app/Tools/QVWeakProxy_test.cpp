#include "app/Tools/QVWeakProxy.h"

#include <gtest/gtest.h>

#include "platform/base/Class.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Number.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/Timer.h"

namespace {

class Ticker : public base::Object {
    QV_CLASS(Ticker, base::Object)
    int ticks = 0;
    void tick() { ++ticks; }
    std::int64_t add(std::int64_t a, std::int64_t b) { return a + b; }
    std::string name() const { return "ticker"; }
    std::string description() const override { return "<Ticker>"; }
};

} // namespace

QV_REGISTER_CLASS(Ticker, QV_METHOD(tick), QV_METHOD_AS(add, "add:to:"))

namespace {

TEST(QVWeakProxyTest, ForwardsToTheLiveTarget) {
    auto ticker = std::make_shared<Ticker>();
    auto proxy = QVWeakProxy::proxyWithTarget(ticker);
    EXPECT_TRUE(proxy->isProxy());
    EXPECT_EQ(proxy->target(), ticker);

    ASSERT_TRUE(proxy->forward("tick"));
    EXPECT_EQ(ticker->ticks, 1);
    auto sum = proxy->forward("add:to:", {std::int64_t{2}, std::int64_t{40}});
    ASSERT_TRUE(sum);
    auto number = base::as<base::Number>(sum.value());
    ASSERT_TRUE(number);
    EXPECT_EQ(number->longLongValue(), 42);

    EXPECT_EQ(proxy->forward(&Ticker::add, 1, 2), 3);
    EXPECT_EQ(proxy->forward(&Ticker::name), "ticker");
    proxy->forward(&Ticker::tick);
    EXPECT_EQ(ticker->ticks, 2);

    EXPECT_TRUE(proxy->respondsToSelector("tick"));
    EXPECT_FALSE(proxy->respondsToSelector("fly"));
    EXPECT_TRUE(proxy->isKindOfClass(base::Object::classObject()));
    EXPECT_TRUE(proxy->isMemberOfClass(Ticker::classObject()));
    EXPECT_EQ(proxy->targetClass(), &Ticker::classObject());
    EXPECT_EQ(proxy->description(), "<Ticker>");

    // A message the target does not know is the target's error, as without the proxy.
    EXPECT_FALSE(proxy->forward("fly"));
}

TEST(QVWeakProxyTest, DoesNothingOnceTheTargetIsGone) {
    auto ticker = std::make_shared<Ticker>();
    auto proxy = QVWeakProxy::proxyWithTarget(ticker);
    ticker.reset();

    EXPECT_FALSE(proxy->target());
    auto result = proxy->forward("tick");
    ASSERT_TRUE(result);
    EXPECT_FALSE(result.value());
    EXPECT_TRUE(proxy->forward("fly"));  // no receiver, so no error either
    EXPECT_EQ(proxy->forward(&Ticker::add, 1, 2), 0);
    EXPECT_EQ(proxy->forward(&Ticker::name), "");
    EXPECT_FALSE(proxy->respondsToSelector("tick"));
    EXPECT_FALSE(proxy->isKindOfClass(base::Object::classObject()));
    EXPECT_FALSE(proxy->isMemberOfClass(Ticker::classObject()));
    EXPECT_EQ(proxy->targetClass(), nullptr);
    EXPECT_EQ(proxy->description(), "(null)");
}

TEST(QVWeakProxyTest, TypedForwardingChecksTheTargetsType) {
    auto text = base::String::make("not a ticker");
    QVWeakProxy proxy(text);
    EXPECT_EQ(proxy.forward(&Ticker::add, 1, 2), 0);
}

TEST(QVWeakProxyTest, ARepeatingTimerThroughAProxyDoesNotKeepTheTargetAlive) {
    base::ScopedVirtualClock clock;
    auto ticker = std::make_shared<Ticker>();
    std::weak_ptr<Ticker> watch = ticker;
    auto proxy = QVWeakProxy::proxyWithTarget(ticker);
    auto timer = base::Timer::scheduled(std::chrono::seconds(1), true,
                                        [proxy](base::Timer&) { proxy->forward("tick"); });
    clock.advance(std::chrono::milliseconds(2500));
    EXPECT_EQ(ticker->ticks, 2);

    ticker.reset();
    EXPECT_TRUE(watch.expired());
    clock.advance(std::chrono::seconds(2));  // ticks into nothing
    EXPECT_TRUE(timer->isValid());
    timer->invalidate();
}

} // namespace
