// Free stars and the landscape panel's feeding against the stand-in: the
// star manager's status, accrual and retries on the virtual clock, and what
// the gift panel owner gives the landscape panel once the catalogue is in.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/Room/Audience/QVAudienceAnchorRankShowItem.h"
#include "app/Room/Controllers/QVGiftViewManager.h"
#include "app/Room/Controllers/QVStarManager.h"
#include "app/Room/Controllers/RMGiftView.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/QVUserPackObject.h"
#include "app/Room/Views/QVLandscapeGiftBottomView.h"
#include "app/Room/Views/QVLandscapeGiftContainerView.h"
#include "app/Room/Views/QVLandscapeGiftRefreshView.h"
#include "app/Room/Views/QVLandscapeGiftView.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "tests/gifts/GiftTesting.h"
#include "tests/room/RoomActionsTesting.h"

namespace {

using namespace std::chrono_literals;
using room_actions_testing::enterRoom;
using room_actions_testing::leaveRoom;
using testing_support::runUntil;

struct StandInStarReports : QVStarDelegate {
    std::vector<bool> enabled;
    std::vector<std::tuple<double, double, double>> progress;
    std::vector<std::int64_t> counts;
    void setStarSendBtnEnabled(bool on) override { enabled.push_back(on); }
    void onFreePresendProgress(double p, double d, double g) override { progress.emplace_back(p, d, g); }
    void onUpdateStarPresentCount(std::int64_t count) override { counts.push_back(count); }
};

class GiftStarsStandIn : public room_actions_testing::StandInRoomTest {
protected:
    void SetUp() override {
        StandInRoomTest::SetUp();
        if (HasFatalFailure()) return;
        post("__test/fault/clear", "{}");
        manager->setStarDelegate(reports);
    }
    void TearDown() override {
        manager->clearMemory();
        post("__test/fault/clear", "{}");
        StandInRoomTest::TearDown();
    }
    base::ObjectPtr post(const std::string& path, const std::string& json) {
        return gift_standin::postJson(standIn_->baseUrl(), path, json);
    }
    std::size_t starRequests() { return gift_standin::requestsUnder(standIn_->baseUrl(), "v1/star/get"); }
    // The clock on in steps, letting the replies of what it set off come in.
    void advance(base::ScopedVirtualClock& clock, std::chrono::milliseconds time) {
        clock.advance(time);
        runUntil([] { return false; }, 50ms);
    }

    std::shared_ptr<StandInStarReports> reports = std::make_shared<StandInStarReports>();
    std::shared_ptr<QVStarManager> manager = QVStarManager::create();
};

TEST_F(GiftStarsStandIn, TheSeededStatusCountsTwoThenAThirdStarThirtySecondsLater) {
    session_->signInAs("10101");
    post("__test/room/stars", R"({"uid": 10101, "stars": 2, "todayGain": 4, "todayMax": 10, "totalMax": 50,
                                  "gap": 180, "leftSeconds": 30})");
    base::ScopedVirtualClock clock;
    manager->reloadStar();
    ASSERT_TRUE(runUntil([&] { return !reports->counts.empty(); }));
    EXPECT_EQ(reports->enabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(reports->counts, std::vector<std::int64_t>{2});
    ASSERT_EQ(reports->progress.size(), 1u);
    EXPECT_NEAR(std::get<0>(reports->progress[0]), 0.833, 0.001);
    EXPECT_EQ(std::get<1>(reports->progress[0]), 30);
    EXPECT_EQ(std::get<2>(reports->progress[0]), 180);
    advance(clock, 29s);
    EXPECT_EQ(manager->getStarPresentCount(), 2);
    advance(clock, 1s);
    EXPECT_EQ(manager->getStarPresentCount(), 3);
    EXPECT_EQ(reports->progress.back(), std::make_tuple(0.0, 180.0, 180.0));
    // The stand-in's own clock, moved as far, agrees.
    post("__test/room/stars", R"({"advanceMs": 30000})");
    auto second = QVStarManager::create();
    auto seen = std::make_shared<StandInStarReports>();
    second->setStarDelegate(seen);
    second->reloadStar();
    ASSERT_TRUE(runUntil([&] { return !seen->counts.empty(); }));
    EXPECT_EQ(seen->counts, std::vector<std::int64_t>{3});
    second->clearMemory();
}

TEST_F(GiftStarsStandIn, FiveNotReadyRepliesGetFourRetriesThreeSecondsApart) {
    session_->signInAs("10101");
    post("__test/room/stars", R"({"notReady": 5})");
    base::ScopedVirtualClock clock;
    const auto before = starRequests();
    manager->reloadStar();
    ASSERT_TRUE(runUntil([&] { return manager->retryPending(); }));
    for (std::size_t retry = 1; retry <= 4; ++retry) {
        advance(clock, 2900ms);
        EXPECT_EQ(starRequests(), before + retry) << retry;
        advance(clock, 100ms);
        ASSERT_TRUE(runUntil([&] { return starRequests() == before + retry + 1; })) << retry;
        ASSERT_TRUE(runUntil([&] { return manager->getStarPresentRetryTimes() == static_cast<std::int64_t>(retry + 1); }));
    }
    EXPECT_FALSE(manager->retryPending());
    advance(clock, 10s);
    EXPECT_EQ(starRequests(), before + 5);
    EXPECT_EQ(reports->enabled, std::vector<bool>{false});
    EXPECT_TRUE(reports->counts.empty());
}

TEST_F(GiftStarsStandIn, TheOwnerFeedsTheLandscapePanelOnceTheCatalogueIsIn) {
    session_->signInAs("10101");
    auto window = ui::Window::create({0, 0, 375, 667});
    window->makeKeyAndVisible();
    auto host = ui::View::create(window->bounds());
    window->setRootView(host);
    auto adapter = RMGiftView::create();
    adapter->setHostView(host);
    adapter->setIsPeople(true);
    auto room = enterRoom("20003", 8);
    ASSERT_TRUE(room);
    auto manager = adapter->giftViewManager();
    ASSERT_TRUE(runUntil([&] { return manager->loadState() == QVGiftViewManager::Loaded; }));
    auto landscape = manager->horizontalView();
    EXPECT_EQ(landscape->catalogId(), "2000301");
    EXPECT_EQ(landscape->anchorId(), "10003");
    EXPECT_FALSE(landscape->isLoading());
    EXPECT_TRUE(landscape->refreshView()->hidden());
    ASSERT_EQ(landscape->packs().size(), 2u);
    EXPECT_EQ(landscape->packs()[0]->name->utf8(), "棒棒糖");
    // The first gift, at one; the gift pages and the packet page.
    auto gift = std::dynamic_pointer_cast<GiftObject>(landscape->currentObject());
    ASSERT_TRUE(gift);
    EXPECT_EQ(landscape->bottomView()->countButton()->currentTitle(), "X1 (一心一意)");
    EXPECT_EQ(landscape->giftContainerView()->pages().size(), 3u);
    adapter = nullptr;
    leaveRoom();
    window->setHidden(true);
}

TEST_F(GiftStarsStandIn, AMultiAnchorHouseGivesTheLandscapePanelItsOwnCopiesOfTheAnchors) {
    session_->signInAs("10231");
    auto window = ui::Window::create({0, 0, 375, 667});
    window->makeKeyAndVisible();
    auto owner = std::make_shared<RMGiftView>();
    owner->setHostView(ui::View::create(window->bounds()));
    auto manager = QVGiftViewManager::create();
    manager->setDelegate(owner);
    auto room = enterRoom("30001", 3);
    ASSERT_TRUE(room);
    manager->initialDatas(true, room, {375, 211});
    ASSERT_TRUE(runUntil([&] { return manager->loadState() == QVGiftViewManager::Loaded; }));
    auto landscape = manager->horizontalView();
    EXPECT_TRUE(landscape->canMultiSendGift());
    ASSERT_EQ(landscape->anchors().size(), 3u);
    EXPECT_NE(landscape->anchors()[1], manager->anchors()[1]);
    EXPECT_EQ(landscape->anchors()[1]->anchorId->utf8(), "10202");
    EXPECT_TRUE(landscape->packs().empty());
    EXPECT_EQ(landscape->currentGiftType(), 0);
    EXPECT_FALSE(landscape->arrowToastImageView()->hidden());
    leaveRoom();
    window->setHidden(true);
}

} // namespace
