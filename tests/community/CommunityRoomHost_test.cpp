// The older room screen as host of the community tab, against the stand-in
// and its chat server on the virtual clock: 观众甲 in the show room 20004.
// The tab's page, its actions, the guide, the grabbed packets, the red-packet
// state, the tab tap and the close.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FansGroup/Community/QVCommunityDataSource.h"
#include "app/FansGroup/Community/QVCommunityMedalView.h"
#include "app/FansGroup/Community/QVCommunityPopoverContents.h"
#include "app/FansGroup/Community/QVCommunityView.h"
#include "app/FansGroup/Community/QVCommunityWealthObject.h"
#include "app/LiveHouse/QVRoomViewController.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/Tools/Views/QVPopContainerView.h"
#include "app/Tools/Views/QVPopoverView.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/UserDefaults.h"
#include "platform/typeset/AttributedString.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/room/RoomActionsTesting.h"
#include "tests/support/MainLoopWait.h"

namespace {

using namespace std::chrono_literals;
using testing_support::runUntil;

class CommunityRoomHost : public room_actions_testing::StandInRoomTest {
protected:
    void SetUp() override {
        StandInRoomTest::SetUp();
        if (HasFatalFailure()) return;
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
        nav_ = ui::NavigationController::create(std::make_shared<ui::ViewController>());
        window_->setRootViewController(nav_);
    }
    void TearDown() override {
        if (!session_) return StandInRoomTest::TearDown();  // the stand-in never came up
        // The older screen is outside the room registry: it closes itself.
        for (const auto& room : rooms_) room->closeController();
        if (auto navigator = QVApp::sharedApp().navigator()) {
            for (const auto& alert : navigator->alertViewArray())
                if (alert->isVisible()) alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
            navigator->alertViewArray().clear();
        }
        ui::AlertCenter::shared().reset();
        QVPopoverView::dismissAll();
        room_actions_testing::runFrames(clock_, 500ms);
        RMRoomViewController::destoryAllRoomWithout(nullptr);
        window_->setRootViewController(nullptr);
        window_->setHidden(true);
        StandInRoomTest::TearDown();
    }
    void emitBody(const std::string& event, const std::string& body) {
        links_testing::linksPostJson(standIn_->baseUrl(), "__test/chat/emit",
                                     R"({"roomId":"20004","event":")" + event + R"(","data":{"roomid":20004,"body":)" +
                                         body + "}}");
    }
    bool until(const std::function<bool()>& done, std::chrono::seconds limit = 30s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            clock_.advance(16ms);
            runUntil(done, 16ms);
        }
        return done();
    }
    // Opens 20004 in the older screen as 观众甲 and waits until the panel's first load is answered.
    std::shared_ptr<QVRoomViewController> enter() {
        session_->signInAs("10231");
        auto room = QVRoomViewController::initWithRoomID("20004", false);
        nav_->pushViewController(room, false);
        window_->layoutTree();
        rooms_.push_back(room);
        EXPECT_TRUE(until([&] {
            auto community = room->communityView();
            return room->isEnteredRoom() && community && community->requestState("sendEventInitNoticeRequest") == 0 &&
                   community->requestState("sendEventPondaWealthRequest") == 0;
        }));
        return room;
    }

    base::ScopedVirtualClock clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> nav_;
    std::vector<std::shared_ptr<QVRoomViewController>> rooms_;
};

// The type-8 page is the community panel with every host action, the room's
// role, and its first load sent once the chat connection entered the room.
TEST_F(CommunityRoomHost, TheShowRoomFillsItsCommunityTab) {
    auto room = enter();
    auto community = room->communityView();
    ASSERT_TRUE(community);
    EXPECT_EQ(room->tabContainerView()->communityView(), community);
    ASSERT_TRUE(room->room() && room->room()->userObject);
    EXPECT_EQ(community->userRole(), room->room()->userObject->roles);
    EXPECT_TRUE(community->sendPaperAction && community->levelRankAction && community->updateRedBadgeAction &&
                community->wealthAction && community->showLevelToast && community->goRechargeAction &&
                community->loginAction && community->playTaskSuccessAnimation);
    // A viewer's first load asks for the personal tasks, never the team ones.
    EXPECT_TRUE(community->requestState("sendEventPersonalTaskRequest").has_value());
    EXPECT_FALSE(community->requestState("sendEventTeamTaskRequest").has_value());
    EXPECT_TRUE(until([&] { return community->dataSource()->getCommunityWealthObject() != nullptr; }));

    // The badge marks the tab only while another tab is current; 0 clears it anyway.
    auto& tabs = *room->tabContainerView();
    tabs.setCurrentTab(QVRoomTabContainerView::Chat);
    community->updateRedBadgeAction(2);
    EXPECT_TRUE(tabs.hasNotifyOnTab(QVRoomTabContainerView::Community));
    community->updateRedBadgeAction(0);
    EXPECT_FALSE(tabs.hasNotifyOnTab(QVRoomTabContainerView::Community));
    community->updateRedBadgeAction(3);
    room->tabContainerDidTapTab(QVRoomTabContainerView::Community);
    EXPECT_FALSE(tabs.hasNotifyOnTab(QVRoomTabContainerView::Community));

    // The level row's action shows the anchor's medal rank lists in the pop-up container.
    community->levelRankAction();
    ASSERT_TRUE(room->mealRankView());
    EXPECT_EQ(room->mealRankView()->anchorId(), "10004");
    EXPECT_EQ(room->popContainerView()->contentView(), room->mealRankView());
    room->popContainerView()->close(false);
}

// A grabbed packet counts on the pond row only when it is the viewer's; the
// red-packet state fades the send button; closing stops both timers.
TEST_F(CommunityRoomHost, PacketsRedPacketStateAndClose) {
    auto room = enter();
    auto community = room->communityView();
    ASSERT_TRUE(community);
    ASSERT_TRUE(until([&] { return community->dataSource()->getCommunityWealthObject() != nullptr; }));
    auto wealth = community->dataSource()->getCommunityWealthObject();
    const auto count = wealth->paperCount;
    const auto coins = wealth->paperCoin;
    emitBody("user_grabed_redpack", R"({"u":10232,"c":50,"r":"7"})");
    emitBody("user_grabed_redpack", R"({"u":10231,"c":40,"r":"7"})");
    EXPECT_TRUE(until([&] { return wealth->paperCount != count; }));
    room_actions_testing::runFrames(clock_, 300ms);
    EXPECT_EQ(wealth->paperCount, count + 1);
    EXPECT_EQ(wealth->paperCoin, coins + 40);

    room->hongBaoStatusChanges(false);
    EXPECT_TRUE(until([&] { return wealth->isSendingPaper; }));
    room->hongBaoStatusChanges(true);
    EXPECT_TRUE(until([&] { return !wealth->isSendingPaper; }));

    // Both timers run: the daily reset and a team task's countdown.
    community->sendEventTeamTaskRequest();
    ASSERT_TRUE(until([&] { return community->dataSource()->getCommunityTaskObject("901") != nullptr; }));
    emitBody("community_collective_task_state_update", R"({"id":901,"s":1,"t":600,"g":300})");
    EXPECT_TRUE(until([&] { return community->resetTimerRunning() && community->teamTaskTimerRunning(); }));
    room->closeRoom();
    EXPECT_FALSE(community->resetTimerRunning());
    EXPECT_FALSE(community->teamTaskTimerRunning());
}

// Once per installation a show room points at the community tab with
// "新增多人任务" and takes it down after 5 s; the next room shows none.
// The chat handshake hangs meanwhile: the task list's push closes every
// pop-over, and on a slow machine it could come before the first look.
TEST_F(CommunityRoomHost, TheGuideShowsOnceAndGoesAfterFiveSeconds) {
    links_testing::linksPostJson(standIn_->baseUrl(), "__test/chat/handshake", R"({"hang":true})");
    base::UserDefaults::standard().removeObjectForKey("ShowCommunityGuideFlag");
    session_->signInAs("10231");
    auto room = QVRoomViewController::initWithRoomID("20004", false);
    nav_->pushViewController(room, false);
    window_->layoutTree();
    ASSERT_TRUE(until([&] { return room->communityGuide() != nullptr; }));
    auto guide = room->communityGuide();
    EXPECT_TRUE(UserGlobalSetting::hadShowCommunityGuide());
    auto toast = std::dynamic_pointer_cast<QVCommunityToastContentView>(guide->contentView());
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->attributedTitle()->string(), "新增多人任务");
    EXPECT_TRUE(guide->popoverVisiable());
    room_actions_testing::runFrames(clock_, 5500ms);
    EXPECT_FALSE(guide->popoverVisiable());
    room->closeController();
    room_actions_testing::runFrames(clock_, 500ms);
    links_testing::linksPostJson(standIn_->baseUrl(), "__test/chat/handshake", R"({"hang":false})");

    auto again = enter();
    EXPECT_FALSE(again->communityGuide());
}

} // namespace
