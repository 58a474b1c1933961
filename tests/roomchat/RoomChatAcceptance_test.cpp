// The single-anchor room's chat in the headless app, scripted against the
// stand-in (tests/roomchat/*.script): viewer 看客老王 opens show room 20001
// from Discover; a peer viewer run by the stand-in enters and speaks, has a
// line refused, sends three gifts in a combo and a horn; the anchor speaks;
// 200 lines flood in; the hint counts a line read above the end and its tap
// goes back down; a long press offers the menu. Then the phone broadcast
// 20004: no band, no menu. The test posts to the stand-in between the
// script's steps, paced by the screenshots the script writes.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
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

// How many pixels of a shot's area (points) are close to `color`.
int roomChatPixelsLike(const gfx::Bitmap& shot, gfx::Color color, gfx::Rect area) {
    return testing_support::pixelsLike(shot, color, area, 0.06);
}

class RoomChatAcceptance : public testing_support::HeadlessAppTest {
protected:
    pid_t startScript(const std::filesystem::path& home, const std::string& scriptName,
                      const std::vector<std::string>& extra = {}) {
        return startScriptFile(QV_QUENVAR_PATH, home, std::filesystem::path(QV_ROOMCHAT_SCRIPTS) / scriptName, extra);
    }
    void control(const std::string& path, const std::string& json) {
        links_testing::linksPostJson(standIn_->baseUrl(), path, json);
    }
    void emit(const std::string& roomId, const std::string& event, const std::string& body) {
        control("__test/chat/emit", R"({"roomId":")" + roomId + R"(","event":")" + event + R"(","data":{"roomid":)" +
                                        roomId + R"(,"body":)" + body + "}}");
    }
    // What the chat server recorded of a sender's events: (event, refusal text or "").
    std::vector<std::pair<std::string, std::string>> sent(const std::string& from) {
        testing_support::StandInSession session(*standIn_);
        std::vector<std::pair<std::string, std::string>> out;
        auto state = base::as<base::Dictionary>(session.hook("__test/chat/state"));
        auto list = state ? state->objectForKeyAs<base::Array>("log") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto sender = stringForKey(entry, "from");
            if (!sender || sender->utf8() != from) continue;
            auto refused = entry->objectForKeyAs<base::Dictionary>("refused");
            auto text = refused ? stringForKey(refused, "m") : nullptr;
            out.emplace_back(stringForKey(entry, "event")->utf8(), text ? text->utf8() : "");
        }
        return out;
    }
    bool peerEntered() {
        testing_support::StandInSession session(*standIn_);
        auto state = base::as<base::Dictionary>(session.hook("__test/chat/state"));
        auto list = state ? state->objectForKeyAs<base::Array>("log") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto data = entry ? entry->objectForKeyAs<base::Dictionary>("data") : nullptr;
            auto uid = data ? stringForKey(data, "uid") : nullptr;
            if (stringForKey(entry, "event")->utf8() == "enter" && uid && uid->utf8() == "10241") return true;
        }
        return false;
    }

    // Keeps the screenshots for a look by eye when QV_ROOMCHAT_SHOTS names a folder.
    void TearDown() override { testing_support::keepShots("QV_ROOMCHAT_SHOTS", folder_.path()); }

};

std::string roomChatHan(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "字";
    return out;
}

TEST_F(RoomChatAcceptance, AViewersShowRoomChatAndAPhoneBroadcastWithoutBandOrMenu) {
    ASSERT_TRUE(standIn_->ready());
    control("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    const auto home = signedInHome("10101", "viewer");
    const pid_t app = startScript(home, "show-room.script");
    ASSERT_GT(app, 0);

    bool ok = testing_support::awaitFile(shot("open.png"), 120s);
    if (ok) {
        control("__test/chat/peer",
                R"({"roomId":"20001","userId":10241,"events":[)"
                R"({"afterMs":1500,"event":"Chat","data":{"m":"大家好，我是小李","ai":"10001","r":"20001"}},)"
                R"({"afterMs":2000,"event":"Chat","data":{"m":")" + roomChatHan(51) + R"(","ai":"10001","r":"20001"}}]})");
        ok = testing_support::runUntil([&] { return peerEntered(); }, 30s);
        // A second viewer comes in right after: one entrance row for both.
        if (ok) emit("20001", "enterMessage", R"({"i":"10242","n":"老观众阿强","l":5,"oms":["103"]})");
    }
    ok = ok && testing_support::awaitFile(shot("menu.png"), 90s);
    if (ok) emit("20001", "chatMessage", R"({"i":"10001","n":"星光小鹿","m":"欢迎小李，谢谢支持"})");
    // The peer's gifts and horn go out once the script waits for their combo:
    // sent earlier, the combo could end on the app's clock before it looked.
    ok = ok && testing_support::awaitFile(shot("anchor.png"), 90s);
    if (ok) {
        const std::string gift = R"({"g":"10","q":1,"ti":"10001","r":"20001"})";
        control("__test/chat/peer",
                R"({"roomId":"20001","userId":10241,"events":[)"
                R"({"afterMs":0,"event":"SendGift","data":)" + gift + "},"
                R"({"afterMs":600,"event":"SendGift","data":)" + gift + "},"
                R"({"afterMs":1200,"event":"SendGift","data":)" + gift + "},"
                R"({"afterMs":2000,"event":"GoldHorn","data":{"m":"小李的金喇叭来啦"}}]})");
    }
    // Once the peer's horn went out, a count lets the script look at the band.
    ok = ok && testing_support::awaitFile(shot("gifts.png"), 90s);
    ok = ok && testing_support::runUntil(
                   [&] {
                       for (const auto& [event, refusal] : sent("10241"))
                           if (event == "GoldHorn") return true;
                       return false;
                   },
                   60s);
    if (ok) control("__test/chat/emit", R"({"roomId":"20001","event":"usercount","data":{"roomid":20001,"usercount":1600}})");
    ok = ok && testing_support::awaitFile(shot("horn.png"), 90s);
    if (ok) control("__test/chat/push", R"({"roomId":"20001","count":200})");
    ok = ok && testing_support::awaitFile(shot("dragged.png"), 90s);
    if (ok) emit("20001", "chatMessage", R"({"i":"10242","n":"老观众阿强","m":"刚刚错过了什么"})");
    ok = ok && testing_support::awaitFile(shot("back.png"), 90s);
    control("__test/chat/peer/stop", "{}");
    const int result = finish(app);
    ASSERT_TRUE(ok) << log("show-room.script");
    EXPECT_EQ(result, 0) << log("show-room.script");

    // The server refused the peer's 51-character line; the rest went out.
    const auto peer = sent("10241");
    int refusedLines = 0, gifts = 0, horns = 0;
    for (const auto& [event, refusal] : peer) {
        if (event == "Chat" && refusal == "留言不能超过50个字") ++refusedLines;
        if (event == "SendGift" && refusal.empty()) ++gifts;
        if (event == "GoldHorn" && refusal.empty()) ++horns;
    }
    EXPECT_EQ(refusedLines, 1);
    EXPECT_EQ(gifts, 3);
    EXPECT_EQ(horns, 1);

    // The anchor's name is violet in the chat, 52 points above the bottom.
    auto anchor = gfx::Bitmap::readPng(shot("anchor.png"));
    ASSERT_TRUE(anchor.ok());
    EXPECT_GT(roomChatPixelsLike(*anchor, gfx::Color::fromRgb(0x9F8AFB), {0, 485, 280, 130}), 20);
    // The combo badge's outline (white) and its level-1 green show in the strip.
    auto gifted = gfx::Bitmap::readPng(shot("gifts.png"));
    ASSERT_TRUE(gifted.ok());
    EXPECT_GT(roomChatPixelsLike(*gifted, gfx::Color::fromRgb(0x50CA1A), {0, 388, 375, 89}), 20);
    // The hint is yellow where it should be, and gone after its tap.
    auto hint = gfx::Bitmap::readPng(shot("hint.png"));
    auto back = gfx::Bitmap::readPng(shot("back.png"));
    ASSERT_TRUE(hint.ok() && back.ok());
    EXPECT_GT(roomChatPixelsLike(*hint, gfx::Color::fromRgb(0xFFD955), {220, 587, 84, 25}), 200);
    EXPECT_EQ(roomChatPixelsLike(*back, gfx::Color::fromRgb(0xFFD955), {220, 587, 84, 25}), 0);

    // The living phone broadcast: rows, yet no band and no menu.
    const pid_t phone = startScript(home, "phone-room.script", {"--launch-url", "qv://room/20004?rt=8"});
    ASSERT_GT(phone, 0);
    const bool opened = testing_support::runUntil(
        [&] {
            emit("20004", "chatMessage", R"({"i":"10242","n":"老观众阿强","m":"手机上也来聊"})");
            emit("20004", "hornMessage", R"({"i":"10242","n":"老观众阿强","m":"手机上的喇叭"})");
            return std::filesystem::exists(shot("phone.png"));
        },
        90s);
    const int phoneResult = finish(phone);
    control("__test/shell/switches", "{}");
    ASSERT_TRUE(opened) << log("phone-room.script");
    EXPECT_EQ(phoneResult, 0) << log("phone-room.script");
}

} // namespace
