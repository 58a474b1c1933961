#include "app/Tools/Category/ObjectQVAddForNotification.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/base/NotificationCenter.h"
#include "platform/base/Object.h"

namespace {

base::NotificationCenter& center() { return base::NotificationCenter::defaultCenter(); }

TEST(ObjectQVAddForNotification, BlocksForANameAccumulateAndGoTogether) {
    auto observer = std::make_shared<base::Object>();
    int first = 0, second = 0, other = 0;
    addNotifName(*observer, "QVNotifTestA", [&](const base::Notification&) { ++first; });
    addNotifName(*observer, "QVNotifTestA", [&](const base::Notification&) { ++second; });
    addNotifName(*observer, "QVNotifTestB", [&](const base::Notification&) { ++other; });

    center().post("QVNotifTestA");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    removeNotifName(*observer, "QVNotifTestA");
    removeNotifName(*observer, "QVNotifTestA");
    removeNotifName(*observer, "QVNotifTestNeverAdded");
    center().post("QVNotifTestA");
    center().post("QVNotifTestB");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(other, 1);
    removeAllNotif(*observer);
}

TEST(ObjectQVAddForNotification, RemoveAllAlsoEndsObservationsUnderTheObjectsAddress) {
    auto observer = std::make_shared<base::Object>();
    int blocks = 0, owned = 0;
    addNotifName(*observer, "QVNotifTestC", [&](const base::Notification&) { ++blocks; });
    addNotifName(*observer, "QVNotifTestD", [&](const base::Notification&) { ++blocks; });
    center().addObserver(observer.get(), "QVNotifTestC", nullptr, [&](const base::Notification&) { ++owned; });

    center().post("QVNotifTestC");
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(owned, 1);

    removeAllNotif(*observer);
    center().post("QVNotifTestC");
    center().post("QVNotifTestD");
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(owned, 1);
}

TEST(ObjectQVAddForNotification, EmptyNamesAndBlocksAddNothing) {
    auto observer = std::make_shared<base::Object>();
    int calls = 0;
    addNotifName(*observer, "", [&](const base::Notification&) { ++calls; });
    addNotifName(*observer, "QVNotifTestE", nullptr);
    center().post("QVNotifTestE");
    center().post("QVNotifTestAnything");
    EXPECT_EQ(calls, 0);
    removeNotifName(*observer, "");
}

TEST(ObjectQVAddForNotification, BlocksEndWithTheirObserver) {
    int calls = 0;
    {
        auto observer = std::make_shared<base::Object>();
        addNotifName(*observer, "QVNotifTestF", [&](const base::Notification&) { ++calls; });
        center().post("QVNotifTestF");
    }
    center().post("QVNotifTestF");
    EXPECT_EQ(calls, 1);
}

} // namespace
