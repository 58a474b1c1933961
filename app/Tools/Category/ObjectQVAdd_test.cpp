#include "app/Tools/Category/ObjectQVAdd.h"

#include <atomic>
#include <chrono>

#include <gtest/gtest.h>

#include "app/Tools/Category/ObjectQVAddForNotification.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/Values.h"
#include "platform/gfx/GeometryEncoding.h"

namespace {

using namespace std::chrono_literals;

class PerformTarget : public base::Object {
    QV_CLASS(PerformTarget, base::Object)
    std::string log;
    std::atomic<int> pings{0};
    std::atomic<bool> ranOnMain{false};

    void ping() {
        // Where it ran is written first: a waiter on another thread reads it once it sees the ping.
        ranOnMain = base::RunLoop::isMainThread();
        ++pings;
    }
    void note(float ratio, const std::shared_ptr<base::String>& name) {
        log = name->utf8() + "@" + std::to_string(ratio);
    }
    gfx::Rect frameOf(double width, double height) const { return {1, 2, width, height}; }
    std::string greeting() const { return "hello"; }
    std::string farewell() const { return "bye"; }
};

class PerformSubtarget : public PerformTarget {
    QV_CLASS(PerformSubtarget, PerformTarget)
};

QV_REGISTER_CLASS(PerformTarget,
                  QV_METHOD(ping),
                  QV_METHOD_AS(note, "noteRatio:name:"),
                  QV_METHOD_AS(frameOf, "frameOfWidth:height:"),
                  QV_METHOD(greeting),
                  QV_METHOD(farewell))
QV_REGISTER_CLASS(PerformSubtarget)

std::string performedText(const base::ObjectPtr& object) {
    auto text = std::dynamic_pointer_cast<base::String>(object);
    return text ? text->utf8() : "(none)";
}

TEST(ObjectQVAddTest, PerformsNowWithAFloatThenAnObject) {
    auto target = std::make_shared<PerformTarget>();
    auto result = ObjectQVAdd::performSelectorWithArgs(target, "noteRatio:name:",
                                                       {0.25f, base::ObjectPtr(base::String::make("sun"))});
    EXPECT_EQ(result, nullptr);  // void
    EXPECT_EQ(target->log, "sun@0.250000");
}

TEST(ObjectQVAddTest, BoxesAStructureResultWithItsBytes) {
    auto target = std::make_shared<PerformTarget>();
    auto boxed = std::dynamic_pointer_cast<base::Value>(
        ObjectQVAdd::performSelectorWithArgs(target, "frameOfWidth:height:", {30.0, 40.0}));
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->get<gfx::Rect>(), (gfx::Rect{1, 2, 30, 40}));
}

TEST(ObjectQVAddTest, UnknownSelectorRunsNothingAndGivesNull) {
    auto target = std::make_shared<PerformTarget>();
    EXPECT_EQ(ObjectQVAdd::performSelectorWithArgs(target, "noSuchMethod:", {1}), nullptr);
    EXPECT_EQ(ObjectQVAdd::performSelectorWithArgs(nullptr, "ping"), nullptr);
    EXPECT_EQ(target->pings, 0);
}

TEST(ObjectQVAddTest, DelayedPerformRunsOnTheClockAndCanBeCancelled) {
    base::ScopedVirtualClock clock;
    auto target = std::make_shared<PerformTarget>();
    ObjectQVAdd::performSelectorAfterDelay(target, "ping", 1.5);
    clock.advance(1499ms);
    EXPECT_EQ(target->pings, 0);
    clock.advance(1ms);
    EXPECT_EQ(target->pings, 1);

    ObjectQVAdd::performSelectorWithArgsAfterDelay(target, "ping", 1.0);
    ObjectQVAdd::cancelPreviousPerformRequests(*target);
    clock.advance(2s);
    EXPECT_EQ(target->pings, 1);
}

TEST(ObjectQVAddTest, PerformsOnAQueueWaitingForTheResult) {
    auto target = std::make_shared<PerformTarget>();
    auto queue = base::DispatchQueue::createSerial("perform.test");
    auto result = ObjectQVAdd::performSelectorWithArgsOnThread(target, "greeting", *queue, true);
    EXPECT_EQ(performedText(result), "hello");
    EXPECT_EQ(ObjectQVAdd::performSelectorWithArgsOnThread(target, "greeting", *queue, false), nullptr);
    EXPECT_EQ(performedText(ObjectQVAdd::performSelectorWithArgsOnMainThread(target, "greeting", true)), "hello");
}

TEST(ObjectQVAddTest, BackgroundPerformRunsOffTheMainThread) {
    auto target = std::make_shared<PerformTarget>();
    target->ranOnMain = true;
    ObjectQVAdd::performSelectorWithArgsInBackground(target, "ping");
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return target->pings == 1; }, std::chrono::seconds(5)));
    EXPECT_FALSE(target->ranOnMain);
}

TEST(ObjectQVAddTest, SwizzlingASubclassLeavesTheSuperclassAlone) {
    const auto& sub = PerformSubtarget::classObject();
    ASSERT_TRUE(ObjectQVAdd::swizzleInstanceMethod(sub, "greeting", "farewell"));
    auto child = std::make_shared<PerformSubtarget>();
    auto parent = std::make_shared<PerformTarget>();
    EXPECT_EQ(performedText(ObjectQVAdd::performSelectorWithArgs(child, "greeting")), "bye");
    EXPECT_EQ(performedText(ObjectQVAdd::performSelectorWithArgs(parent, "greeting")), "hello");
    EXPECT_FALSE(ObjectQVAdd::swizzleInstanceMethod(sub, "greeting", "missing"));
    EXPECT_EQ(performedText(ObjectQVAdd::performSelectorWithArgs(child, "greeting")), "bye");
    ASSERT_TRUE(ObjectQVAdd::swizzleInstanceMethod(sub, "greeting", "farewell"));  // back again
    EXPECT_EQ(performedText(ObjectQVAdd::performSelectorWithArgs(child, "greeting")), "hello");
    EXPECT_FALSE(ObjectQVAdd::swizzleClassMethod(sub, "greeting", "farewell"));
}

TEST(ObjectQVAddTest, AttachedValuesAndTheirRemoval) {
    static const char kStrong = 0, kWeak = 0;
    auto owner = std::make_shared<PerformTarget>();
    auto kept = base::String::make("kept");
    ObjectQVAdd::setAssociateValue(*owner, base::String::make("strong"), &kStrong);
    ObjectQVAdd::setAssociateWeakValue(*owner, kept, &kWeak);
    EXPECT_EQ(performedText(ObjectQVAdd::getAssociatedValueForKey(*owner, &kStrong)), "strong");
    EXPECT_EQ(ObjectQVAdd::getAssociatedValueForKey(*owner, &kWeak), kept);

    int seen = 0;
    addNotifName(*owner, "ObjectQVAddTestNote", [&](const base::Notification&) { ++seen; });
    ObjectQVAdd::removeAssociatedValues(*owner);
    EXPECT_EQ(ObjectQVAdd::getAssociatedValueForKey(*owner, &kStrong), nullptr);
    EXPECT_EQ(ObjectQVAdd::getAssociatedValueForKey(*owner, &kWeak), nullptr);
    base::NotificationCenter::defaultCenter().post("ObjectQVAddTestNote");
    EXPECT_EQ(seen, 0);  // the block observers went with the attached values
}

TEST(ObjectQVAddTest, ClassNames) {
    auto target = std::make_shared<PerformSubtarget>();
    EXPECT_EQ(ObjectQVAdd::className(*target), "PerformSubtarget");
    EXPECT_EQ(ObjectQVAdd::className(PerformTarget::classObject()), "PerformTarget");
    EXPECT_EQ(ObjectQVAdd::className(*base::String::make("x")), "NSString");
}

} // namespace
