// The live-house room as a viewer meets it: the headless app scripted
// (lh-room.script) as 观众甲, who opens live house 30001 from Discover; the
// test drives the stand-in between the script's steps, paced by the
// screenshots the script writes, and checks the shots and what the stand-in
// recorded.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <string>
#include <string_view>
#include <vector>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Rect.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/ShotPixels.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// What the app logs when a player has composited its first frame.
constexpr std::string_view kFirstFrameLine = "the first frame shows";

// How many pixels of an area (points) are close to `color`.
int lhPixelsLike(const gfx::Bitmap& shot, gfx::Color color, gfx::Rect area, double tolerance = 0.12) {
    return testing_support::pixelsLike(shot, color, area, tolerance);
}

// How many pixels differ between two shots in an area.
int lhPixelsChanged(const gfx::Bitmap& a, const gfx::Bitmap& b, gfx::Rect area) {
    int count = 0;
    for (int y = int(area.minY() * 2); y < int(area.maxY() * 2) && y < a.height() && y < b.height(); ++y)
        for (int x = int(area.minX() * 2); x < int(area.maxX() * 2) && x < a.width() && x < b.width(); ++x)
            count += a.pixel(x, y).isClose(b.pixel(x, y), 0.05) ? 0 : 1;
    return count;
}

class LiveHouseRoomAcceptance : public testing_support::HeadlessAppTest {
protected:
    fs::path signedInHome(const std::string& userId, const std::string& name,
                          const std::optional<std::string>& networkType = std::nullopt) {
        const auto home = HeadlessAppTest::signedInHome(userId, name);
        if (networkType) testing_support::setDeviceNetworkType(home, *networkType);
        return home;
    }
    pid_t startScript(const fs::path& home, const std::string& scriptName) {
        return startScriptFile(QV_QUENVAR_PATH, home, fs::path(QV_LIVEHOUSE_SCRIPTS) / scriptName);
    }
    void control(const std::string& path, const std::string& json) {
        links_testing::linksPostJson(standIn_->baseUrl(), path, json);
    }
    void emit(const std::string& event, const std::string& body) {
        control("__test/chat/emit", R"({"roomId":"30001","event":")" + event +
                                        R"(","data":{"roomid":30001,"body":)" + body + "}}");
    }
    std::shared_ptr<base::Dictionary> hook(const std::string& path) {
        testing_support::StandInSession session(*standIn_);
        return base::as<base::Dictionary>(session.hook(path));
    }
    // The room requests the app made, as "path?query", in order.
    std::vector<std::string> roomRequests() {
        std::vector<std::string> out;
        auto state = hook("__test/room/state");
        auto list = state ? state->objectForKeyAs<base::Array>("requests") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto path = entry ? stringForKey(entry, "path") : nullptr;
            auto query = entry ? stringForKey(entry, "query") : nullptr;
            if (path) out.push_back(path->utf8() + (query ? query->utf8() : ""));
        }
        return out;
    }
    static int countStarting(const std::vector<std::string>& requests, const std::string& prefix) {
        int count = 0;
        for (const auto& request : requests) count += request.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }
    // The chat server's record of a sender's events: (event, data as JSON text, refusal or "").
    struct Sent {
        std::string event;
        std::shared_ptr<base::Dictionary> data;
        std::string refusal;
    };
    std::vector<Sent> sent(const std::string& from) {
        std::vector<Sent> out;
        auto state = hook("__test/chat/state");
        auto list = state ? state->objectForKeyAs<base::Array>("log") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto sender = stringForKey(entry, "from");
            if (!sender || sender->utf8() != from) continue;
            auto refused = entry->objectForKeyAs<base::Dictionary>("refused");
            auto text = refused ? stringForKey(refused, "m") : nullptr;
            out.push_back({stringForKey(entry, "event")->utf8(), entry->objectForKeyAs<base::Dictionary>("data"),
                           text ? text->utf8() : ""});
        }
        return out;
    }
    // Tags the live server sent for the house (the sound alone or the picture), summed over its sources.
    std::int64_t tagsSent(bool audioOnly) {
        auto state = hook("__test/live");
        auto list = state ? state->objectForKeyAs<base::Array>("sources") : nullptr;
        std::int64_t total = 0;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto source = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto room = source ? stringForKey(source, "roomId") : nullptr;
            if (!room || room->utf8() != "30001" || boolForKey(source, "audioOnly") != audioOnly) continue;
            if (longLongForKey(source, "viewers") > 0) total += longLongForKey(source, "tagsSent");
        }
        return total;
    }
    // How often the app has said a player showed its first frame.
    std::size_t firstFramesShown() const {
        const auto text = log("lh-room.script");
        std::size_t count = 0;
        for (auto at = text.find(kFirstFrameLine); at != std::string::npos; at = text.find(kFirstFrameLine, at + 1))
            ++count;
        return count;
    }
    // Waits until the house's stream has flowed for a while (and, for a picture to be taken,
    // until the app has shown `firstFrames` first frames in all), then tells the script
    // through the online count.
    bool countOnceFlowing(std::int64_t count, bool audioOnly = false, std::size_t firstFrames = 0) {
        const auto start = tagsSent(audioOnly);
        const bool flowing = testing_support::runUntil(
            [&] { return tagsSent(audioOnly) > start + 60 && firstFramesShown() >= firstFrames; }, 60s);
        userCount(count);
        return flowing;
    }
    void userCount(std::int64_t count) {
        control("__test/chat/emit", R"({"roomId":"30001","event":"usercount","data":{"roomid":30001,"usercount":)" +
                                        std::to_string(count) + "}}");
    }
    std::int64_t coins(const std::string& uid) {
        auto state = hook("__test/room/state?uid=" + uid);
        return state ? longLongForKey(state, "coins") : -1;
    }
    // What a user grabbed from the room's red packets.
    std::int64_t grabbed(const std::string& uid) {
        std::int64_t total = 0;
        auto state = hook("__test/redpack/state?roomId=30001");
        auto packets = state ? state->objectForKeyAs<base::Array>("packets") : nullptr;
        for (std::size_t i = 0; packets && i < packets->count(); ++i) {
            auto packet = base::as<base::Dictionary>(packets->objectAtIndex(i));
            auto grabs = packet ? packet->objectForKeyAs<base::Array>("grabs") : nullptr;
            for (std::size_t j = 0; grabs && j < grabs->count(); ++j) {
                auto grab = base::as<base::Dictionary>(grabs->objectAtIndex(j));
                auto who = grab ? stringForKey(grab, "uid") : nullptr;
                if (who && who->utf8() == uid) total += longLongForKey(grab, "coins");
            }
        }
        return total;
    }

    // Keeps the screenshots for a look by eye when QV_LIVEHOUSE_SHOTS names a folder.
    void TearDown() override {
        testing_support::keepShots("QV_LIVEHOUSE_SHOTS", folder_.path(), {".png", ".log", ".json"});
    }

};

TEST_F(LiveHouseRoomAcceptance, AViewerWatchesChatsGivesAndFollowsThePresentersThenIsKickedOut) {
    ASSERT_TRUE(standIn_->ready());
    control("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    control("__test/live/30001/presenter", R"({"anchorId":10201})");
    const std::int64_t before = coins("10231");
    const auto home = signedInHome("10231", "viewer");
    const pid_t app = startScript(home, "lh-room.script");
    ASSERT_GT(app, 0);

    bool ok = testing_support::awaitFile(shot("00-entered.png"), 120s, app) && countOnceFlowing(90, false, 1);
    ok = ok && testing_support::awaitFile(shot("01-open.png"), 60s, app);
    if (ok) {
        std::this_thread::sleep_for(1s);
        userCount(91);
    }
    ok = ok && testing_support::awaitFile(shot("05-star.png"), 120s, app);
    std::vector<std::string> beforeSwitch;
    if (ok) {
        beforeSwitch = roomRequests();
        control("__test/live/30001/presenter", R"({"anchorId":10202})");
        emit("flashinfo", R"({"m":"stop"})");
        std::this_thread::sleep_for(1s);
        userCount(92);
    }
    ok = ok && testing_support::awaitFile(shot("06-stopped.png"), 60s, app);
    if (ok) {
        emit("flashinfo", R"({"m":"start"})");
        ok = countOnceFlowing(96, false, 2);
    }
    ok = ok && testing_support::awaitFile(shot("08-fullscreen.png"), 60s, app);
    if (ok) {
        emit("chatMessage", R"({"i":"10232","n":"观众乙","m":"飞过去的一句话","l":3})");
        userCount(93);
    }
    ok = ok && testing_support::awaitFile(shot("10-portrait.png"), 60s, app);
    if (ok) control("__test/redpack/assign", R"({"roomId":"30001","coins":100,"parts":5,"slogan":"周末现场的红包"})");
    ok = ok && testing_support::awaitFile(shot("11-envelope.png"), 60s, app);
    if (ok) {
        // Held from here: a loaded machine may take longer than the packet's validity to
        // grab it, and the packet must not expire on the stand-in's real-time clock meanwhile.
        control("__test/redpack/clock", R"({"advanceMs":5000,"hold":true})");
        userCount(97);
    }
    ok = ok && testing_support::awaitFile(shot("12-grabbed.png"), 90s, app);
    control("__test/redpack/clock", R"({"hold":false})");
    std::vector<std::string> beforeBackground;
    if (ok) {
        beforeBackground = roomRequests();
        // The reopened room says it is back once its stream flows again.
        ok = testing_support::runUntil([&] { return countStarting(roomRequests(), "v1/room/get?") > 1; }, 60s) &&
             countOnceFlowing(94);
    }
    ok = ok && testing_support::awaitFile(shot("13-reopened.png"), 60s, app);
    if (ok) {
        control("__test/chat/emit",
                R"({"roomId":"30001","event":"userRoomKickout","data":{"roomid":30001,"targetuserid":"10231","body":{}}})");
    }
    ok = ok && testing_support::awaitFile(shot("15-left.png"), 60s, app);
    const int result = finish(app);
    ASSERT_TRUE(ok) << log("lh-room.script");
    EXPECT_EQ(result, 0) << log("lh-room.script");

    // One opening as recorded: the visit, the profile, the stream and both resolvers.
    EXPECT_EQ(countStarting(beforeSwitch, "v1/tj_a"), 1);
    EXPECT_EQ(countStarting(beforeSwitch, "v1/room/get?"), 1);
    EXPECT_EQ(countStarting(beforeSwitch, "v2/stream/get"), 1);
    EXPECT_EQ(countStarting(beforeSwitch, "lh/resolve"), 2);
    for (const auto& request : beforeSwitch) {
        if (request.rfind("v1/room/get?", 0) == 0) {
            EXPECT_NE(request.find("roomFlag=1"), std::string::npos) << request;
        }
    }
    // The presenter's start resolved the stream again; the foreground opened the room again.
    EXPECT_EQ(countStarting(beforeBackground, "v2/stream/get"), 2);
    EXPECT_EQ(countStarting(beforeBackground, "v1/room/get?"), 1);
    EXPECT_EQ(countStarting(roomRequests(), "v1/room/get?"), 2);

    // The red band of 10201 plays and moves; then 10202's green.
    auto first = gfx::Bitmap::readPng(shot("01-open.png"));
    auto second = gfx::Bitmap::readPng(shot("02-moving.png"));
    auto green = gfx::Bitmap::readPng(shot("07-green.png"));
    ASSERT_TRUE(first.ok() && second.ok() && green.ok());
    const gfx::Rect video{0, 70, 260, 70};
    EXPECT_GT(lhPixelsLike(*first, gfx::Color::fromRgb(0xFF0000), video), 20000);
    EXPECT_GT(lhPixelsChanged(*first, *second, {0, 0, 375, 210}), 500);
    EXPECT_GT(lhPixelsLike(*green, gfx::Color::fromRgb(0x00FF00), video), 20000);
    EXPECT_LT(lhPixelsLike(*green, gfx::Color::fromRgb(0xFF0000), video), 500);

    // The line, the gift and the star went out as the room sends them.
    bool chatted = false, gave = false, starred = false;
    for (const auto& entry : sent("10231")) {
        if (!entry.refusal.empty() || !entry.data) continue;
        auto text = [&](const char* key) {
            auto value = stringForKey(entry.data, key);
            return value ? value->utf8() : std::string();
        };
        if (entry.event == "Chat") chatted = text("ai") == "10201" && text("r") == "30001" && text("m") == "大家好";
        if (entry.event == "SendGift") gave = text("ti") == "10202" && text("r") == "30001";
        if (entry.event == "SendStar") starred = longLongForKey(entry.data, "q") == 1;
    }
    EXPECT_TRUE(chatted);
    EXPECT_TRUE(gave);
    EXPECT_TRUE(starred);
    // The gift ("20星币") was paid for and the grabbed share of the red packet
    // paid in; the share is random and may equal the price.
    const std::int64_t share = grabbed("10231");
    EXPECT_GT(share, 0);
    EXPECT_EQ(coins("10231"), before - 20 + share);

    // The stop showed the recommendation panel over the picture.
    std::ifstream stopped(shot("06-stopped.json"));
    const std::string panel{std::istreambuf_iterator<char>(stopped), std::istreambuf_iterator<char>()};
    EXPECT_NE(panel.find("\"class\": \"QVPlayerRecommendView\", \"frame\": [0, 0, 375, 210], \"hidden\": false"),
              std::string::npos);
    EXPECT_NE(panel.find("主播暂时不在,看看其他直播吧"), std::string::npos);
    // In full screen the peer's line flew over the picture.
    std::ifstream danmaku(shot("09-danmaku.json"));
    const std::string flying{std::istreambuf_iterator<char>(danmaku), std::istreambuf_iterator<char>()};
    EXPECT_NE(flying.find("飞过去的一句话"), std::string::npos);
}

TEST_F(LiveHouseRoomAcceptance, OnAMobileNetworkTheViewerChoosesTheSoundAlone) {
    ASSERT_TRUE(standIn_->ready());
    control("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    control("__test/live/30001/presenter", R"({"anchorId":10201})");
    const auto home = signedInHome("10231", "cellular", "cellular");
    const pid_t app = startScript(home, "lh-cellular.script");
    ASSERT_GT(app, 0);
    // The sound alone flows from its own address before the script hears of it.
    bool ok = testing_support::awaitFile(shot("c1-question.png"), 120s, app) && countOnceFlowing(95, true);
    ok = ok && testing_support::awaitFile(shot("c2-sound.png"), 60s, app);
    const int result = finish(app);
    ASSERT_TRUE(ok) << log("lh-cellular.script");
    EXPECT_EQ(result, 0) << log("lh-cellular.script");
}

} // namespace
