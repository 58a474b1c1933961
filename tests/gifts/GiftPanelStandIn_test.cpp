// The gift panel owner and the single-anchor room's adapter against the
// stand-in and its checking chat server: which catalogue requests a binding
// makes, the own room's anchor, the live house's anchors, what goes out for
// a send and how refusals come back.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/Room/Audience/QVAudienceAnchorRankShowItem.h"
#include "app/Room/Controllers/QVGiftViewManager.h"
#include "app/Room/Controllers/RMGiftView.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/QVUserPackObject.h"
#include "app/Room/Views/PresentCollectionContentView.h"
#include "app/Room/Views/PresentVerticalView.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/ui/Window.h"
#include "tests/gifts/GiftTesting.h"
#include "tests/room/RoomActionsTesting.h"

namespace {

using namespace std::chrono_literals;
using room_actions_testing::control;
using room_actions_testing::enterRoom;
using room_actions_testing::leaveRoom;
using room_actions_testing::localCoins;
using room_actions_testing::standInCoins;
using testing_support::runUntil;

constexpr const char* kViewer = "10101";  // 看客老王
constexpr const char* kPhoneRoom = "20003";
constexpr const char* kShowRoom = "20001";
constexpr const char* kLiveHouse = "30001";

std::string textOf(const base::ObjectPtr& value) {
    auto text = base::as<base::String>(value);
    if (text) return text->utf8();
    auto number = base::as<base::Number>(value);
    return number ? std::to_string(number->longLongValue()) : std::string();
}

class GiftPanelStandIn : public room_actions_testing::StandInRoomTest {
protected:
    void SetUp() override {
        StandInRoomTest::SetUp();
        if (HasFatalFailure()) return;
        window = ui::Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
        host = ui::View::create(window->bounds());
        window->setRootView(host);
        post("__test/fault/clear", "{}");
        post("__test/room/anchors_rank", R"({"mode": "normal"})");
    }
    void TearDown() override {
        adapter = nullptr;
        leaveRoom();
        post("__test/fault/clear", "{}");
        post("__test/chat/handshake", R"({"hang": false})");
        window->setHidden(true);
        StandInRoomTest::TearDown();
    }
    std::string base() const { return standIn_->baseUrl(); }
    base::ObjectPtr post(const std::string& path, const std::string& json) {
        return gift_standin::postJson(base(), path, json);
    }
    // The catalogue on disk and its sign stored, as after an earlier session.
    void catalogueCurrent() {
        bool done = false;
        GiftCacheManager::shareInstance().getGiftConfigure([&](const base::ObjectPtr&) { done = true; },
                                                           [&](const base::Error&) { done = true; });
        ASSERT_TRUE(runUntil([&] { return done; }));
        ASSERT_TRUE(UserGlobalSetting::currentGiftSign());
    }
    // The adapter of a single-anchor room, bound by the room bus.
    void openAdapterRoom(const char* roomId, std::int64_t type) {
        adapter = RMGiftView::create();
        adapter->setHostView(host);
        adapter->setIsPeople(type == 8);
        adapter->didSendGift = [this](const base::ObjectPtr&, std::int64_t count) { sentCounts.push_back(count); };
        adapter->didSendGiftError = [this] { ++socketErrors; };
        adapter->didReceiveError = [this](const base::Error& error) { errors.push_back(titleForError(error)); };
        room = enterRoom(roomId, type);
        ASSERT_TRUE(room);
        ASSERT_TRUE(runUntil([&] { return adapter->isReady(); }));
    }
    // A send through the adapter; the block that ended it ("suc" or "fail").
    std::string send(const std::string& giftId, std::int64_t count, const std::string& anchorId, bool packet = false,
                     bool redPack = false) {
        std::string ended;
        int blocks = 0;
        adapter->sendGift(giftId, "", count, anchorId, packet, redPack, [&] { ended = "suc", ++blocks; },
                          [&] { ended = "fail", ++blocks; });
        EXPECT_TRUE(runUntil([&] { return blocks > 0; }));
        runUntil([] { return false; }, 100ms);
        EXPECT_EQ(blocks, 1);
        return ended;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> host;
    std::shared_ptr<RMGiftView> adapter;
    std::shared_ptr<RoomObject> room;
    std::vector<std::int64_t> sentCounts;
    int socketErrors = 0;
    std::vector<std::string> errors;
};

TEST_F(GiftPanelStandIn, AViewerWithACurrentCatalogueAsksOnlyForTheSignAndABindingAgainAsksNothing) {
    session_->signInAs(kViewer);
    catalogueCurrent();
    const auto signs = gift_standin::requestsUnder(base(), "v2/gift/sign");
    const auto catalogues = gift_standin::requestsUnder(base(), "v2/gift/get");
    openAdapterRoom(kPhoneRoom, 8);
    auto manager = adapter->giftViewManager();
    ASSERT_TRUE(runUntil([&] { return manager->loadState() == QVGiftViewManager::Loaded; }));
    EXPECT_EQ(gift_standin::requestsUnder(base(), "v2/gift/sign"), signs + 1);
    EXPECT_EQ(gift_standin::requestsUnder(base(), "v2/gift/get"), catalogues);
    // The phone room's first section of 9, its second, and the packet page.
    auto panel = manager->verticalView();
    ASSERT_EQ(panel->contentViews().size(), 3u);
    EXPECT_EQ(panel->contentViews()[0]->dataArray().size(), 9u);
    ASSERT_EQ(panel->packs().size(), 2u);
    EXPECT_EQ(panel->packs()[0]->name->utf8(), "棒棒糖");
    ASSERT_TRUE(panel->packs()[0]->gift);

    manager->initialDatas(false, room, {375, 211});
    runUntil([] { return false; }, 300ms);
    EXPECT_EQ(gift_standin::requestsUnder(base(), "v2/gift/sign"), signs + 1);
    EXPECT_EQ(manager->loadState(), QVGiftViewManager::Loaded);
}

TEST_F(GiftPanelStandIn, TheRoomsOwnAnchorLoadsNothingAndIsToldSo) {
    session_->signInAs("10003");
    const auto signs = gift_standin::requestsUnder(base(), "v2/gift/sign");
    const auto catalogues = gift_standin::requestsUnder(base(), "v2/gift/get");
    openAdapterRoom(kPhoneRoom, 8);
    runUntil([] { return false; }, 300ms);
    EXPECT_EQ(adapter->giftViewManager()->loadState(), QVGiftViewManager::NotLoaded);
    EXPECT_EQ(gift_standin::requestsUnder(base(), "v2/gift/sign") + gift_standin::requestsUnder(base(), "v2/gift/get"),
              signs + catalogues);
    adapter->show();
    EXPECT_TRUE(gift_standin::showsText(*host, "不能给自己送礼哦"));
    EXPECT_FALSE(adapter->giftViewManager()->verticalView()->isShow());
}

TEST_F(GiftPanelStandIn, TheLiveHouseFillsOnlyOnceItsAnchorsHaveCome) {
    session_->signInAs("10231");
    catalogueCurrent();
    // Hold the anchors' reply.
    post("__test/fault", R"({"path": "v1/lh/multi/anchorsRank", "mode": "delay", "ms": 1500, "count": 1})");
    auto manager = QVGiftViewManager::create();
    auto owner = std::make_shared<RMGiftView>();  // only a host view for the panel
    owner->setHostView(host);
    manager->setDelegate(owner);
    room = enterRoom(kLiveHouse, 3);
    ASSERT_TRUE(room);
    ASSERT_EQ(room->lhType(), 9);
    const auto before = QVAnalytics::shared().countOfEvent(QVGiftViewManager::kClickPresentEvent);
    manager->initialDatas(true, room, {375, 211});
    manager->openPresentBox();
    EXPECT_EQ(QVAnalytics::shared().countOfEvent(QVGiftViewManager::kClickPresentEvent), before + 1);
    ASSERT_TRUE(runUntil([&] { return gift_standin::requestsUnder(base(), "v1/lh/multi/anchorsRank") > 0; }));
    EXPECT_EQ(manager->loadState(), QVGiftViewManager::Loading);
    ASSERT_TRUE(runUntil([&] { return manager->loadState() == QVGiftViewManager::Loaded; }));
    auto panel = manager->verticalView();
    ASSERT_EQ(manager->anchors().size(), 3u);
    ASSERT_EQ(panel->contentViews().size(), 3u);  // the anchors, then two sections
    EXPECT_EQ(panel->contentViews()[0]->type(), PresentCollectionContentView::kTypeAnchors);
    EXPECT_EQ(panel->anchors()[1]->anchorId->utf8(), "10202");
    manager->openPresentBox();
    EXPECT_EQ(QVAnalytics::shared().countOfEvent(QVGiftViewManager::kClickPresentEvent), before + 2);

    // A reply without "rank" is an empty list.
    post("__test/room/anchors_rank", R"({"mode": "no-rank"})");
    manager->loadGift();
    ASSERT_TRUE(runUntil([&] { return manager->loadState() == QVGiftViewManager::Loaded; }));
    EXPECT_TRUE(manager->anchors().empty());
    ASSERT_FALSE(panel->contentViews().empty());
    EXPECT_TRUE(gift_standin::showsText(*panel->contentViews()[0], "艺人列表为空"));
}

TEST_F(GiftPanelStandIn, AGiftGoesOutAsTheRoomKindsEventWithItsFields) {
    session_->signInAs(kViewer);
    control(*session_, std::string("balance?uid=") + kViewer + "&coins=8800");
    openAdapterRoom(kPhoneRoom, 8);
    EXPECT_EQ(send("12", 10, "10003"), "suc");
    auto sent = gift_standin::sentEvents(base(), "PeopleLiveSendGift");
    ASSERT_FALSE(sent.empty());
    const auto& fields = sent.back();
    EXPECT_EQ(textOf(fields->objectForKey("q")), "10");
    EXPECT_EQ(textOf(fields->objectForKey("g")), "12");
    EXPECT_EQ(textOf(fields->objectForKey("ti")), "10003");
    EXPECT_EQ(textOf(fields->objectForKey("r")), kPhoneRoom);
    EXPECT_EQ(sentCounts, (std::vector<std::int64_t>{10}));
    EXPECT_EQ(standInCoins(*session_, kViewer), 8800 - 120 * 10);

    leaveRoom();
    const auto showSends = gift_standin::sentEvents(base(), "SendGift").size();
    openAdapterRoom(kShowRoom, 0);
    EXPECT_EQ(send("10", 1, "10001"), "suc");
    EXPECT_EQ(gift_standin::sentEvents(base(), "SendGift").size(), showSends + 1);
}

TEST_F(GiftPanelStandIn, WithTheSocketCutASendFailsAtOnceAndNothingReachesTheServer) {
    session_->signInAs(kViewer);
    openAdapterRoom(kPhoneRoom, 8);
    const auto before = gift_standin::sentEvents(base(), "PeopleLiveSendGift").size();
    // Held down: no reconnection can complete while the handshakes hang.
    post("__test/chat/handshake", R"({"hang": true})");
    post("__test/chat/drop", std::string(R"({"roomId": ")") + kPhoneRoom + "\"}");
    ASSERT_TRUE(runUntil([] { return !SocketIOCenter::getInstance().isConnected(); }));
    EXPECT_EQ(send("12", 1, "10003"), "fail");
    EXPECT_EQ(socketErrors, 1);
    runUntil([] { return false; }, 300ms);
    EXPECT_EQ(gift_standin::sentEvents(base(), "PeopleLiveSendGift").size(), before);
    post("__test/chat/handshake", R"({"hang": false})");
}

TEST_F(GiftPanelStandIn, RefusalsComeBackWithTheServersWordsAndOneBlock) {
    session_->signInAs(kViewer);
    openAdapterRoom(kPhoneRoom, 8);
    // Coins lowered behind the client's back: the server refuses.
    control(*session_, std::string("balance?uid=") + kViewer + "&coins=5");
    const auto local = localCoins();
    EXPECT_EQ(send("12", 1, "10003"), "fail");
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "余额不足");
    EXPECT_EQ(localCoins(), local);
    // Not an anchor of the room.
    control(*session_, std::string("balance?uid=") + kViewer + "&coins=8800");
    EXPECT_EQ(send("12", 1, "10001"), "fail");
    EXPECT_EQ(errors.back(), "送礼对象不存在");
    // Phone broadcasts sell no red-packet items.
    EXPECT_EQ(send("9001", 1, "10003", false, true), "fail");
    EXPECT_EQ(errors.back(), "暂不支持赠送该礼物");
    // A packet item beyond what the server holds.
    control(*session_, std::string("pack?uid=") + kViewer + "&gid=31&count=1");
    EXPECT_EQ(send("31", 3, "10003", true), "fail");
    EXPECT_EQ(errors.back(), "数量不足");
    EXPECT_EQ(send("31", 1, "10003", true), "suc");
    control(*session_, std::string("pack?uid=") + kViewer + "&gid=31&count=3");
}

TEST_F(GiftPanelStandIn, AFlashInfoStopClosesThePanelAndAStartChangesNothing) {
    session_->signInAs(kViewer);
    catalogueCurrent();
    openAdapterRoom(kPhoneRoom, 8);
    ASSERT_TRUE(runUntil([&] { return adapter->giftViewManager()->loadState() == QVGiftViewManager::Loaded; }));
    adapter->show();
    ASSERT_TRUE(runUntil([&] { return adapter->isShowing(); }));
    auto flash = [&](const char* text) {
        post("__test/chat/emit", std::string(R"({"roomId": ")") + kPhoneRoom +
                                     R"(", "event": "flashinfo", "data": {"roomid": )" + kPhoneRoom +
                                     R"(, "body": {"m": ")" + text + R"("}}})");
        runUntil([] { return false; }, 500ms);
    };
    flash("start");
    EXPECT_TRUE(adapter->isShowing());
    flash("stop");
    EXPECT_FALSE(adapter->isShowing());
}

} // namespace
