#include "app/Room/Screens/RMRoomViewController.h"

#include <gtest/gtest.h>

#include "app/Room/Controllers/RMLivehouseViewController.h"
#include "app/Room/Screens/RMMobileViewController.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

class RMRoomRegistryTest : public ::testing::Test {
protected:
    void TearDown() override { RMRoomViewController::destoryAllRoomWithout(nullptr); }
};

// A class registered without a factory is ignored: the type stays unknown.
const RMRoomViewController::Registration kRoomRegistryTestEmpty({77}, nullptr);

TEST_F(RMRoomRegistryTest, MakesTheRegisteredClassPerTypeAndNothingForOthers) {
    struct Case {
        std::uint64_t type;
        bool mobile;
        bool liveHouse;
    };
    const Case cases[] = {{0, true, false}, {8, true, false}, {3, false, true}, {1, false, false},
                          {4, false, false}, {77, false, false}};
    std::vector<std::shared_ptr<RMRoomViewController>> made;
    for (const auto& c : cases) {
        auto room = RMRoomViewController::controllerWithRoomID("55", c.type);
        EXPECT_EQ(room != nullptr, c.mobile || c.liveHouse) << c.type;
        EXPECT_EQ(std::dynamic_pointer_cast<RMMobileViewController>(room) != nullptr, c.mobile) << c.type;
        EXPECT_EQ(std::dynamic_pointer_cast<RMLivehouseViewController>(room) != nullptr, c.liveHouse) << c.type;
        if (!room) continue;
        EXPECT_EQ(room->roomID(), "55");
        EXPECT_EQ(room->roomType(), c.type);
        made.push_back(room);
    }
    EXPECT_EQ(RMRoomViewController::allRoom().size(), 3u);
}

TEST_F(RMRoomRegistryTest, EveryRegisteredRoomIsARoomNotAPlaceholder) {
    for (std::uint64_t type : {3, 8}) {
        auto room = RMRoomViewController::controllerWithRoomID("123", type);
        room->loadViewIfNeeded();
        EXPECT_FALSE(room->summaryLabel()) << type;
    }
}

TEST_F(RMRoomRegistryTest, LiveStreamContextMakesTheGoLiveScreen) {
    auto inner = base::Dictionary::make({{"editPhoto", base::Number::yes()}, {"RMStreamType", base::Number::make(1)}});
    auto room = std::dynamic_pointer_cast<RMMobileViewController>(RMRoomViewController::controllerWithRoomID(
        std::nullopt, 0, base::Dictionary::make({{kRMRoomLiveStreamKey, inner}})));
    ASSERT_TRUE(room);
    EXPECT_TRUE(room->isLiveStream());
    EXPECT_TRUE(room->editPhoto());
    EXPECT_EQ(room->streamType(), 1);
    EXPECT_EQ(room->roomID(), "");

    auto plain = std::dynamic_pointer_cast<RMMobileViewController>(RMRoomViewController::controllerWithRoomID("9", 0));
    EXPECT_FALSE(plain->isLiveStream());
    EXPECT_FALSE(plain->editPhoto());
}

// Destroying keeps the one asked for, destroys each other once and takes it
// out of its stack, wherever it sits.
TEST_F(RMRoomRegistryTest, DestroyAllButOneDestroysAndUnstacksTheOthers) {
    auto root = std::make_shared<ui::ViewController>();
    auto nav = ui::NavigationController::create(root);
    auto a = RMRoomViewController::controllerWithRoomID("1", 3);
    auto b = RMRoomViewController::controllerWithRoomID("2", 3);
    auto keep = RMRoomViewController::controllerWithRoomID("3", 3);
    nav->pushViewController(a, false);
    nav->pushViewController(b, false);
    int destroyed = 0;
    for (const auto& r : {a, b, keep}) r->setDestroyHook([&destroyed](RMRoomViewController&) { ++destroyed; });

    RMRoomViewController::destoryAllRoomWithout(keep);
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(a->isRoomDestroyed());
    EXPECT_TRUE(b->isRoomDestroyed());
    EXPECT_FALSE(keep->isRoomDestroyed());
    ASSERT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(nav->viewControllers().front(), root);
    ASSERT_EQ(RMRoomViewController::allRoom().size(), 1u);
    EXPECT_EQ(RMRoomViewController::allRoom().front(), keep);

    RMRoomViewController::destoryAllRoomWithout(nullptr);
    EXPECT_EQ(destroyed, 3);
    EXPECT_TRUE(RMRoomViewController::allRoom().empty());
}

// A room its owner let go leaves the list by itself.
TEST_F(RMRoomRegistryTest, FreedRoomsLeaveTheList) {
    RMRoomViewController::controllerWithRoomID("1", 3);
    EXPECT_TRUE(RMRoomViewController::allRoom().empty());
}

} // namespace
