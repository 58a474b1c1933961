// The single-anchor room's overlay against the stand-in: likes gathered and
// sent on the virtual clock's 2 s ticks, following the anchor, the room
// share's report, and the swipe to another living room.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LoginGuide/QVShareView.h"
#include "app/LoginGuide/UMShareManager.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Screens/Overlay/RMBottomToolbar.h"
#include "app/Room/Screens/Overlay/RMItemsLiveFunctionDelegate.h"
#include "app/Room/Screens/Overlay/RMItemsRedPackHost.h"
#include "app/Room/Screens/Overlay/RMItemsViewController.h"
#include "app/Room/Screens/Overlay/RMRoomInfoBar.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Window.h"
#include "tests/room/RoomActionsTesting.h"
#include "tests/support/MainLoopWait.h"

namespace {

using namespace std::chrono_literals;
using room_actions_testing::enterRoom;
using room_actions_testing::leaveRoom;
using testing_support::runFor;
using testing_support::runUntil;

constexpr const char* kOverlayViewer = "10231";
constexpr const char* kOverlayPhoneRoom = "20004";
constexpr const char* kOverlayShowRoom = "20001";

class OverlayExchangeDelegate : public RMItemsLiveFunctionDelegate {
public:
    void rmItemsExchangeRoom(RMItemsViewController&, const std::string& roomId) override { rooms.push_back(roomId); }
    std::vector<std::string> rooms;
};

class OverlayEnvelopeHost : public RMItemsRedPackHost {
public:
    bool isDisplayingRedEnvelope() const override { return true; }
};

class RoomOverlay : public room_actions_testing::StandInRoomTest {
protected:
    void SetUp() override {
        StandInRoomTest::SetUp();
        if (HasFatalFailure()) return;
        session_->signInAs(kOverlayViewer);
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
        UMShareManager::shareManager()->resetForTesting();
    }
    void TearDown() override {
        if (items_) items_->setRoom(nullptr);
        items_ = nullptr;
        leaveRoom();
        if (window_) window_->setHidden(true);  // none when the stand-in never came up
        UMShareManager::shareManager()->resetForTesting();
        StandInRoomTest::TearDown();
    }
    void openOverlay(const std::string& roomId, std::uint64_t type, bool isRecord = false) {
        room_ = enterRoom(roomId, static_cast<std::int64_t>(type));
        ASSERT_TRUE(room_);
        items_ = RMItemsViewController::initWithRoomType(type, isRecord, roomId);
        window_->setRootViewController(items_);
        items_->setRoom(room_);
    }
    // The data of each `name` event the chat server took from the viewer, in order.
    std::vector<std::shared_ptr<base::Dictionary>> sent(const std::string& name) const {
        std::vector<std::shared_ptr<base::Dictionary>> data;
        auto log = qv_objectForKey<base::Array>(ModelValueDictionary(session_->hook("__test/chat/state")), "log");
        if (!log) return data;
        for (const auto& entry : log->objects()) {
            ModelValueDictionary line(entry);
            auto event = stringForKey(line, "event");
            auto from = stringForKey(line, "from");
            if (!event || event->utf8() != name) continue;
            if (from && from->utf8() != kOverlayViewer) continue;
            data.push_back(qv_objectForKey<base::Dictionary>(line, "data"));
        }
        return data;
    }
    // The counts of the "UserPraise" events, in order.
    std::vector<std::int64_t> praises() const {
        std::vector<std::int64_t> counts;
        for (const auto& data : sent("UserPraise")) counts.push_back(longLongForKey(ModelValueDictionary(data), "c", -1));
        return counts;
    }
    static void tap(const std::shared_ptr<ui::Button>& button) {
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<RoomObject> room_;
    std::shared_ptr<RMItemsViewController> items_;
};

TEST_F(RoomOverlay, LikesGoOutAsOnePraiseEachTickAndWhatIsLeftOnLeaving) {
    base::ScopedVirtualClock clock;
    openOverlay(kOverlayPhoneRoom, 8);
    ASSERT_FALSE(HasFatalFailure());
    const std::size_t before = praises().size();
    for (int i = 0; i < 5; ++i) tap(items_->bottomToolbar()->likeButton());
    clock.advance(1900ms);
    runFor(300ms);
    EXPECT_EQ(praises().size(), before);  // not before the tick
    clock.advance(100ms);
    ASSERT_TRUE(runUntil([&] { return praises().size() == before + 1; }));
    EXPECT_EQ(praises().back(), 5);

    // A tick with nothing gathered sends nothing.
    clock.advance(2000ms);
    runFor(500ms);
    EXPECT_EQ(praises().size(), before + 1);

    // Leaving sends what gathered since the last tick, once.
    tap(items_->bottomToolbar()->likeButton());
    tap(items_->bottomToolbar()->likeButton());
    items_->setRoom(nullptr);
    ASSERT_TRUE(runUntil([&] { return praises().size() == before + 2; }));
    EXPECT_EQ(praises().back(), 2);
    clock.advance(4000ms);
    runFor(500ms);
    EXPECT_EQ(praises().size(), before + 2);
}

TEST_F(RoomOverlay, FollowPostsForTheAnchorAndHidesTheButton) {
    openOverlay(kOverlayPhoneRoom, 8);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(room_->isAttention());
    const auto& follow = items_->infoBar()->followButton();
    ASSERT_FALSE(follow->hidden());
    tap(follow);
    ASSERT_TRUE(runUntil([&] { return follow->hidden(); }));
    // The stand-in now counts the viewer among the anchor's followers.
    std::shared_ptr<RoomObject> again;
    LiveHouseRequestManager::getMobileProfile(
        kOverlayPhoneRoom, [&](const std::shared_ptr<RoomObject>& room) { again = room; }, nullptr);
    ASSERT_TRUE(runUntil([&] { return again != nullptr; }));
    EXPECT_TRUE(again->isAttention());
}

TEST_F(RoomOverlay, AViewersShareUsesTheUserTopicAndIsReportedToTheRoom) {
    UserGlobalSetting::setAppGlobalSwitchMsgLiveRedpack(
        false, false, base::String::make("我在岚屿直播，快来看"), base::String::make("我在岚屿直播「%@」"),
        base::String::make("一起来岚屿看直播"), base::String::make("一起来岚屿看「%@」"), nullptr, nullptr, nullptr);
    struct Case {
        const char* roomId;
        std::uint64_t type;
        const char* event;
    } cases[] = {{kOverlayPhoneRoom, 8, "PeopleLiveShare"}, {kOverlayShowRoom, 0, "ZamLiveShare"}};
    for (const auto& c : cases) {
        openOverlay(c.roomId, c.type);
        ASSERT_FALSE(HasFatalFailure());
        auto panel = items_->presentRoomShare();
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->isRoom());
        EXPECT_EQ(panel->roomId(), c.roomId);
        EXPECT_EQ(panel->rmType(), c.type);
        const std::string theme = room_->roomTheme() ? room_->roomTheme()->utf8() : std::string();
        EXPECT_EQ(panel->shareText(), theme.empty() ? "一起来岚屿看直播" : "一起来岚屿看「" + theme + "」") << c.roomId;
        // The item hands the room to the share manager; once the platform says
        // it was shared, the report goes to the room.
        panel->btnClick(panel->itemButtons().at(1));
        auto manager = UMShareManager::shareManager();
        EXPECT_EQ(manager->roomId(), c.roomId);
        EXPECT_EQ(manager->roomType(), c.type);
        EXPECT_FALSE(manager->startShare());
        const std::size_t reports = sent(c.event).size();
        manager->sendShareSuccessRequest();
        EXPECT_EQ(manager->requestStr(), c.event);
        ASSERT_TRUE(runUntil([&] { return sent(c.event).size() == reports + 1; })) << c.event;
        auto rid = stringForKey(ModelValueDictionary(sent(c.event).back()), "r");
        EXPECT_EQ(rid ? rid->utf8() : std::string(), c.roomId);
        items_->setRoom(nullptr);
        leaveRoom();
    }
}

TEST_F(RoomOverlay, TheAnchorsOwnShareIsNeverReported) {
    openOverlay(kOverlayPhoneRoom, 8, true);
    ASSERT_FALSE(HasFatalFailure());
    auto panel = items_->presentRoomShare();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isRoom());
    panel->btnClick(panel->itemButtons().at(1));
    EXPECT_TRUE(UMShareManager::shareManager()->startShare());
}

TEST_F(RoomOverlay, AVerticalSwipeOpensAnotherLivingRoomUnlessAnEnvelopeShows) {
    openOverlay(kOverlayShowRoom, 0);
    ASSERT_FALSE(HasFatalFailure());
    auto delegate = std::make_shared<OverlayExchangeDelegate>();
    items_->setDelegate(delegate);
    items_->setRedPackHost(std::make_shared<OverlayEnvelopeHost>());
    items_->didSwipeVertically();
    runFor(500ms);
    EXPECT_TRUE(delegate->rooms.empty());

    items_->setRedPackHost(std::make_shared<RMItemsRedPackHost>());
    items_->didSwipeVertically();
    ASSERT_TRUE(runUntil([&] { return !delegate->rooms.empty(); }));
    ASSERT_EQ(delegate->rooms.size(), 1u);
    EXPECT_NE(delegate->rooms.front(), kOverlayShowRoom);
    EXPECT_NE(delegate->rooms.front(), "0");
}

} // namespace
