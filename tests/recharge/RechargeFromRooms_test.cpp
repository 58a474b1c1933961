// The live-house room's "充值" against the stand-in, offscreen on the
// virtual clock: both gift panels' buttons push the recharge screen over the
// room (观众甲 in live house 30001), which then asks for its list.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "app/Recharge/InAppPurchasesViewController.h"
#include "app/Recharge/QVPurchasesView.h"
#include "app/Room/Controllers/QVGiftViewManager.h"
#include "app/Room/Controllers/RMLivehouseViewController.h"
#include "app/Room/Screens/RMRoomViewController.h"
#include "app/Room/Views/PresentVerticalView.h"
#include "app/Room/Views/QVLandscapeGiftBottomView.h"
#include "app/Room/Views/QVLandscapeGiftView.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/room/RoomActionsTesting.h"
#include "tests/support/MainLoopWait.h"

namespace {

using namespace std::chrono_literals;

class RechargeFromLiveHouse : public room_actions_testing::StandInRoomTest {
protected:
    void SetUp() override {
        StandInRoomTest::SetUp();
        if (HasFatalFailure()) return;
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
        nav_ = ui::NavigationController::create(std::make_shared<ui::ViewController>());
        window_->setRootViewController(nav_);
        links_testing::linksPostJson(standIn_->baseUrl(), "__test/live/30001/presenter", R"({"anchorId":10201})");
    }
    void TearDown() override {
        if (!session_) return StandInRoomTest::TearDown();  // the stand-in never came up
        ui::AlertCenter::shared().reset();
        room_actions_testing::runFrames(clock_, 500ms);
        RMRoomViewController::destoryAllRoomWithout(nullptr);
        window_->setRootViewController(nullptr);
        window_->setHidden(true);
        StandInRoomTest::TearDown();
    }
    // The virtual clock follows real time in frames while waiting.
    bool until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            clock_.advance(16ms);
            testing_support::runUntil(done, 16ms);
        }
        return done();
    }

    base::ScopedVirtualClock clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> nav_;
};

TEST_F(RechargeFromLiveHouse, BothGiftPanelsRechargeButtonsPushTheRechargeScreen) {
    session_->signInAs("10231");
    auto room = std::dynamic_pointer_cast<RMLivehouseViewController>(RMRoomViewController::controllerWithRoomID("30001", 3));
    ASSERT_TRUE(room);
    nav_->pushViewController(room, false);
    window_->layoutTree();
    ASSERT_TRUE(until([&] { return room->isEnteredRoom(); }));
    struct Case {
        const char* panel;
        std::function<std::shared_ptr<ui::Button>()> button;
    };
    const Case cases[] = {
        {"portrait", [&] { return room->giftViewManager()->verticalView()->rechargeButton(); }},
        {"landscape", [&] { return room->giftViewManager()->horizontalView()->bottomView()->rechargeButton(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        auto button = c.button();
        ASSERT_TRUE(button);
        EXPECT_EQ(button->currentTitle(), "充值");
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        std::shared_ptr<InAppPurchasesViewController> screen;
        ASSERT_TRUE(until([&] {
            screen = std::dynamic_pointer_cast<InAppPurchasesViewController>(nav_->topViewController());
            return screen != nullptr;
        }));
        EXPECT_EQ(screen->title(), "充值");
        EXPECT_EQ(screen->navigationController(), nav_) << "pushed over the room";
        ASSERT_TRUE(screen->hud());
        EXPECT_EQ(screen->hud()->labelText(), "正在更新商品列表...") << "its list is asked for";
        nav_->popViewController(false);
        room_actions_testing::runFrames(clock_, 300ms);
        EXPECT_EQ(nav_->topViewController(), room);
    }
}

} // namespace
