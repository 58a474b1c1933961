// The live-house room against the stand-in and its chat server, offscreen on
// the virtual clock: 观众甲 in live house 30001. Messages through the chat
// server's emit hook, the viewer's sends, follow, the held presence, the
// stream's resolution and the room's life cycle.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/HomeSource/QVFollowLivingView.h"
#include "app/LiveHouse/QVRoomViewController.h"
#include "app/LiveHouse/Views/QVPlayerView.h"
#include "app/LoginGuide/QVShareView.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Gift/QVBigGiftNotifyInfo.h"
#include "app/Room/Views/QVDanmakuController.h"
#include "app/Room/Views/QVNotificationContentView.h"
#include "app/Room/Views/QVNotifyDanmukuInfo.h"
#include "app/Settings/QVFeedbackViewController.h"
#include "app/LoginGuide/QVLoginManagerV3.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/Room/Controllers/QVGiftViewManager.h"
#include "app/Room/Guardian/QVPatronusProduct.h"
#include "app/Room/Guardian/QVPatronusView.h"
#include "app/Tools/Views/QVPopContainerView.h"
#include "app/UserCards/QVLHArtistsCards.h"
#include "app/UserCards/QVUserCards.h"
#include "app/UserCards/QVUserReviewPopoverView.h"
#include "app/Room/UserCards/QVImpressionObject.h"
#include "app/Room/Player/QVFlvPlayer.h"
#include "app/Room/Player/QVVideoPlayer.h"
#include "app/Room/Views/QVLHChatPublisherView.h"
#include "app/Room/Views/QVMessageTextView.h"
#include "platform/base/DeviceSettings.h"
#include "app/LiveHouse/Views/LuckPresentMessageBoxView.h"
#include "app/LiveHouse/Views/QVHoldOnlineView.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Controllers/QVStarManager.h"
#include "app/Room/Controllers/RMLivehouseViewController.h"
#include "app/Room/Audience/QVAudienceAnchorRankShowCell.h"
#include "app/Room/Audience/QVAudienceAnchorRankShowItem.h"
#include "app/Room/Audience/QVAudienceAnchorRankShowModel.h"
#include "app/Room/Audience/QVAudienceFansRankShowCell.h"
#include "app/Room/Audience/QVAudienceGroup.h"
#include "app/Room/Audience/QVContributeRankModels.h"
#include "app/Room/Vote/VoteMainView.h"
#include "app/Room/Audience/VoteInfoObject.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/MutableArray.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/AppEvent.h"
#include "platform/base/Application.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/VirtualClock.h"
#include "platform/base/String.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/room/RoomActionsTesting.h"
#include "tests/support/MainLoopWait.h"

namespace {

using namespace std::chrono_literals;
using room_actions_testing::control;
using testing_support::runUntil;

// A player that counts what the room asks of it.
class RecordingPlayerForRoom : public QVVideoPlayer {
public:
    void prepare() override {}
    void play() override { ++plays; }
    void pause() override { ++pauses; }
    void stop() override {}
    bool muted() const override { return false; }
    void setMuted(bool) override {}
    std::shared_ptr<ui::View> view() const override { return nullptr; }
    bool isPlaying() const override { return plays > 0; }
    long loadingTimeMs() const override { return 0; }
    int takeBufferingCount() override { return 0; }
    int plays = 0;
    int pauses = 0;
};

class LiveHouseRoomTest : public room_actions_testing::StandInRoomTest {
protected:
    void SetUp() override {
        StandInRoomTest::SetUp();
        if (HasFatalFailure()) return;
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
        nav_ = ui::NavigationController::create(std::make_shared<ui::ViewController>());
        window_->setRootViewController(nav_);
        session_->hook("__test/log/clear", kQVRequestTypePost);
        session_->hook("__test/fault/clear", kQVRequestTypePost);
        post("__test/live/30001/presenter", R"({"anchorId":10201})");
        post("__test/room/status", R"({"rid":"30001","uid":10231,"ban":0,"kickout":0})");
    }
    void TearDown() override {
        if (!session_) return StandInRoomTest::TearDown();  // the stand-in never came up
        // Alerts outlive their rooms: none is left for the next test.
        if (auto navigator = QVApp::sharedApp().navigator()) {
            for (const auto& alert : navigator->alertViewArray())
                if (alert->isVisible()) alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
            navigator->alertViewArray().clear();
        }
        ui::AlertCenter::shared().reset();
        room_actions_testing::runFrames(clock_, 500ms);
        RMRoomViewController::destoryAllRoomWithout(nullptr);
        window_->setRootViewController(nullptr);
        window_->setHidden(true);
        StandInRoomTest::TearDown();
    }
    void post(const std::string& path, const std::string& json) { links_testing::linksPostJson(standIn_->baseUrl(), path, json); }
    void emit(const std::string& event, const std::string& dataJson) {
        post("__test/chat/emit", R"({"roomId":"30001","event":")" + event + R"(","data":)" + dataJson + "}");
    }
    void emitBody(const std::string& event, const std::string& body) {
        emit(event, R"({"roomid":30001,"body":)" + body + "}");
    }
    // Lets the virtual clock follow real time in frames while waiting.
    bool until(const std::function<bool()>& done, std::chrono::seconds limit = 120s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            clock_.advance(16ms);
            runUntil(done, 16ms);
        }
        return done();
    }
    std::int64_t requests(const std::string& path) const {
        auto log = base::as<base::Dictionary>(session_->hook("__test/log"));
        auto list = log ? log->objectForKeyAs<base::Array>("log") : nullptr;
        std::int64_t count = 0;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto at = entry ? stringForKey(entry, "path") : nullptr;
            count += at && at->utf8() == path ? 1 : 0;
        }
        return count;
    }
    // The events 观众甲 sent that the chat server took, by name.
    std::int64_t sent(const std::string& event) const {
        auto state = base::as<base::Dictionary>(session_->hook("__test/chat/state"));
        auto list = state ? state->objectForKeyAs<base::Array>("log") : nullptr;
        std::int64_t count = 0;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto from = entry ? stringForKey(entry, "from") : nullptr;
            auto name = entry ? stringForKey(entry, "event") : nullptr;
            count += from && from->utf8() == "10231" && name && name->utf8() == event ? 1 : 0;
        }
        return count;
    }
    // Opens 30001 as 观众甲 and waits until the room has entered and its stream is resolved.
    std::shared_ptr<RMLivehouseViewController> enter() {
        session_->signInAs("10231");
        auto room = std::dynamic_pointer_cast<RMLivehouseViewController>(RMRoomViewController::controllerWithRoomID("30001", 3));
        if (!room) return nullptr;
        nav_->pushViewController(room, false);
        window_->layoutTree();
        // Entered, and the stream's resolution done (both resolvers).
        EXPECT_TRUE(until([&] {
            return room->isEnteredRoom() && !room->videoStreamAddress().empty() && !room->isStreamRequestRunning();
        }));
        return room;
    }
    std::string hudText(const RMLivehouseViewController& room) const { return room.hud() ? room.hud()->labelText() : ""; }
    static std::int64_t coins() {
        auto user = QVApp::sharedApp().currentUser();
        return user ? user->coins() : -1;
    }

    base::ScopedVirtualClock clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> nav_;
};

// One opening as recorded, then the messages of the room, each acting as the room does.
TEST_F(LiveHouseRoomTest, OneOpeningThenTheRoomsMessages) {
    auto room = enter();
    ASSERT_TRUE(room);
    EXPECT_EQ(requests("v1/tj_a"), 1);
    EXPECT_EQ(requests("v1/room/get"), 1);
    EXPECT_EQ(requests("v2/stream/get"), 1);
    EXPECT_EQ(requests("lh/resolve"), 2);
    EXPECT_NE(room->videoStreamAddress().find("/live/30001_2.flv"), std::string::npos);
    EXPECT_NE(room->audioStreamAddress().value_or("").find("/live/30001_2a.flv"), std::string::npos);

    // A line while the audience page shows puts a dot on the chat tab.
    room->tabContainerView()->setCurrentTab(QVRoomTabContainerView::Audience);
    emitBody("chatMessage", R"({"i":"10232","n":"观众乙","m":"你好","l":3})");
    EXPECT_TRUE(until([&] { return room->tabContainerView()->hasNotifyOnTab(QVRoomTabContainerView::Chat); }));

    // A gift to the viewer credits "e"; a lucky gift of the viewer credits "r" and shows the prizes.
    const auto start = coins();
    emitBody("sendGift", R"({"g":"2","q":1,"i":"10232","ti":"10231","e":300,"r":500})");
    EXPECT_TRUE(until([&] { return coins() == start + 300; }));
    EXPECT_TRUE(room->luckPresentMessageBoxView()->hidden()) << "a received gift never shows the prize box";
    emitBody("sendGift", R"({"g":"2","q":1,"i":"10231","n":"观众甲","ti":"10202","t":"","r":120,)"
                         R"("rd":[{"r":100,"q":1},{"r":0,"q":3},{"r":10,"q":2}]})");
    EXPECT_TRUE(until([&] { return !room->luckPresentMessageBoxView()->hidden(); }));
    EXPECT_EQ(coins(), start + 420);
    const auto prize = room->luckPresentMessageBoxView()->lblMessage()->text();
    EXPECT_NE(prize.find("爆出\n100星币大奖1个;\n10星币大奖2个!"), std::string::npos) << prize;

    // A level of 0 keeps the level and still sets the beans.
    const auto level = room->room()->anchorObject->anchorlevel;
    emitBody("levelMsg", R"({"cl":0,"hb":5,"nb":9})");
    EXPECT_TRUE(until([&] { return room->room()->anchorObject->needBeans == 9; }));
    EXPECT_EQ(room->room()->anchorObject->anchorlevel, level);
    EXPECT_EQ(room->room()->anchorObject->hadBeans, 5);

    // The presenter stops: the panel; starts: one new resolution.
    emitBody("flashinfo", R"({"m":"stop"})");
    EXPECT_TRUE(until([&] { return room->playerView()->isRecommendVisible(); }));
    EXPECT_TRUE(room->videoStreamAddress().empty());
    const auto refreshes = room->audienceView()->refreshGeneration();
    emitBody("flashinfo", R"({"m":"start"})");
    EXPECT_TRUE(until([&] { return requests("v2/stream/get") == 2 && !room->videoStreamAddress().empty(); }));
    // ... and the audience page loads again for the new programme.
    EXPECT_EQ(room->audienceView()->refreshGeneration(), refreshes + 1);

    // Another viewer's kick-out leaves this one alone; this viewer's ends the visit.
    emit("userRoomKickout", R"({"roomid":30001,"targetuserid":"10232","body":{}})");
    emitBody("userRoomKickoutV2", R"({"i":10232})");
    room_actions_testing::runFrames(clock_, 500ms);
    EXPECT_FALSE(room->isKickedOut());
    emit("userRoomKickout", R"({"roomid":30001,"targetuserid":"10231","body":{}})");
    EXPECT_TRUE(until([&] { return room->isKickedOut(); }));
    EXPECT_TRUE(until([&] { return !room_actions_testing::alertButtonTitles().empty(); }));
    EXPECT_EQ(room_actions_testing::alertButtonTitles(), std::vector<std::string>{"确定"});
    // Kicked out, the room starts nothing again.
    room->closeRoom();
    const auto profiles = requests("v1/room/get");
    room->openRoom();
    room_actions_testing::runFrames(clock_, 500ms);
    EXPECT_EQ(requests("v1/room/get"), profiles);
}

// Stars within 1 to 50; the gift's price leaves the balance only with the server's yes.
TEST_F(LiveHouseRoomTest, StarsAndGiftsSendWhatTheServerTakes) {
    post("__test/room/stars", R"({"uid":10231,"stars":60})");
    auto room = enter();
    ASSERT_TRUE(room);
    room->starManager()->reloadStar();
    ASSERT_TRUE(until([&] { return room->starManager()->getStarPresentCount() == 60; }));
    struct Case {
        std::int64_t count;
        std::int64_t sends;
        const char* text;
    };
    for (const auto& c : {Case{0, 0, ""}, Case{51, 0, ""}, Case{50, 1, "送出50颗小星星,你获得1250点经验"},
                          Case{10, 1, "送出10颗小星星,你获得250点经验"}}) {
        room->dismissHUD();
        const auto before = sent("SendStar");
        room->requestToSendStarWithCount(c.count, nullptr, nullptr);
        if (c.sends) {
            EXPECT_TRUE(until([&] { return hudText(*room) == c.text; })) << c.count;
        } else {
            room_actions_testing::runFrames(clock_, 300ms);
            EXPECT_EQ(hudText(*room), "") << c.count;
        }
        EXPECT_EQ(sent("SendStar"), before + c.sends) << c.count;
    }
    EXPECT_EQ(room->starManager()->getStarPresentCount(), 0);

    const auto before = coins();
    room->tagSendPresentButton("2", "礼物2", 3, "10202", nullptr, nullptr);
    EXPECT_EQ(coins(), before) << "nothing comes off before the answer";
    EXPECT_TRUE(until([&] { return hudText(*room) == "礼物2 X 3已赠送"; }));
    EXPECT_EQ(coins(), before - 60);
    room->tagSendPresentButton("2", "礼物2", 1, "", nullptr, nullptr);
    EXPECT_EQ(hudText(*room), "获取送礼对象失败");
    // The server refuses a gift to somebody who is no anchor of the house; the balance stays.
    bool failed = false;
    room->tagSendPresentButton("2", "礼物2", 1, "10232", nullptr, [&] { failed = true; });
    EXPECT_TRUE(until([&] { return failed; }));
    EXPECT_NE(hudText(*room), "");
    EXPECT_EQ(coins(), before - 60);

    // A cost past 64 bits (the catalogue's top price times a count of 2^33) is refused before anything is sent.
    auto catalogue = [](std::int64_t price) {
        return GiftCacheManager::shareInstance().storeGiftConfigure(base::Json::parse(
            R"({"gifts":{"2":{"id":2,"name":"礼物2","price":)" + std::to_string(price) + "}}}").valueOr(nullptr));
    };
    auto gift = GiftCacheManager::shareInstance().getGiftObjectForkey("2");
    ASSERT_TRUE(gift);
    const auto price = gift->giftPrice;
    constexpr std::int64_t kTopPrice = std::numeric_limits<std::int32_t>::max();
    ASSERT_TRUE(catalogue(kTopPrice));
    ASSERT_EQ(GiftCacheManager::shareInstance().getGiftObjectForkey("2")->giftPrice, kTopPrice);
    const auto gifts = sent("SendGift");
    failed = false;
    room->tagSendPresentButton("2", "礼物2", std::int64_t{1} << 33, "10202", nullptr, [&] { failed = true; });
    EXPECT_TRUE(failed);
    EXPECT_EQ(hudText(*room), "余额不足");
    room_actions_testing::runFrames(clock_, 300ms);
    catalogue(price);
    EXPECT_EQ(sent("SendGift"), gifts);
    EXPECT_EQ(coins(), before - 60);
}

// Follow and unfollow the presenter; the held presence's states at the price.
TEST_F(LiveHouseRoomTest, FollowAndTheHeldPresence) {
    post("__test/room/balance", R"({"uid":10231,"coins":50000})");
    auto room = enter();
    ASSERT_TRUE(room);
    room->playerView()->setIsFollowed(false);
    room->toggleFollow();
    EXPECT_TRUE(until([&] { return room->playerView()->isFollowed(); }));
    EXPECT_EQ(hudText(*room), "已关注");
    room->toggleFollow();
    EXPECT_TRUE(until([&] { return room_actions_testing::alertButtonTitles().size() == 2; }));
    ASSERT_EQ(room_actions_testing::alertButtonTitles(), (std::vector<std::string>{"不再关注", "取消"}));
    room_actions_testing::tapAlertButton(clock_, "不再关注");
    EXPECT_TRUE(until([&] { return !room->playerView()->isFollowed(); }));
    EXPECT_EQ(hudText(*room), "已取消关注");

    const auto price = room->room()->pendPrice();
    ASSERT_GT(price, 0);
    struct Case {
        std::int64_t coins;
        bool pended;
        std::int64_t state;
    };
    for (const auto& c : {Case{price, false, QVHoldOnlineView::CanBuy}, Case{price - 1, false, QVHoldOnlineView::CoinsShort},
                          Case{0, true, QVHoldOnlineView::Active}}) {
        QVApp::sharedApp().currentUser()->setCoins(c.coins);
        room->room()->setPended(c.pended);
        room->QVAudienceViewDelegateTapYingButton();
        EXPECT_EQ(room->holdOnlineView()->state(), c.state) << c.coins;
    }
}

// A failed profile says so and leaves; the background closes, the foreground
// opens from scratch, a resign only pauses.
TEST_F(LiveHouseRoomTest, TheLifeCycleAroundTheApplication) {
    auto& application = base::Application::shared();
    application.setIdleTimerDisabled(false);
    auto room = enter();
    ASSERT_TRUE(room);
    EXPECT_TRUE(application.isIdleTimerDisabled()) << "an open room keeps the screen awake";
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(base::ApplicationWillResignActiveNotification);
    center.post(base::ApplicationDidBecomeActiveNotification);
    room_actions_testing::runFrames(clock_, 300ms);
    EXPECT_EQ(requests("v1/room/get"), 1) << "an interruption only pauses";
    center.post(base::ApplicationDidEnterBackgroundNotification);
    EXPECT_FALSE(room->isRoomOpened());
    EXPECT_FALSE(room->isStreamRequestRunning());
    EXPECT_FALSE(application.isIdleTimerDisabled()) << "a closed room lets the screen sleep";
    center.post(base::ApplicationDidBecomeActiveNotification);
    EXPECT_TRUE(until([&] { return requests("v1/room/get") == 2 && requests("v2/stream/get") == 2; }));
    EXPECT_TRUE(application.isIdleTimerDisabled());

    post("__test/fault", R"({"path":"v1/room/get","mode":"status","count":1})");
    room->closeRoom();
    room->openRoom();
    EXPECT_TRUE(until([&] {
        auto titles = room_actions_testing::alertButtonTitles();
        return titles == std::vector<std::string>{"确定"};
    }));
}

// A bare resolver reply that is no object fails the resolution: the panel and the text.
TEST_F(LiveHouseRoomTest, ABadResolverReplyEndsInTheFailurePath) {
    auto room = enter();
    ASSERT_TRUE(room);
    for (const char* mode : {"garbage", "truncate"}) {
        post("__test/fault", std::string(R"({"path":"lh/resolve","mode":")") + mode + R"(","count":1})");
        room->playerView()->setIsRecommendVisible(false);
        room->dismissHUD();
        room->requestAndPlayStream();
        room->requestAndPlayStream();
        EXPECT_TRUE(until([&] { return hudText(*room) == "视频地址解析错误"; })) << mode;
        EXPECT_TRUE(room->playerView()->isRecommendVisible()) << mode;
    }
    EXPECT_EQ(requests("v2/stream/get"), 3) << "one resolution at a time";
}

// A horn before the socket entered shows nothing; after, it joins the horn lane.
// The big gifts' banners: the multiple above 99, a count from 2, else one gift.
TEST_F(LiveHouseRoomTest, HornsWaitForTheRoomAndBigGiftsSayWhatTheyAre) {
    session_->signInAs("10231");
    auto room = std::dynamic_pointer_cast<RMLivehouseViewController>(RMRoomViewController::controllerWithRoomID("30001", 3));
    nav_->pushViewController(room, false);
    window_->layoutTree();
    auto horns = [&] {
        const auto& lane = room->playerView()->danmaku()->hornContentView();
        return lane->waitArray().size() + lane->viewsCreated();
    };
    auto horn = base::as<base::Dictionary>(base::Json::parse(R"({"n":"观众乙","m":"喇叭"})").value());
    ASSERT_FALSE(room->isEnteredRoom());
    room->messageConrollerDidRecieveNewHornMessage(horn, 5);
    EXPECT_EQ(horns(), 0u);
    ASSERT_TRUE(until([&] { return room->isEnteredRoom(); }));
    room->messageConrollerDidRecieveNewHornMessage(horn, 5);
    EXPECT_EQ(horns(), 1u);

    struct Case {
        const char* body;
        std::uint64_t type;
        std::string text;
    };
    const Case cases[] = {
        {R"({"g":"2","n":"甲","tn":"乙","r":100,"q":1})", 2, "恭喜:甲在乙的频道爆出礼物2100倍奖励"},
        {R"({"g":"2","n":"甲","tn":"乙","r":99,"q":1})", 1, "甲送给乙: 礼物2"},
        {R"({"g":"2","n":"甲","tn":"乙","q":2})", 0, "甲送给乙: 礼物2 x2"},
    };
    const auto& banners = room->playerView()->danmaku()->bigGiftContentView();
    for (const auto& c : cases) {
        const auto before = banners->waitArray().size() + banners->viewsCreated();
        room->messageConrollerDidRecieveSendBigGiftMessage(base::as<base::Dictionary>(base::Json::parse(c.body).value()), 2);
        ASSERT_EQ(banners->waitArray().size() + banners->viewsCreated(), before + 1) << c.body;
        if (!banners->waitArray().empty()) {
            auto info = banners->waitArray().back()->bigGiftNotifyInfo;
            ASSERT_TRUE(info);
            EXPECT_EQ(info->type, c.type) << c.body;
            EXPECT_EQ(info->descText ? info->descText->utf8() : "", c.text) << c.body;
        }
    }
}

// Copying the room's link from the share panel.
TEST_F(LiveHouseRoomTest, TheSharePanelCopiesTheRoomsLink) {
    auto room = enter();
    ASSERT_TRUE(room);
    room->share();
    std::shared_ptr<QVShareView> panel;
    std::function<void(const std::shared_ptr<ui::View>&)> find = [&](const std::shared_ptr<ui::View>& view) {
        if (auto found = std::dynamic_pointer_cast<QVShareView>(view)) panel = found;
        for (const auto& sub : view->subviews()) find(sub);
    };
    find(window_);
    ASSERT_TRUE(panel);
    auto copy = ui::Button::create(ui::ButtonType::Custom);
    copy->setTag(QVShareView::CopyLink);
    panel->btnClick(copy);
    EXPECT_TRUE(room_actions_testing::showsText(room->view(), "复制链接成功"));
    const auto link = ui::Pasteboard::general().string().value_or("");
    EXPECT_EQ(link.substr(link.size() - 6), "/30001") << link;
}

// The task-success star nearest the colour's hue, with stars only for the hues 30 and 300.
TEST(LiveHouseTaskSuccess, TheStarNearestTheHue) {
    auto exists = [](int hue) { return hue == 30 || hue == 300; };
    struct Case {
        int hue;
        std::optional<int> star;
    };
    for (const auto& c : {Case{0, 30}, Case{360, 300}, Case{180, std::nullopt}, Case{29, 30}, Case{310, 300}})
        EXPECT_EQ(RMLivehouseViewController::taskSuccessStarHue(c.hue, exists), c.star) << c.hue;
}

// Asked for the sign-in screen: counts.
class RecordingNavigator : public QVAppNavigator {
public:
    void presentLoginScreen() override { ++logins; }
    int logins = 0;
};

// A signed-out viewer who types, reports, asks for a guardian or a presence
// gets the sign-in screen (after leaving full screen).
TEST_F(LiveHouseRoomTest, ASignedOutViewerSignsInFirst) {
    auto previous = QVApp::sharedApp().navigator();
    auto navigator = std::make_shared<RecordingNavigator>();
    QVApp::sharedApp().setNavigator(navigator);
    auto room = std::dynamic_pointer_cast<RMLivehouseViewController>(RMRoomViewController::controllerWithRoomID("30001", 3));
    nav_->pushViewController(room, false);
    window_->layoutTree();
    room->toggleFullScreen();
    EXPECT_EQ(room->shouldInput(), std::optional<bool>(false));
    EXPECT_FALSE(room->isFullScreen());
    room->report();
    room->buyPatronus();
    room->QVAudienceViewDelegateTapYingButton();
    room->reportUser("10232", "观众乙", "你好");
    EXPECT_EQ(navigator->logins, 5);
    QVApp::sharedApp().setNavigator(previous);
}

// The server refuses a line of a silenced viewer: the text goes back to the input bar.
TEST_F(LiveHouseRoomTest, ARefusedLineReturnsToTheInputBar) {
    auto room = enter();
    ASSERT_TRUE(room);
    post("__test/room/status", R"({"rid":"30001","uid":10231,"ban":1})");
    auto text = room->tabContainerView()->chatView()->publisherView()->textView();
    text->setText("");
    EXPECT_TRUE(room->sendMessage("还在吗", false));
    EXPECT_TRUE(until([&] { return text->text() == "还在吗"; }));
    EXPECT_EQ(hudText(*room), "你已被禁言");
}

// On a mobile network with the automatic sound mode, no sound address means the picture plays.
TEST_F(LiveHouseRoomTest, SoundAloneNeedsItsOwnAddress) {
    auto room = enter();
    ASSERT_TRUE(room);
    std::vector<std::string> played;
    room->playerView()->setPlayerFactory([&](const std::string& url) -> std::shared_ptr<QVVideoPlayer> {
        played.push_back(url);
        return nullptr;
    });
    base::DeviceSettings::shared().setSetting("networkType", "cellular");
    UserGlobalSetting::setAutoPlayAudioUnder3G(true);
    struct Case {
        std::optional<std::string> audio;
        bool audioOnly;
        std::string plays;
    };
    for (const auto& c : {Case{std::nullopt, false, "http://h/v.flv"}, Case{std::string(), false, "http://h/v.flv"},
                          Case{std::string("http://h/a.flv"), true, "http://h/a.flv"}}) {
        played.clear();
        room->playerView()->setIsAudioOnly(false);
        room->setStreamAddresses("http://h/v.flv", c.audio);
        room->requestAndPlayStreamFinish();
        EXPECT_EQ(room->playerView()->isAudioOnly(), c.audioOnly);
        EXPECT_EQ(played, std::vector<std::string>{c.plays});
        EXPECT_FALSE(room->playerView()->isRecommendVisible());
    }
    base::DeviceSettings::shared().removeSetting("networkType");
    UserGlobalSetting::setAutoPlayAudioUnder3G(false);
    room->playerView()->setPlayerFactory(nullptr);
}

// The house's anchors come as the rank's items; another user's follow leaves this anchor's flag.
TEST_F(LiveHouseRoomTest, TheAnchorsRankAndOnlyTheAnchorsFollowCounts) {
    auto room = enter();
    ASSERT_TRUE(room);
    std::shared_ptr<QVAudienceAnchorRankShowModel> ranked;
    room->sendRequestOfAnchorRankWithSuccess([&](const std::shared_ptr<QVAudienceAnchorRankShowModel>& model) { ranked = model; },
                                             nullptr);
    ASSERT_TRUE(until([&] { return ranked != nullptr; }));
    ASSERT_EQ(ranked->rank->count(), 3u);
    auto first = base::as<QVAudienceAnchorRankShowItem>(ranked->rank->objectAtIndex(0));
    ASSERT_TRUE(first && first->anchorName);
    EXPECT_EQ(first->anchorName->utf8(), "乐队主唱阿木");

    auto& center = base::NotificationCenter::defaultCenter();
    room->room()->userObject->isAttention = false;
    room->playerView()->setIsFollowed(false);
    center.post(std::string(kAttentionActorNotification), base::String::make("10232"));
    EXPECT_FALSE(room->room()->userObject->isAttention);
    EXPECT_FALSE(room->playerView()->isFollowed());
    center.post(std::string(kAttentionActorNotification), base::String::make("10201"));
    EXPECT_TRUE(room->room()->userObject->isAttention);
    EXPECT_TRUE(room->playerView()->isFollowed());
}

// The guardian confirmation shows again after any answer; the seat states lead on.
TEST_F(LiveHouseRoomTest, TheGuardianConfirmationComesBackAfterAnyAnswer) {
    auto room = enter();
    ASSERT_TRUE(room);
    const RMLivehouseViewController::PatronusProduct threeMonths{3, 300};
    room->buyPatronusWithProduct(threeMonths, 1);
    ASSERT_TRUE(room->tipAlertView());
    EXPECT_TRUE(until([&] { return room_actions_testing::alertButtonTitles().size() == 2; }));
    room_actions_testing::tapAlertButton(clock_, "考虑一下");
    EXPECT_FALSE(room->tipAlertView());
    room->buyPatronusWithProduct(threeMonths, 3);
    EXPECT_TRUE(room->tipAlertView()) << "a second confirmation in the same visit";
}

// The older screen keeps playing after an interruption that never reached the background.
TEST_F(LiveHouseRoomTest, TheOlderScreenResumesOnBecomingActive) {
    session_->signInAs("10231");
    EXPECT_EQ(QVRoomViewController::initWithRoomID("", true), nullptr);
    auto room = QVRoomViewController::initWithRoomID("30001", true, 512);
    nav_->pushViewController(room, false);
    window_->layoutTree();
    EXPECT_TRUE(until([&] { return room->isEnteredRoom() && !room->videoStreamAddress().empty(); }));
    EXPECT_EQ(requests("v1/tj_a"), 0) << "the older screen sends no visit report";
    EXPECT_EQ(room->tabContainerView()->currentTab(), 1u);
    std::vector<std::shared_ptr<RecordingPlayerForRoom>> players;
    room->playerView()->setPlayerFactory([&](const std::string&) {
        players.push_back(std::make_shared<RecordingPlayerForRoom>());
        return players.back();
    });
    room->playerView()->play();
    ASSERT_EQ(players.size(), 1u);
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(base::ApplicationWillResignActiveNotification);
    EXPECT_EQ(players[0]->pauses, 1);
    center.post(base::ApplicationDidBecomeActiveNotification);
    EXPECT_EQ(players[0]->plays, 2);
    room->closeController();
}

// The player's follow-living notice opens the drop-down in both room screens;
// closing the room takes the drop-down away.
TEST_F(LiveHouseRoomTest, TheFollowLivingNoticeOpensTheDropDownAndTheRoomsCloseHidesIt) {
    QVApp::sharedApp().setAppWindow(window_);
    const auto& panel = QVFollowLivingView::sharedInstance();
    for (const bool older : {false, true}) {
        std::shared_ptr<RMLivehouseViewController> room;
        if (older) {
            auto made = QVRoomViewController::initWithRoomID("30001", true);
            nav_->pushViewController(made, false);
            window_->layoutTree();
            EXPECT_TRUE(until([&] { return made->isEnteredRoom(); }));
            room = made;
        } else {
            room = enter();
        }
        ASSERT_TRUE(room) << older;
        ASSERT_FALSE(panel->showing());
        room->playerViewDidTapButton(QVPlayerView::FollowLiving);
        EXPECT_TRUE(panel->showing()) << older;
        EXPECT_EQ(panel->superview(), window_) << older;
        // The user leaves the room: it is destroyed.
        room->goBack();
        EXPECT_TRUE(room->isRoomDestroyed()) << older;
        EXPECT_FALSE(panel->showing()) << older;
        room_actions_testing::runFrames(clock_, 500ms);
        EXPECT_FALSE(panel->superview()) << older;
    }
    QVApp::sharedApp().setAppWindow(nullptr);
}

// Asked to open rooms: records them.
class RoomsNavigator : public QVAppNavigator {
public:
    void navToRoom(const std::string& roomId, std::int64_t type, const std::optional<std::string>&) override {
        rooms.push_back(roomId + ":" + std::to_string(type));
    }
    std::vector<std::string> rooms;
};

// Signing in reopens the room from scratch; a hand-over from full screen
// returns to portrait first and opens the other room half a second later.
TEST_F(LiveHouseRoomTest, SignInReopensAndAHandOverFromFullScreenWaits) {
    auto room = enter();
    ASSERT_TRUE(room);
    base::NotificationCenter::defaultCenter().post(std::string(QVLoginSignInCompletionNotification));
    EXPECT_TRUE(until([&] { return requests("v1/room/get") == 2 && room->isEnteredRoom(); }));

    auto previous = QVApp::sharedApp().navigator();
    auto navigator = std::make_shared<RoomsNavigator>();
    QVApp::sharedApp().setNavigator(navigator);
    room->toggleFullScreen();
    ASSERT_TRUE(room->isFullScreen());
    room->goRoom("20001", "");
    EXPECT_TRUE(until([&] { return !room->isRoomOpened(); }));
    EXPECT_FALSE(room->isFullScreen());
    EXPECT_TRUE(navigator->rooms.empty()) << "not before half a second";
    room_actions_testing::runFrames(clock_, 600ms);
    EXPECT_EQ(navigator->rooms, std::vector<std::string>{"20001:0"});
    QVApp::sharedApp().setNavigator(previous);
}

// The older screen for a show room: its four tabs, its audience title, and one entry notice however often it enters.
TEST_F(LiveHouseRoomTest, TheOlderScreenForAShowRoom) {
    session_->signInAs("10231");
    auto room = QVRoomViewController::initWithRoomID("20001", false);
    nav_->pushViewController(room, false);
    window_->layoutTree();
    EXPECT_TRUE(until([&] { return room->isEnteredRoom(); }));
    EXPECT_EQ(room->tabContainerView()->tabTypes(), 27u);
    EXPECT_TRUE(room->tabContainerView()->communityView());
    room->setTabTitleWithOnlineFansCount(12);
    EXPECT_EQ(room->tabContainerView()->titleForTab(QVRoomTabContainerView::Audience), "观众(12)");
    EXPECT_TRUE(until([&] { return requests("v1/room/enter") == 1; }));
    base::NotificationCenter::defaultCenter().post(std::string(kSocketIOEnterRoomNotification));
    room_actions_testing::runFrames(clock_, 300ms);
    EXPECT_EQ(requests("v1/room/enter"), 1);
    EXPECT_EQ(requests("v1/tj_a"), 0);
    // The show room's audience page (no vote page): the contribution card,
    // the online title and, once the audience tab is tapped, the anchor
    // over the first page of the room's online users.
    auto audience = room->audienceView();
    ASSERT_TRUE(audience);
    EXPECT_FALSE(room->voteMainView());
    EXPECT_EQ(audience->liveHouseObject(), room->room());
    std::vector<std::int64_t> kinds;
    for (const auto& group : audience->typeGroups()) kinds.push_back(group->type);
    EXPECT_EQ(kinds, (std::vector<std::int64_t>{1, 2, 3}));
    room->tabContainerView()->setCurrentTab(QVRoomTabContainerView::Audience);
    room->tabContainerDidTapTab(QVRoomTabContainerView::Audience);
    EXPECT_TRUE(until([&] { return audience->fansList()->count() == QVAudienceView::kPageSize + 1; }));
    room->closeController();
}

// The audience and vote pages fill their slots with the room as their
// delegate: the audience page gets the opened room, the house's anchors
// through the room and the room's hotness events; a face of the anchors'
// grid opens the artists' cards on him, a giver of the contribution card the
// user card; the vote page lists the house's votes.
TEST_F(LiveHouseRoomTest, TheAudienceAndVotePagesWorkForTheRoom) {
    auto room = enter();
    ASSERT_TRUE(room);
    auto audience = room->audienceView();
    auto vote = room->voteMainView();
    ASSERT_TRUE(audience && vote);
    EXPECT_EQ(vote->roomId(), "30001");
    EXPECT_EQ(vote->delegate().get(), static_cast<VoteMainViewDelegate*>(room.get()));
    EXPECT_EQ(audience->liveHouseObject(), room->room());
    EXPECT_TRUE(until([&] { return vote->voteDataSource()->sections.size() == 3; }));
    // Three anchors come through the room's rank request: one line of cards.
    EXPECT_TRUE(until([&] { return audience->anchorCellHeight() == 214; }));
    const auto anchorSection = audience->sectionOfKind(0);
    const auto rankSection = audience->sectionOfKind(1);
    ASSERT_GE(anchorSection, 0);
    ASSERT_GE(rankSection, 0);
    auto& table = *audience->rootTableView();
    auto anchors = std::dynamic_pointer_cast<QVAudienceAnchorRankShowCell>(
        audience->cellForRowAtIndexPath(table, {static_cast<int>(anchorSection), 0}));
    auto givers = std::dynamic_pointer_cast<QVAudienceFansRankShowCell>(
        audience->cellForRowAtIndexPath(table, {static_cast<int>(rankSection), 0}));
    ASSERT_TRUE(anchors && givers);
    ASSERT_TRUE(anchors->model() && anchors->model()->rank && anchors->model()->rank->count() == 3);
    EXPECT_TRUE(until([&] { return givers->lhModel() && givers->lhModel()->rank && givers->lhModel()->rank->count() >= 3; }));

    anchors->didSelectItemAtIndexPath(*anchors->collectionView(), ui::IndexPath::forItem(2, 0));
    auto carousel = std::dynamic_pointer_cast<QVLHArtistsCardsViewController>(nav_->presentedViewController());
    ASSERT_TRUE(carousel);
    EXPECT_EQ(carousel->delegate().get(), static_cast<QVLHArtistsCardsViewControllerDelegate*>(room.get()));
    EXPECT_EQ(carousel->selectedUserID(), "10203");
    ASSERT_TRUE(carousel->room() && carousel->room()->roomID);
    EXPECT_EQ(carousel->room()->roomID->utf8(), "30001");
    EXPECT_EQ(carousel->operationUser(), room->room()->userObject);
    room->LHArtistsCardsViewControllerErrorOccurred(*carousel, nullptr);
    EXPECT_TRUE(until([&] { return !nav_->presentedViewController(); }));

    int fan = -1;
    for (std::size_t i = 0; i < givers->lhModel()->rank->count(); ++i) {
        auto item = base::as<QVLiveHouseAllContributeRankItem>(givers->lhModel()->rank->objectAtIndex(i));
        if (item && item->nickName && item->nickName->utf8() == "观众乙") fan = static_cast<int>(i);
    }
    ASSERT_GE(fan, 0);
    givers->didSelectRowAtIndexPath(*givers->myTableView(), {0, fan});
    auto card = std::dynamic_pointer_cast<QVUserCardsViewController>(nav_->presentedViewController());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->delegate().get(), static_cast<QVUserCardsViewControllerDelegate*>(room.get()));
    ASSERT_TRUE(card->userCard()->ID());
    EXPECT_EQ(card->userCard()->ID()->utf8(), "10232");
    EXPECT_EQ(card->fromRoomID(), "30001");
    EXPECT_EQ(card->fromLink(), "quenvar://room/30001?isLiveHouse=1");
    room->QVUserCardsViewControllerErrorOccurred(*card, nullptr);
    EXPECT_TRUE(until([&] { return !nav_->presentedViewController(); }));

    // The room's hotness events reach the page: an increment adds, a gift reset zeroes.
    const std::int64_t hot = room->room()->hotValue;
    emit("room_hot", R"({"roomid":30001,"body":{"ht":25}})");
    EXPECT_TRUE(until([&] { return room->room()->hotValue == hot + 25; }));
    emit("gift_reset", R"({"roomid":30001})");
    EXPECT_TRUE(until([&] { return room->room()->hotValue == 0; }));
}

// The house's anchor rank as the room gives it to the audience page: only a rank with anchors.
TEST_F(LiveHouseRoomTest, TheAnchorRankIsAnAnswerOnlyWithAnchors) {
    struct Case {
        const char* data;
        std::size_t anchors;  // 0: no answer
    };
    for (const auto& c : {Case{R"({"title":"艺人榜","rank":[]})", 0}, Case{R"({"title":"艺人榜"})", 0}, Case{R"([{"anchorId":"1"}])", 0},
                          Case{R"("rank")", 0}, Case{R"({"rank":[{"anchorId":"10201"},{"anchorId":"10202"}]})", 2}}) {
        auto parsed = base::Json::parse(c.data);
        auto model = RMLivehouseViewController::anchorRankModelWithData(parsed ? parsed.value() : nullptr);
        EXPECT_EQ(model ? model->rank->count() : 0, c.anchors) << c.data;
        if (model) {
            auto first = base::as<QVAudienceAnchorRankShowItem>(model->rank->objectAtIndex(0));
            ASSERT_TRUE(first && first->anchorId) << c.data;
            EXPECT_EQ(first->anchorId->utf8(), "10201");
        }
    }
}

// The cards' answers: each closes the card, then reports, points the gift
// panel at the artist or goes to the user's room.
TEST_F(LiveHouseRoomTest, TheCardsAnswersCloseTheCardThenGoOn) {
    auto room = enter();
    ASSERT_TRUE(room);
    const std::string myName = room->room()->userObject && room->room()->userObject->userName
                                   ? room->room()->userObject->userName->utf8()
                                   : std::string();
    ASSERT_FALSE(myName.empty());
    auto artist = std::make_shared<QVLHArtistsCards>();
    artist->setID(base::String::make("10202"));
    artist->setNickname(base::String::make("吉他手小七"));
    artist->headUrl = base::String::make("http://127.0.0.1/face/10202.png");
    artist->roomID = base::String::make("30001");
    auto viewer = std::make_shared<QVUserCards>();
    viewer->setID(base::String::make("10232"));
    viewer->setNickname(base::String::make("观众乙"));

    struct Case {
        std::string name;
        bool carousel;
        std::function<void(RMLivehouseViewController&, ui::ViewController&)> answer;
        std::string reported;  // the reported name on the report screen, if one opens
    };
    const std::vector<Case> cases = {
        {"user card report", false,
         [&](RMLivehouseViewController& r, ui::ViewController& c) {
             r.QVUserCardsViewControllerReportUser(dynamic_cast<QVUserCardsViewController&>(c), viewer);
         },
         "观众乙"},
        {"carousel report", true,
         [&](RMLivehouseViewController& r, ui::ViewController& c) {
             r.LHArtistsCardsViewControllerReportUser(dynamic_cast<QVLHArtistsCardsViewController&>(c), artist);
         },
         "吉他手小七"},
        {"carousel gift", true,
         [&](RMLivehouseViewController& r, ui::ViewController& c) {
             r.LHArtistsCardsViewControllerGiftGivingToUser(dynamic_cast<QVLHArtistsCardsViewController&>(c), artist, 1);
         },
         ""},
    };
    for (const auto& c : cases) {
        if (c.carousel) room->audienceAnchorRankShowCellDelegateAnchorFaceTapEventWithModel("10202", 1);
        else room->showNormalUserCardsWithUserID("10232", "30001");
        auto shown = nav_->presentedViewController();
        ASSERT_TRUE(shown) << c.name;
        c.answer(*room, *shown);
        EXPECT_TRUE(until([&] { return !nav_->presentedViewController(); })) << c.name;
        if (!c.reported.empty()) {
            EXPECT_TRUE(until([&] { return std::dynamic_pointer_cast<QVFeedbackViewController>(nav_->topViewController()) != nullptr; }))
                << c.name;
            auto feedback = std::dynamic_pointer_cast<QVFeedbackViewController>(nav_->topViewController());
            ASSERT_TRUE(feedback) << c.name;
            EXPECT_EQ(feedback->showText(), "举报人:" + myName + "\n举报:30001频道\n被举报用户:" + c.reported) << c.name;
            EXPECT_EQ(feedback->postText().rfind("举报用户" + c.reported + " \n时间:", 0), 0u) << c.name;
            nav_->popViewController(false);
            room_actions_testing::runFrames(clock_, 300ms);
        } else {
            const auto& one = room->giftViewManager()->oneAnchor();
            EXPECT_EQ(one.aId, std::optional<std::string>("10202")) << c.name;
            EXPECT_EQ(one.index, std::optional<std::int64_t>(1)) << c.name;
            EXPECT_EQ(one.faceUrl, std::optional<std::string>("http://127.0.0.1/face/10202.png")) << c.name;
        }
    }

    // Going to a room asks for its status once the carousel has gone.
    const auto before = requests("v1/room/show_status");
    room->audienceAnchorRankShowCellDelegateAnchorFaceTapEventWithModel("10202", 1);
    auto carousel = std::dynamic_pointer_cast<QVLHArtistsCardsViewController>(nav_->presentedViewController());
    ASSERT_TRUE(carousel);
    artist->roomID = base::String::make("20001");
    room->LHArtistsCardsViewControllerGotoRoomWithArtists(*carousel, artist);
    EXPECT_TRUE(until([&] { return !nav_->presentedViewController() && requests("v1/room/show_status") > before; }));
}

// The older screen's card names its own kind of room in the link.
TEST_F(LiveHouseRoomTest, TheOlderScreensCardNamesItsKindOfRoom) {
    session_->signInAs("10231");
    auto room = QVRoomViewController::initWithRoomID("20001", false);
    nav_->pushViewController(room, false);
    window_->layoutTree();
    EXPECT_TRUE(until([&] { return room->isEnteredRoom(); }));
    room->requestToShowUserCard("10232");
    auto card = std::dynamic_pointer_cast<QVUserCardsViewController>(nav_->presentedViewController());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->fromLink(), "quenvar://room/20001?isLiveHouse=0");
    EXPECT_FALSE(card->isFromLiveHouse());
    EXPECT_EQ(card->delegate().get(), static_cast<QVUserCardsViewControllerDelegate*>(room.get()));
    room->QVUserCardsViewControllerErrorOccurred(*card, nullptr);
    EXPECT_TRUE(until([&] { return !nav_->presentedViewController(); }));
    room->closeController();
}

// What the room says to a few wrong asks, and the report screen's texts.
TEST_F(LiveHouseRoomTest, WrongAsksAndTheReport) {
    auto room = enter();
    ASSERT_TRUE(room);
    room->showNormalUserCardsWithUserID("10232", "30001", false);
    EXPECT_TRUE(room_actions_testing::showsText(room->view(), "该用户没有相关资料!"));
    room->showNormalUserCardsWithUserID("", "30001");
    EXPECT_TRUE(room_actions_testing::showsText(room->view(), "无法查看信息!"));

    // No star in hand: the seconds to the next one while today's pool lasts, else today's stars are gone.
    room->starManager()->updateStarPresentCount(0);
    room->handleWithoutStarInstance();
    const auto wait = hudText(*room);
    EXPECT_NE(wait.find("秒后获得下一颗星星"), std::string::npos) << wait;
    post("__test/room/stars", R"({"uid":10231,"stars":0,"todayGain":10,"todayMax":10})");
    room->starManager()->reloadStar();
    EXPECT_TRUE(until([&] { return room->starManager()->getStarPresentTodayPoolSize() < 1; }));
    room->handleWithoutStarInstance();
    EXPECT_EQ(hudText(*room), "今天的小星星已经用光啦");

    room->report();
    auto feedback = std::dynamic_pointer_cast<QVFeedbackViewController>(nav_->topViewController());
    ASSERT_TRUE(feedback);
    const auto shown = feedback->showText();
    auto me = QVApp::sharedApp().currentUser();
    const std::string name = me && me->userName() ? me->userName()->utf8() : std::string();
    EXPECT_EQ(shown.rfind("举报人:" + name + "\n举报:30001频道\n时间:", 0), 0u) << shown;
    EXPECT_EQ(feedback->postText().rfind("举报频道30001 \n时间:", 0), 0u);
}

// The presenter himself may not give to himself.
TEST_F(LiveHouseRoomTest, ThePresenterGivesNothingToHimself) {
    session_->signInAs("10201");
    auto room = std::dynamic_pointer_cast<RMLivehouseViewController>(RMRoomViewController::controllerWithRoomID("30001", 3));
    nav_->pushViewController(room, false);
    window_->layoutTree();
    ASSERT_TRUE(until([&] { return room->room() != nullptr; }));
    const auto before = sent("SendStar");
    room->requestToSendStarWithCount(10, nullptr, nullptr);
    EXPECT_EQ(hudText(*room), "不能给自己送礼哦");
    room_actions_testing::runFrames(clock_, 300ms);
    EXPECT_EQ(sent("SendStar"), before);
    // The presenter's own start and stop change nothing for him.
    room->playerView()->setIsRecommendVisible(false);
    emitBody("flashinfo", R"({"m":"stop"})");
    room_actions_testing::runFrames(clock_, 500ms);
    runUntil([] { return false; }, 300ms);
    EXPECT_FALSE(room->playerView()->isRecommendVisible());
}

// The held presence's question changes at half past eleven at night.
TEST_F(LiveHouseRoomTest, ThePresenceQuestionInTheLastHalfHour) {
    auto room = enter();
    ASSERT_TRUE(room);
    struct Case {
        int hour, minute;
        std::vector<std::string> buttons;
    };
    for (const auto& c : {Case{23, 29, {"取消", "启动"}}, Case{23, 30, {"取消", "确认"}}}) {
        std::tm local{};
        local.tm_year = 126, local.tm_mon = 11, local.tm_mday = 14, local.tm_hour = c.hour, local.tm_min = c.minute;
        local.tm_isdst = -1;
        clock_->setWallTime(std::chrono::system_clock::from_time_t(std::mktime(&local)));
        room->requestToBuyHoldOnline();
        EXPECT_TRUE(until([&] { return room_actions_testing::alertButtonTitles().size() == 2; })) << c.minute;
        EXPECT_EQ(room_actions_testing::alertButtonTitles(), c.buttons) << c.minute;
        room_actions_testing::tapAlertButton(clock_, "取消");
        EXPECT_TRUE(until([&] { return room_actions_testing::alertButtonTitles().empty(); }));
    }
}

// Five minutes into a show room opened on the older screen, a viewer still
// watching is asked for the anchor's impression; a live house never asks, nor
// does a room whose stream is not playing (20001's player here makes no
// player; the older screen shows 30001 in either mode).
TEST_F(LiveHouseRoomTest, TheOlderScreenAsksForAnImpressionInAShowRoomOnly) {
    struct Case {
        std::string roomId;
        bool isLiveHouse;
        bool playing;
        std::chrono::seconds after;
        bool asked;
    };
    for (const auto& c : {Case{"30001", false, true, 290s, false}, Case{"30001", false, true, 300s, true},
                          Case{"30001", true, true, 300s, false}, Case{"20001", false, false, 300s, false}}) {
        session_->hook("__test/log/clear", kQVRequestTypePost);
        session_->signInAs("10231");
        auto room = QVRoomViewController::initWithRoomID(c.roomId, c.isLiveHouse);
        nav_->pushViewController(room, false);
        window_->layoutTree();
        // Minutes pass below in one jump of the clock, faster than a stream can
        // come: a read armed before it would take the jump for a silent server
        // and the player would stop (or an open still waiting would fail),
        // before or after the prompt's timer looks, as the machine's load has it.
        ASSERT_TRUE(room->playerView());
        room->playerView()->setPlayerFactory([playing = c.playing](const std::string& url) -> std::shared_ptr<QVVideoPlayer> {
            if (!playing) return nullptr;
            media::PlayerSettings settings;
            settings.readTimeout = std::chrono::hours(1);
            return QVFlvPlayer::playerWithPlayerUrl(url, settings);
        });
        ASSERT_TRUE(until([&] {
            return room->isEnteredRoom() && room->playerView() && room->playerView()->playing() == c.playing;
        })) << c.roomId;
        EXPECT_EQ(room->impressionTimer() != nullptr, !c.isLiveHouse) << c.roomId;
        clock_.advance(c.after);
        // The wall clock goes back to now: requests are signed with it, and the stand-in refuses stale ones.
        clock_->setWallTime(std::chrono::system_clock::now());
        room_actions_testing::runFrames(clock_, 100ms);
        // Held still, the clock lets no later timer fire while the stand-in's log is read.
        const bool asked = runUntil([&] { return requests("v1/impression/has_right") > 0; }, c.asked ? 60s : 500ms);
        EXPECT_EQ(asked, c.asked) << c.roomId << " after " << c.after.count() << " s";
        std::shared_ptr<QVUserReviewPopoverView> popover;
        if (c.asked) {
            EXPECT_TRUE(until([&] {
                for (const auto& view : window_->subviews())
                    if (auto found = std::dynamic_pointer_cast<QVUserReviewPopoverView>(view)) popover = found;
                return popover != nullptr;
            }));
            // Checked without returning: the room below still closes, so a
            // failure here does not leave it open for the tests after.
            EXPECT_TRUE(popover && popover->impressionObj() && popover->impressionObj()->needed);
            if (popover) popover->removeFromSuperview();
        }
        room->closeController();
        EXPECT_FALSE(room->impressionTimer()) << "closing stops the timer";
        nav_->popViewController(false);
        room_actions_testing::runFrames(clock_, 300ms);
    }
}

// Leaving the picker's camera clears the room's camera flag.
TEST_F(LiveHouseRoomTest, LeavingTheCameraClearsTheFlag) {
    auto room = enter();
    ASSERT_TRUE(room);
    room->setIsEnterCamer(true);
    base::NotificationCenter::defaultCenter().post("OutCamerStatus");
    EXPECT_FALSE(room->isEnterCamer());
}

// The guardian panel shows in the pop container with the room as its
// delegate; its commit reaches the room's confirmation and purchase, its
// close button closes the container.
TEST_F(LiveHouseRoomTest, TheGuardianPanelsBuyReachesTheRoomsPurchase) {
    post("__test/room/balance", R"({"uid":10231,"coins":50000})");
    auto room = enter();
    ASSERT_TRUE(room);
    room->buyPatronus();
    EXPECT_TRUE(until([&] {
        return room->patronusView() && room->popContainerView()->contentView() == room->patronusView();
    }));
    auto panel = room->patronusView();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->nicknameLabel());
    EXPECT_EQ(panel->nicknameLabel()->text(), "乐队主唱阿木");
    ASSERT_EQ(panel->products().size(), 4u);
    EXPECT_EQ(panel->products()[0]->price, 500);
    EXPECT_EQ(panel->products()[3]->price, 5000);
    EXPECT_FALSE(panel->isFull());
    EXPECT_EQ(panel->state(), QVPatronusView::kBuy);
    auto product = panel->selectedProduct();
    ASSERT_TRUE(product);
    const auto before = coins();
    panel->commitButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(room->tipAlertView());
    EXPECT_TRUE(until([&] { return room_actions_testing::alertButtonTitles().size() == 2; }));
    room_actions_testing::tapAlertButton(clock_, "我愿意！");
    EXPECT_TRUE(until([&] { return coins() == before - product->price; }));
    EXPECT_TRUE(until([&] { return !room->popContainerView()->contentView(); }));
    auto state = base::as<base::Dictionary>(session_->hook("__test/room/state?uid=10231"));
    auto list = state ? state->objectForKeyAs<base::Array>("requests") : nullptr;
    const std::string count = "count=" + std::to_string(product->validTimeInterval);
    bool bought = false;
    for (std::size_t i = 0; list && i < list->count(); ++i) {
        auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
        auto path = entry ? stringForKey(entry, "path") : nullptr;
        auto query = entry ? stringForKey(entry, "query") : nullptr;
        bought = bought || (path && path->utf8() == "v2/room/patronsaint/buy" && query &&
                            query->utf8().find(count) != std::string::npos);
    }
    EXPECT_TRUE(bought) << count;

    // Shown again, the same panel; its close button closes the container.
    room->buyPatronus();
    EXPECT_TRUE(until([&] { return room->popContainerView()->contentView() == panel; }));
    EXPECT_EQ(room->patronusView(), panel);
    panel->closeButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(until([&] { return !room->popContainerView()->contentView(); }));
}

// Three months at a monthly 100: "count" 3 goes to the server and 300 leave the local balance.
TEST_F(LiveHouseRoomTest, AGuardianPurchaseSendsItsMonthsAndTakesItsPrice) {
    post("__test/room/balance", R"({"uid":10231,"coins":50000})");
    auto room = enter();
    ASSERT_TRUE(room);
    const auto before = coins();
    room->buyPatronusWithProduct({3, 300}, 1);
    EXPECT_TRUE(until([&] { return room_actions_testing::alertButtonTitles().size() == 2; }));
    room_actions_testing::tapAlertButton(clock_, "我愿意！");
    EXPECT_TRUE(until([&] { return coins() == before - 300; }));
    EXPECT_EQ(room->buType(), 1u);
    auto state = base::as<base::Dictionary>(session_->hook("__test/room/state?uid=10231"));
    auto requestsList = state ? state->objectForKeyAs<base::Array>("requests") : nullptr;
    bool three = false;
    for (std::size_t i = 0; requestsList && i < requestsList->count(); ++i) {
        auto entry = base::as<base::Dictionary>(requestsList->objectAtIndex(i));
        auto path = entry ? stringForKey(entry, "path") : nullptr;
        auto query = entry ? stringForKey(entry, "query") : nullptr;
        three = three || (path && path->utf8() == "v2/room/patronsaint/buy" && query &&
                          query->utf8().find("count=3") != std::string::npos);
    }
    EXPECT_TRUE(three);
}

} // namespace
