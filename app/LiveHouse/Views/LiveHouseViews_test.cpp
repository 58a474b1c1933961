// The live house's own views apart from any room: the tab bar's geometry,
// the lucky-prize box, the held-presence pop-up and the activity page's links.
#include <gtest/gtest.h>

#include <cmath>

#include "app/LiveHouse/Activity/QVActivityManager.h"
#include "app/LiveHouse/Activity/QVActivityView.h"
#include "app/LiveHouse/Views/LuckPresentMessageBoxView.h"
#include "app/LiveHouse/Views/QVHoldOnlineView.h"
#include "app/LiveHouse/Views/QVPlayerRecommendView.h"
#include "app/LiveHouse/Views/QVRoomTabContainerView.h"
#include "app/LiveHouse/Views/QVRoomTabSegment.h"
#include "app/Web/QVWebOrigins.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

TEST(QVRoomTabSegmentGeometry, TitlesAreCentredInEvenShares) {
    struct Case {
        std::vector<double> widths;
        double bar, padding;
        std::vector<std::pair<double, double>> spans;
    };
    const Case cases[] = {
        {{30, 30, 30}, 320, 60, {{21, 73}, {94, 73}, {166, 73}}},
        // Titles wider than the bar: a gap of 1.
        {{200, 200}, 320, 60, {{1, 201}, {202, 201}}},
        {{}, 320, 60, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(QVRoomTabSegment::cellSpans(c.widths, c.bar, c.padding), c.spans);
}

TEST(QVRoomTabSegmentGeometry, HighlightAndIndicatorFollowTheIndex) {
    const auto at = QVRoomTabSegment::highlights(1.25, 3);
    EXPECT_DOUBLE_EQ(at[0], 0);
    EXPECT_DOUBLE_EQ(at[1], 0.75);
    EXPECT_DOUBLE_EQ(at[2], 0.25);
    EXPECT_EQ(QVRoomTabSegment::highlights(2.005, 3), (std::vector<double>{0, 0, 1}));
    const std::vector<double> centers{50, 130, 200};
    const std::vector<double> widths{30, 40, 20};
    struct Case {
        double index, center, width;
    };
    for (const auto& c : {Case{1.25, 130 + 0.25 * 70, 0.75 * 40 + 0.25 * 20}, Case{-2, 50, 30}, Case{9, 200, 20},
                          Case{1, 130, 40}}) {
        const auto [center, width] = QVRoomTabSegment::indicator(c.index, centers, widths);
        EXPECT_DOUBLE_EQ(center, c.center) << c.index;
        EXPECT_DOUBLE_EQ(width, c.width) << c.index;
    }
}

TEST(QVRoomTabSegment, CellsAreReusedAndKeepTheirDotsAcrossTypeChanges) {
    auto bar = QVRoomTabSegment::create(320);
    bar->setSortedTabTypes({1, 2, 4, 8, 16});
    for (std::uint64_t type : {1, 2, 4, 8}) bar->setTitle(std::string("T") + std::to_string(type), type);
    bar->setShowNotify(true, 8);  // not visible yet
    bar->setTabTypes(7);
    ASSERT_EQ(bar->tabSegments().size(), 3u);
    auto first = bar->tabSegments()[0];
    EXPECT_EQ(bar->tabViewForType(8), nullptr);
    bar->setTabTypes(15);
    ASSERT_EQ(bar->tabSegments().size(), 4u);
    EXPECT_EQ(bar->tabSegments()[0], first);
    EXPECT_TRUE(bar->tabViewForType(8)->notifyPointVisible());
    EXPECT_FALSE(bar->tabViewForType(1)->notifyPointVisible());
    EXPECT_EQ(bar->titleForTab(4), "T4");
}

TEST(QVRoomTabContainerView, PagesFollowTheTypesAndTheCurrentTabOnlyAcceptsVisibleTypes) {
    auto container = QVRoomTabContainerView::initWithLiveHouse(true);
    container->setTabTypes(7);
    const double width = container->bounds().size.width;
    ASSERT_TRUE(container->chatView() && container->fansView() && container->voteView());
    EXPECT_EQ(container->communityView(), nullptr);
    EXPECT_DOUBLE_EQ(container->fansView()->frame().minX(), width);
    EXPECT_DOUBLE_EQ(container->voteView()->frame().minX(), 2 * width);
    EXPECT_DOUBLE_EQ(container->contentView()->contentSize().width, 3 * width);
    container->setCurrentTab(16);
    EXPECT_EQ(container->currentTab(), 1u);
    container->setCurrentTab(4);
    EXPECT_EQ(container->currentTab(), 4u);
    EXPECT_DOUBLE_EQ(container->contentView()->contentOffset().x, 2 * width);
    EXPECT_DOUBLE_EQ(container->segment()->currentTabIndex(), 2);
}

TEST(LuckPresentMessageBoxView, LabelAndButtonFollowTheHeight) {
    auto box = LuckPresentMessageBoxView::create({0, 0, 220, 150});
    EXPECT_TRUE(box->hidden());
    struct Case {
        double height, label, button;
    };
    for (const auto& c : {Case{150, 73, 103}, Case{200, 123, 153}}) {
        box->setFrame({0, 0, 220, c.height});
        EXPECT_DOUBLE_EQ(box->lblMessage()->frame().size.height, c.label);
        EXPECT_DOUBLE_EQ(box->okButton()->frame().minY(), c.button);
    }
}

TEST(LuckPresentMessageBoxView, APrizeArrivingWhileTheBoxClosesLeavesItShown) {
    base::ScopedVirtualClock clock;
    auto box = LuckPresentMessageBoxView::create({0, 0, 220, 150});
    box->showMessageBox("恭喜");
    clock->advance(std::chrono::milliseconds(400));
    base::RunLoop::main().runPending();
    box->tapOkButton();
    clock->advance(std::chrono::milliseconds(100));
    base::RunLoop::main().runPending();
    box->showMessageBox("又中了");
    clock->advance(std::chrono::milliseconds(400));
    base::RunLoop::main().runPending();
    EXPECT_FALSE(box->hidden());
    EXPECT_EQ(box->lblMessage()->text(), "又中了");
}

TEST(QVHoldOnlineView, StatesSetTheButtonAndThePriceLineFollowsTheNextState) {
    auto view = QVHoldOnlineView::create();
    view->setPrice(1000);
    EXPECT_EQ(view->priceLabel()->text(), "5,000星币/天(限时特价)");
    struct Case {
        std::int64_t state;
        const char* image;
        const char* text;
    };
    for (const auto& c : {Case{0, "hold_btn_off", "已开启"}, Case{1, "hold_btn_recharge", "星币不足"},
                          Case{2, "hold_btn_on", "点击购买"}, Case{5, "hold_btn_on", "点击购买"}}) {
        view->setState(c.state);
        EXPECT_EQ(view->buttonImageKey(), c.image) << c.state;
        EXPECT_EQ(view->stateLabel()->text(), c.text) << c.state;
        EXPECT_EQ(view->priceLabel()->text(), "1000星币/天(限时特价)");
    }
}

TEST(QVPlayerRecommendView, RoomIdsComeFromTheLinksDigits) {
    struct Case {
        const char* link;
        const char* id;
    };
    for (const auto& c : {Case{"qvroom://20001", "20001"}, Case{"qv://room/30001?rt=3", "30001"}, Case{"qvroom://", ""},
                          Case{"", ""}})
        EXPECT_EQ(QVPlayerRecommendView::roomIdOfLink(c.link), c.id) << c.link;
}

class LiveHouseActivityLinks : public ::testing::Test {
protected:
    void SetUp() override { QVWebOrigins::setRedirectBaseOverride("http://127.0.0.1:7070/"); }
    void TearDown() override { QVWebOrigins::setRedirectBaseOverride(""); }
};

TEST_F(LiveHouseActivityLinks, TheTokenGoesOnlyThroughTheRedirectForPlatformPages) {
    struct Case {
        const char* page;
        std::optional<std::string> token;
        std::optional<std::string> address;
    };
    const Case cases[] = {
        {"http://127.0.0.1:7070/lh/event/page?rid=30001", std::string("a b&c"),
         "http://127.0.0.1:7070/v1/cross/redirect?id=a%20b%26c&returnUrl=http%3A%2F%2F127.0.0.1%3A7070%2Flh%2Fevent%2Fpage%3Frid%3D30001"},
        // Signed out: no "id" at all.
        {"http://127.0.0.1:7070/lh/event/page", std::nullopt,
         "http://127.0.0.1:7070/v1/cross/redirect?returnUrl=http%3A%2F%2F127.0.0.1%3A7070%2Flh%2Fevent%2Fpage"},
        // Somewhere else: loaded as it is, never with the token.
        {"http://elsewhere.example/p", std::string("secret"), std::string("http://elsewhere.example/p")},
        {"javascript:alert(1)", std::string("secret"), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(QVActivityManager::getLHUrl("", c.page, c.token), c.address) << c.page;
}

TEST_F(LiveHouseActivityLinks, OnlyPlatformPagesDriveTheAppWithDecimalRooms) {
    auto view = QVActivityView::initWithFrame({0, 0, 375, 400});
    std::vector<std::string> rooms;
    int logins = 0;
    view->closeBlock = [&](const std::string& room) { rooms.push_back(room); };
    view->loginBlock = [&] { ++logins; };
    const std::string platform = "http://127.0.0.1:7070/lh/event/page";
    const std::string outside = "http://elsewhere.example/p";
    struct Case {
        std::string url, page;
        bool loads;
    };
    const Case cases[] = {
        {"qv://room/123", platform, false},        {"quenvar://room/20001?x=1", platform, false},
        {"qv://room/12a", platform, false},        {"qv://room/123", outside, false},
        {"qv://startLogin", platform, false},      {"qv://startLogin", outside, false},
        {"http://127.0.0.1:7070/h5/x", platform, true},
    };
    for (const auto& c : cases) EXPECT_EQ(view->shouldStartLoad(c.url, c.page), c.loads) << c.url;
    EXPECT_EQ(rooms, (std::vector<std::string>{"123", "20001"}));
    EXPECT_EQ(logins, 1);
}

} // namespace
