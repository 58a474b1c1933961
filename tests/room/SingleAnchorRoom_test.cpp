// The room framework and the single-anchor room against the stand-in, on the
// virtual clock: the guarded life cycle, the reconnecting HUD, one opening as
// the stand-in recorded it, a kicked-out viewer, the bus's kicks and flashes,
// and the play records of one play session.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/BaseUI/QVNotificationBar.h"
#include "app/BaseUI/QVNotificationDisplayManager.h"
#include "app/PersonalPage/QVPersonalPageViewController.h"
#include "app/Room/Screens/Overlay/RMItemsViewController.h"
#include "app/Room/Screens/Overlay/RMRoomInfoBar.h"
#include "app/UserCards/QVUserCards.h"
#include "app/UserCards/QVUserCardsViewControllerV2.h"
#include "app/UserCards/QVUserCardsViewV2.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/QVCore/AppConfig.h"
#include "app/Room/Player/RMPlayerContentView.h"
#include "app/Room/Screens/GoLive/RMLivePreviewViewController.h"
#include "app/Room/Screens/RMMobileViewController.h"
#include "app/Room/Screens/RMRoomViewController.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/room/RoomActionsTesting.h"

namespace {

using namespace std::chrono_literals;
using room_actions_testing::control;
using testing_support::runUntil;

// A room that writes down its hooks.
class RecordingRoom : public RMRoomViewController {
public:
    std::vector<std::string> calls;
    void enterBackground() { appDidEnterBackground(); }
    void enterForeground() { appDidEnterForeground(); }

protected:
    void onOpenRoom() override { calls.push_back("open"); }
    void onCloseRoom() override { calls.push_back("close"); }
    void onDestroyRoom() override { calls.push_back("destroy"); }
};

class SingleAnchorRoomTest : public room_actions_testing::StandInRoomTest {
protected:
    void SetUp() override {
        StandInRoomTest::SetUp();
        if (HasFatalFailure()) return;
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
        nav_ = ui::NavigationController::create(std::make_shared<ui::ViewController>());
        window_->setRootViewController(nav_);
        session_->hook("__test/log/clear", kQVRequestTypePost);
        session_->hook("__test/stats/clear", kQVRequestTypePost);
    }
    void TearDown() override {
        RMRoomViewController::destoryAllRoomWithout(nullptr);
        if (window_) {  // none when the stand-in never came up
            window_->setRootViewController(nullptr);
            window_->setHidden(true);
        }
        StandInRoomTest::TearDown();
    }
    void frames(std::chrono::milliseconds time) {
        room_actions_testing::runFrames(clock_, time);
        window_->layoutTree();
    }
    // The paths the stand-in took, in order ("socket/enter" for the chat server).
    std::vector<std::string> requestLog() const {
        std::vector<std::string> paths;
        auto log = base::as<base::Dictionary>(session_->hook("__test/log"));
        auto list = log ? log->objectForKeyAs<base::Array>("log") : nullptr;
        if (!list) return paths;
        for (const auto& entry : *list)
            if (auto path = stringForKey(base::as<base::Dictionary>(entry), "path")) paths.push_back(path->utf8());
        return paths;
    }
    std::int64_t requestsUnder(const std::string& path) const {
        const auto log = requestLog();
        return std::count(log.begin(), log.end(), path);
    }
    // The play records the statistics host took.
    std::vector<std::shared_ptr<base::Dictionary>> playRecords() const {
        std::vector<std::shared_ptr<base::Dictionary>> records;
        auto stats = base::as<base::Dictionary>(session_->hook("__test/stats"));
        auto list = stats ? stats->objectForKeyAs<base::Array>("records") : nullptr;
        if (!list) return records;
        for (const auto& entry : *list) {
            auto record = base::as<base::Dictionary>(entry);
            if (record && stringForKey(record, "path") && stringForKey(record, "path")->utf8() == "/lr")
                records.push_back(record->objectForKeyAs<base::Dictionary>("query"));
        }
        return records;
    }
    std::string statsUrl() const {
        auto stats = base::as<base::Dictionary>(session_->hook("__test/stats"));
        auto url = stats ? stringForKey(stats, "url") : nullptr;
        return url ? url->utf8() : std::string();
    }
    std::shared_ptr<RMMobileViewController> openRoom(const std::string& roomId, std::uint64_t type) {
        auto room = std::dynamic_pointer_cast<RMMobileViewController>(RMRoomViewController::controllerWithRoomID(roomId, type));
        if (room) nav_->pushViewController(room, false);
        window_->layoutTree();
        return room;
    }
    // Lets the virtual clock follow real time in frames while waiting: the
    // player presents by that clock, and the stand-in sends a live stream at
    // real pace. Each step moves it by the real time the last one took, so a
    // slow build does not let the buffer grow ahead of the picture.
    bool until(const std::function<bool()>& done, std::chrono::seconds limit = 120s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        auto last = std::chrono::steady_clock::now();
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            const auto now = std::chrono::steady_clock::now();
            clock_.advance(std::max<std::chrono::steady_clock::duration>(16ms, now - last));
            last = now;
            runUntil(done, 16ms);
        }
        return done();
    }
    // A socket event to everyone in the room.
    void emit(const std::string& roomId, const std::string& event, const std::string& dataJson) {
        links_testing::linksPostJson(standIn_->baseUrl(), "__test/chat/emit",
                                     R"({"roomId":")" + roomId + R"(","event":")" + event + R"(","data":)" + dataJson + "}");
    }
    // Opens as a signed-in viewer and waits until the first frame shows.
    std::shared_ptr<RMMobileViewController> watch(const std::string& roomId, std::uint64_t type) {
        auto room = openRoom(roomId, type);
        if (!room) return nullptr;
        EXPECT_TRUE(until([&] { return room->playerContentView()->playing(); })) << roomId;
        return room;
    }

    base::ScopedVirtualClock clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> nav_;
};


// The guards: no id, an id that is no decimal number, open, destroyed or in
// the background sends no entry report and calls no hook; close and destroy
// run once each, in order, and a closed room opens again.
TEST_F(SingleAnchorRoomTest, OpenCloseAndDestroyAreGuardedAndRunOnce) {
    session_->signInAs("10101");
    const struct {
        const char* id;
        bool opens;
    } ids[] = {{"", false}, {"abc", false}, {"20001 ", false}, {"99999999999999999999", false}, {"20002", true}};
    for (const auto& c : ids) {
        auto room = std::make_shared<RecordingRoom>();
        room->setRoomID(c.id);
        const auto before = requestsUnder("v1/tj_a");
        room->openRoom();
        room->openRoom();
        EXPECT_TRUE(runUntil([&] { return requestsUnder("v1/tj_a") == before + (c.opens ? 1 : 0); }, 5s)) << c.id;
        EXPECT_EQ(room->isRoomOpened(), c.opens) << c.id;
        EXPECT_EQ(room->calls, c.opens ? std::vector<std::string>{"open"} : std::vector<std::string>{}) << c.id;
    }

    const auto reports = requestsUnder("v1/tj_a");
    auto room = std::make_shared<RecordingRoom>();
    room->setRoomID("20002");
    room->enterBackground();
    room->openRoom();
    EXPECT_TRUE(room->calls.empty()) << "nothing opens in the background";
    room->enterForeground();
    room->openRoom();
    room->closeRoom();
    room->closeRoom();
    room->openRoom();
    room->destroyRoom();
    room->destroyRoom();
    room->openRoom();
    room->closeRoom();
    EXPECT_EQ(room->calls, (std::vector<std::string>{"open", "close", "open", "close", "destroy"}));
    EXPECT_TRUE(room->isRoomDestroyed());
    EXPECT_FALSE(room->isRoomOpened());
    EXPECT_TRUE(runUntil([&] { return requestsUnder("v1/tj_a") == reports + 2; }, 5s)) << "one report per opening";
}

// Signing out destroys every room the registry made.
TEST_F(SingleAnchorRoomTest, SignOutDestroysEveryRoom) {
    auto a = RMRoomViewController::controllerWithRoomID("30001", 3);
    auto b = RMRoomViewController::controllerWithRoomID("31", 3);
    base::NotificationCenter::defaultCenter().post(std::string(QVAppPersistence::kSignOutNotification));
    EXPECT_TRUE(a->isRoomDestroyed());
    EXPECT_TRUE(b->isRoomDestroyed());
    EXPECT_TRUE(RMRoomViewController::allRoom().empty());
}

// The chat connection's loss shows a HUD that lets no touch through, only
// while the room is open; entering again takes it away.
TEST_F(SingleAnchorRoomTest, ReconnectingHUDOnlyWhileOpen) {
    auto room = std::make_shared<RecordingRoom>();
    room->setRoomID("20002");
    room->loadViewIfNeeded();
    auto huds = [&] { return ui::ProgressHUD::allHUDsForView(*room->view()).size(); };
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(std::string(kSocketIOExitRoomNotification));
    EXPECT_EQ(huds(), 0u) << "not open";
    room->openRoom();
    center.post(std::string(kSocketIOExitRoomNotification));
    ASSERT_EQ(huds(), 1u);
    auto hud = ui::ProgressHUD::allHUDsForView(*room->view()).front();
    EXPECT_TRUE(hud->blocksTouches());
    EXPECT_EQ(hud->hitTest({100, 100}, nullptr), hud) << "the room takes no touch meanwhile";
    EXPECT_TRUE(room_actions_testing::showsText(room->view(), kRMRoomReconnectingText));
    center.post(std::string(kSocketIOEnterRoomNotification));
    frames(1s);
    EXPECT_EQ(huds(), 0u);
    room->destroyRoom();
}

// One opening of each kind, as the stand-in took it: the entry report, the
// visit notice, the type's profile, the gate, "enter", the resolver and the stream.
TEST_F(SingleAnchorRoomTest, OneOpeningAsRecorded) {
    session_->signInAs("10101");
    const struct {
        const char* id;
        std::uint64_t type;
        const char* profile;
    } cases[] = {{"20001", 0, "v3/show/20001/get_room_info"}, {"20004", 8, "v2/people/20004/get_room_info"}};
    for (const auto& c : cases) {
        session_->hook("__test/log/clear", kQVRequestTypePost);
        auto room = watch(c.id, c.type);
        ASSERT_TRUE(room) << c.id;
        // The connection and the stream go their own ways once the profile is in.
        const std::vector<std::vector<std::string>> chains = {
            {"v1/tj_a", "v1/room/enter", c.profile, std::string("gate/") + c.id, "socket/enter"},
            {c.profile, "pl/resolve", std::string("live/room") + c.id + "_2.flv"}};
        const auto log = requestLog();
        for (const auto& chain : chains) {
            std::vector<std::string> seen;
            for (const auto& path : log)
                if (std::find(chain.begin(), chain.end(), path) != chain.end() &&
                    std::find(seen.begin(), seen.end(), path) == seen.end())
                    seen.push_back(path);
            EXPECT_EQ(seen, chain) << c.id;
        }
        EXPECT_TRUE(room->isRoomOpened());
        EXPECT_FALSE(room->isShowingLiveOver());
        room->goBack();
        EXPECT_TRUE(room->isRoomDestroyed());
        EXPECT_FALSE(room->playerContentView()->playing());
    }
}

// Every way the platform puts a user out or warns him says why, where he
// can read it: the profile's kick-out as an alert that stays until he taps
// it (then the room goes), the room's and the site's kicks and the anchor's
// forced stop as bars whose text lies below the status bar's clock.
TEST_F(SingleAnchorRoomTest, KicksAndForcedStopsTellTheUserWhy) {
    QVNotificationDisplayManager::sharedManager().resetForTesting(window_);
    enum class Shows { Alert, Bar };
    enum class Ends { Left, LiveOver };
    struct Case {
        const char* name;
        std::function<void()> act;  // with the room playing; none: before it opens
        std::string text;
        Shows shows;
        Ends ends;
    };
    // The anchor's own room, live from its preview.
    std::string liveRoomId;
    auto goLive = [&]() -> std::shared_ptr<RMMobileViewController> {
        session_->signInAs("10003");
        auto room = std::dynamic_pointer_cast<RMMobileViewController>(RMRoomViewController::controllerWithRoomID(
            std::nullopt, 8, base::Dictionary::make({{kRMRoomLiveStreamKey, base::Dictionary::make({})}})));
        if (!room) return nullptr;
        nav_->pushViewController(room, false);
        window_->layoutTree();
        if (!room->preview()) return nullptr;
        // Live once the room's chat connection entered the room.
        int entered = 0;
        auto token = base::NotificationCenter::defaultCenter().addObserver(
            std::string(kSocketIOEnterRoomNotification), nullptr, [&](const base::Notification&) { ++entered; });
        room->preview()->startButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        if (!until([&] { return room->isRoomOpened() && !room->roomID().empty() && entered > 0; }, 60s)) return nullptr;
        liveRoomId = room->roomID();
        return room;
    };
    const Case cases[] = {
        {"profile", nullptr, "你已被踢出该房间", Shows::Alert, Ends::Left},
        {"room kick", [&] { emit("20001", "userRoomKickoutV2", R"({"roomid":20001,"body":{"i":"10101"}})"); },
         "提示:你已被管理员踢出频道", Shows::Bar, Ends::Left},
        {"site kick", [&] { emit("20001", "userRoomKickoutAll", R"({"roomid":20001,"body":{"i":"10101"}})"); },
         "提示:你已被踢出全站", Shows::Bar, Ends::Left},
        {"forced stop",
         [&] {
             emit(liveRoomId, "forceStop",
                  R"({"roomid":)" + liveRoomId + R"(,"body":{"i":"10003","m":"违规"}})");
         },
         "你已被管理员强制下麦,原因:违规", Shows::Bar, Ends::LiveOver},
    };
    auto bar = [](const std::string& text) -> std::shared_ptr<QVNotificationBar> {
        auto& bars = QVNotificationDisplayManager::sharedManager();
        for (const auto* list : {&bars.notifications(), &bars.systemlNotifications()})
            for (const auto& shown : *list)
                if (shown->content() == text && shown->superview()) return shown;
        return nullptr;
    };
    for (const auto& c : cases) {
        std::shared_ptr<RMMobileViewController> room;
        const bool anchor = c.ends == Ends::LiveOver;
        if (!anchor) session_->signInAs("10101");
        if (!c.act) {
            links_testing::linksPostJson(standIn_->baseUrl(), "__test/room/status",
                                         R"({"rid":"20002","uid":10101,"kickout":1})");
            room = openRoom("20002", 0);
        } else {
            room = anchor ? goLive() : watch("20001", 0);
        }
        ASSERT_TRUE(room) << c.name;
        if (c.act) c.act();
        if (c.shows == Shows::Alert) {
            ASSERT_TRUE(until([&] { return room_actions_testing::showsText(ui::AlertCenter::shared().window(), c.text); },
                              60s))
                << c.name;
            // It stays while the viewer reads it; the room waits for him.
            frames(5000ms);
            EXPECT_TRUE(room_actions_testing::showsText(ui::AlertCenter::shared().window(), c.text)) << c.name;
            EXPECT_FALSE(room->isRoomDestroyed()) << c.name;
            room_actions_testing::tapAlertButton(clock_, "确定");
        } else {
            ASSERT_TRUE(until([&] { return bar(c.text) != nullptr; }, 60s)) << c.name;
            auto shown = bar(c.text);
            shown->layoutIfNeeded();
            const double clock = ui::StatusBar::shared().isHidden() ? 0 : ui::StatusBar::kHeight;
            EXPECT_GE(shown->contentLabel()->frame().minY(), clock) << c.name;
        }
        if (c.ends == Ends::Left) {
            EXPECT_TRUE(until([&] { return room->isRoomDestroyed(); }, 60s)) << c.name;
            EXPECT_EQ(nav_->viewControllers().size(), 1u) << c.name;
        } else {
            if (c.ends == Ends::LiveOver) {
                EXPECT_TRUE(until([&] { return room->isShowingLiveOver(); }, 60s)) << c.name;
            }
            EXPECT_FALSE(room->isRoomDestroyed()) << c.name;
            room->goBack();
        }
        frames(3000ms);
        QVNotificationDisplayManager::sharedManager().resetForTesting(window_);
    }
    links_testing::linksPostJson(standIn_->baseUrl(), "__test/room/status", R"({"rid":"20002","uid":10101,"kickout":0})");
    QVNotificationDisplayManager::sharedManager().resetForTesting(nullptr);
}

// A room the server does not know says so and then closes itself, leaving
// no empty black room behind.
TEST_F(SingleAnchorRoomTest, ARoomThatDoesNotExistSaysSoThenCloses) {
    session_->signInAs("10101");
    const struct {
        const char* id;
        std::uint64_t type;
    } cases[] = {{"99901", 0}, {"99902", 8}};
    for (const auto& c : cases) {
        auto room = openRoom(c.id, c.type);
        ASSERT_TRUE(room) << c.id;
        ASSERT_TRUE(until([&] { return room_actions_testing::showsText(room->view(), "房间不存在"); }, 60s)) << c.id;
        EXPECT_TRUE(until([&] { return room->isRoomDestroyed(); }, 60s)) << c.id;
        frames(1s);
        EXPECT_EQ(nav_->viewControllers().size(), 1u) << c.id;
        EXPECT_NE(nav_->topViewController(), room) << c.id;
    }
}

// Kicks act only when they name the current user and the open room; the
// anchor going off the air stops the picture and "start" plays again.
TEST_F(SingleAnchorRoomTest, KicksAndFlashesFromTheRoomBus) {
    session_->signInAs("10101");
    auto room = watch("20001", 0);
    ASSERT_TRUE(room);
    const struct {
        const char* event;
        const char* data;
    } ignored[] = {{"userRoomKickoutV2", R"({"roomid":20001,"body":{"i":"10001"}})"},
                   {"userRoomKickoutV2", R"({"body":{"i":"10101"}})"},
                   {"userRoomKickoutAll", R"({"roomid":20002,"body":{"i":"10101"}})"},
                   {"forceStop", R"({"roomid":20001,"body":{"i":"10101","m":"违规"}})"}};
    for (const auto& c : ignored) {
        emit("20001", c.event, c.data);
        runUntil([] { return false; }, 300ms);
        EXPECT_TRUE(room->isRoomOpened()) << c.event << " " << c.data;
    }

    emit("20001", "flashinfo", R"({"roomid":20001,"body":{"m":"stop"}})");
    ASSERT_TRUE(until([&] { return room->isShowingLiveOver(); }, 60s));
    EXPECT_FALSE(room->playerContentView()->playing());
    emit("20001", "flashinfo", R"({"roomid":20001,"body":{"m":"start"}})");
    ASSERT_TRUE(until([&] { return room->playerContentView()->playing(); }));
    EXPECT_FALSE(room->isShowingLiveOver());

    emit("20001", "userRoomKickoutV2", R"({"roomid":20001,"body":{"i":"10101"}})");
    ASSERT_TRUE(until([&] { return room->isRoomDestroyed(); }, 60s));
    EXPECT_EQ(nav_->viewControllers().size(), 1u);
}

// The records of one play session share its id: "mpr" with a loading time,
// "cv1" every 60 s with the stalls since the last, "mpe" on leaving, then nothing.
TEST_F(SingleAnchorRoomTest, PlayRecordsOfOneSession) {
    AppConfig::setStatisticsHostOverride(statsUrl());
    session_->signInAs("10101");
    auto room = watch("20001", 0);
    ASSERT_TRUE(room);
    const auto view = room->playerContentView();
    ASSERT_TRUE(until([&] { return !playRecords().empty(); }, 60s));
    auto records = playRecords();
    ASSERT_EQ(records.size(), 1u);
    const std::string si = stringForKey(records[0], "si")->utf8();
    EXPECT_EQ(stringForKey(records[0], "t")->utf8(), "mpr");
    EXPECT_GT(longLongForKey(ModelValueDictionary(records[0]), "fl"), 0);
    EXPECT_EQ(stringForKey(records[0], "r")->utf8(), "20001");
    EXPECT_EQ(stringForKey(records[0], "u")->utf8(), "10101");
    EXPECT_EQ(stringForKey(records[0], "a")->utf8(), "room20001");
    EXPECT_NE(si.find('_'), std::string::npos);

    // The stream holds 8 s, longer than what a starved player may have piled
    // up: one stall.
    session_->hook("__test/live/20001/stall?seconds=8", kQVRequestTypePost);
    ASSERT_TRUE(until([&] { return view->stallsSinceRecord() > 0; }, 60s));
    // The picture holds while a minute passes at once, so that only the
    // stall above is counted.
    view->player()->pause();
    frames(60s);
    ASSERT_TRUE(runUntil([&] { return playRecords().size() == 2; }, 60s));
    frames(60s);
    ASSERT_TRUE(runUntil([&] { return playRecords().size() == 3; }, 60s));
    room->goBack();
    ASSERT_TRUE(runUntil([&] { return playRecords().size() == 4; }, 60s));
    frames(120s);
    runUntil([] { return false; }, 500ms);

    records = playRecords();
    ASSERT_EQ(records.size(), 4u) << "nothing after leaving";
    const char* kinds[] = {"mpr", "cv1", "cv1", "mpe"};
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(stringForKey(records[i], "t")->utf8(), kinds[i]) << i;
        EXPECT_EQ(stringForKey(records[i], "si")->utf8(), si) << i;
    }
    EXPECT_EQ(longLongForKey(ModelValueDictionary(records[1]), "e"), 1);
    EXPECT_EQ(longLongForKey(ModelValueDictionary(records[2]), "e"), 0);
    AppConfig::setStatisticsHostOverride("");
}

} // namespace

namespace {

// A user card in the show and phone rooms as the app builds them (the room
// pushed on a navigation controller, the overlay its child): a tap beside it
// (where the room's ✕ lies), "去主页" and report each take it down, and the
// last two then open their screen; the room stays open.
TEST_F(SingleAnchorRoomTest, EveryUserCardClosesInTheRoomAsTheAppBuildsIt) {
    session_->signInAs("10101");
    std::vector<std::string> reports;
    RMItemsViewController::setReportScreenFactory([&](const std::string& showText, const std::string&) {
        reports.push_back(showText);
        return std::make_shared<ui::ViewController>();
    });
    enum class Way { Beside, Homepage, Report };
    const struct {
        const char* id;
        std::uint64_t type;
        Way way;
    } cases[] = {{"20001", 0, Way::Beside}, {"20001", 0, Way::Homepage}, {"20001", 0, Way::Report},
                 {"20004", 8, Way::Beside}, {"20004", 8, Way::Homepage}, {"20004", 8, Way::Report}};
    for (const auto& c : cases) {
        const std::string label = std::string(c.id) + " way " + std::to_string(static_cast<int>(c.way));
        reports.clear();
        // The card comes over the chat connection: once the room has entered it.
        int entered = 0;
        auto token = base::NotificationCenter::defaultCenter().addObserver(
            std::string(kSocketIOEnterRoomNotification), nullptr, [&](const base::Notification&) { ++entered; });
        auto room = openRoom(c.id, c.type);
        ASSERT_TRUE(room) << label;
        const auto items = room->itemsViewController();
        ASSERT_TRUE(until([&] { return items->room() != nullptr && entered > 0; }, 60s)) << label;
        items->presentUserCard("10231");
        auto card = std::dynamic_pointer_cast<QVUserCardsViewControllerV2>(userCardsViewController(*room));
        ASSERT_TRUE(card) << label;
        ASSERT_TRUE(card->presentingViewController()) << label;
        ASSERT_TRUE(until([&] {
            auto cards = card->cardsView();
            return card->user() && cards && cards->homepageButton() && !cards->homepageButton()->hidden();
        }, 60s)) << label;
        frames(1s);
        switch (c.way) {
        case Way::Beside: {
            const auto& close = items->infoBar()->closeButton();
            const gfx::Rect at = close->convertRectToView(close->bounds(), window_.get());
            ui::testing::Finger finger(*window_, clock_);
            finger.down({at.minX() + at.width() / 2, at.minY() + at.height() / 2});
            finger.up();
            break;
        }
        case Way::Homepage:
            card->cardsView()->homepageButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
            break;
        case Way::Report:
            card->cardsView()->feedbackButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
            break;
        }
        EXPECT_TRUE(until([&] { return !card->presentingViewController(); }, 60s)) << label;
        EXPECT_FALSE(userCardsViewController(*room)) << label;
        EXPECT_FALSE(nav_->presentedViewController()) << label;
        frames(1s);
        const auto top = nav_->topViewController();
        switch (c.way) {
        case Way::Beside: EXPECT_EQ(top, room) << label; break;
        case Way::Homepage: EXPECT_TRUE(std::dynamic_pointer_cast<QVPersonalPageViewController>(top)) << label; break;
        case Way::Report:
            EXPECT_EQ(reports.size(), 1u) << label;
            EXPECT_NE(top, room) << label;
            break;
        }
        EXPECT_FALSE(room->isRoomDestroyed()) << label;
        RMRoomViewController::destoryAllRoomWithout(nullptr);
        nav_->popToRootViewController(false);
        window_->layoutTree();
    }
    RMItemsViewController::setReportScreenFactory(nullptr);
}

} // namespace
