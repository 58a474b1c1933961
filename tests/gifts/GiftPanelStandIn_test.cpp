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
#include "app/Room/Gift/GiftRedPacketObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/QVUserPackObject.h"
#include "app/Room/Views/PresentCell.h"
#include "app/Room/Views/PresentCollectionContentView.h"
#include "app/Room/Views/PresentVerticalView.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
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
    ASSERT_NE(localCoins(), 5);
    EXPECT_EQ(send("12", 1, "10003"), "fail");
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "余额不足");
    // A refusal for balance reads the balance from the server again.
    EXPECT_TRUE(runUntil([] { return localCoins() == 5; })) << localCoins();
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

// One rule for red-packet items: where the panel shows them, one sent from the
// panel is charged once and becomes a packet of the room; where it shows none,
// none is fetched.
TEST_F(GiftPanelStandIn, ARedPacketItemSentFromThePanelBecomesAPacketWhereThePanelShowsIt) {
    session_->signInAs(kViewer);
    catalogueCurrent();
    post("__test/redpack/reset", "{}");
    control(*session_, std::string("balance?uid=") + kViewer + "&coins=8800");
    auto pluPackets = [&](const char* roomId) {
        std::vector<std::shared_ptr<base::Dictionary>> found;
        auto state = base::as<base::Dictionary>(gift_standin::getJson(base(), std::string("__test/redpack/state?roomId=") + roomId));
        auto packets = state ? state->objectForKeyAs<base::Array>("packets") : nullptr;
        for (std::size_t i = 0; packets && i < packets->count(); ++i) {
            auto packet = base::as<base::Dictionary>(packets->objectAtIndex(i));
            if (packet && textOf(packet->objectForKey("kind")) == "plu") found.push_back(packet);
        }
        return found;
    };
    struct Case {
        const char* roomId;
        std::int64_t type;
        bool sells;
    } cases[] = {{kShowRoom, 0, true}, {kPhoneRoom, 8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roomId);
        const auto fetches = gift_standin::requestsUnder(base(), "v1/redpack/get");
        openAdapterRoom(c.roomId, c.type);
        auto manager = adapter->giftViewManager();
        auto panel = manager->verticalView();
        // The first page's red-packet item and its row.
        auto itemRow = [&]() -> int {
            if (panel->contentViews().empty()) return -1;
            const auto& items = panel->contentViews()[0]->dataArray();
            for (std::size_t i = 0; i < items.size(); ++i)
                if (std::dynamic_pointer_cast<GiftRedPacketObject>(items[i])) return static_cast<int>(i);
            return -1;
        };
        ASSERT_TRUE(runUntil([&] { return manager->loadState() == QVGiftViewManager::Loaded; }));
        if (!c.sells) {
            EXPECT_EQ(itemRow(), -1);
            EXPECT_TRUE(manager->redPacDic().empty());
            EXPECT_EQ(gift_standin::requestsUnder(base(), "v1/redpack/get"), fetches);
            leaveRoom();
            continue;
        }
        ASSERT_TRUE(runUntil([&] { return itemRow() >= 0; })) << "the show room's panel shows its red-packet items";
        adapter->show();
        ASSERT_TRUE(runUntil([&] { return adapter->isShowing(); }));
        auto& page = *panel->contentViews()[0];
        const int row = itemRow();
        auto item = page.dataArray()[static_cast<std::size_t>(row)];
        const auto path = ui::IndexPath::forItem(row, 0);
        page.layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<PresentCell>(page.ui::CollectionView::cellForItemAtIndexPath(path));
        ASSERT_TRUE(cell);
        panel->didSelectPresentCell(page, *cell, path, item);
        ASSERT_EQ(panel->currentCellObj(), item);
        const auto coin = std::static_pointer_cast<GiftRedPacketObject>(item)->coin;
        const auto before = standInCoins(*session_, kViewer);
        panel->tapPurchaseButton();
        ASSERT_TRUE(runUntil([&] { return !pluPackets(c.roomId).empty(); })) << "the sent item is a packet of the room";
        const auto packets = pluPackets(c.roomId);
        ASSERT_EQ(packets.size(), 1u);
        EXPECT_EQ(textOf(packets[0]->objectForKey("sender")), kViewer);
        EXPECT_EQ(textOf(packets[0]->objectForKey("coins")), std::to_string(coin));
        EXPECT_EQ(standInCoins(*session_, kViewer), before - coin);
        ASSERT_TRUE(runUntil([&] { return localCoins() == before - coin; })) << "the panel's balance follows";
        EXPECT_TRUE(errors.empty());
        leaveRoom();
    }
}

} // namespace
