// Gift effects in the headless app, scripted against the stand-in, from a
// fresh data root with a signed-in viewer on Wi-Fi:
//  - 8 s after launch every listed pack downloads; the hostile one writes
//    nothing outside its folder;
//  - in a show room another viewer's frame gift of 3 plays with its badge and
//    twenty stars rain;
//  - after a relaunch (the stored code goes, nothing downloads) like taps in
//    a phone broadcast raise hearts at once and go out as one "UserPraise"
//    per 2 s; the drop they win is collected by the next tap, its claim is
//    recorded, and the popup shows its message 2 s later.
// The test posts to the stand-in between the script's steps, paced by the
// screenshots the script writes and its `await`.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "tests/effects/EffectsTesting.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Sampled pixels that differ between two shots inside a rectangle (pixels).
int effectsChangedPixels(const gfx::Bitmap& a, const gfx::Bitmap& b, int x0, int y0, int x1, int y1) {
    int changed = 0;
    for (int y = y0; y < y1; y += 6)
        for (int x = x0; x < x1; x += 6) changed += a.pixel(x, y).isClose(b.pixel(x, y), 0.08) ? 0 : 1;
    return changed;
}

// Gold pixels (the badge's digits and the stars) inside a rectangle.
int effectsGoldPixels(const gfx::Bitmap& shot, int x0, int y0, int x1, int y1) {
    int gold = 0;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2) {
            const auto c = shot.pixel(x, y);
            gold += c.red > 0.9 && c.green > 0.65 && c.green < 0.9 && c.blue < 0.35 ? 1 : 0;
        }
    return gold;
}

class GiftEffectsAcceptance : public testing_support::HeadlessAppTest {
protected:
    GiftEffectsAcceptance() : HeadlessAppTest("qv-effects-acceptance") {}

    const std::string& api() const { return standIn_->baseUrl(); }
    long post(const std::string& path, const std::string& json) const {
        return effects_testing::postJson(api(), path, json);
    }
    base::ObjectPtr get(const std::string& path) const { return effects_testing::getData(api(), path); }

    fs::path signedInHome(const std::string& userId, const std::string& name) {
        fs::create_directories(folder_.path() / "homes");
        const auto home = HeadlessAppTest::signedInHome(userId, "homes/" + name);
        // The device is on Wi-Fi.
        testing_support::setDeviceNetworkType(home, "wifi");
        return home;
    }
    pid_t startScript(const std::filesystem::path& home, const std::string& name, const std::string& script,
                      const std::vector<std::string>& extra = {}) {
        return startNamedScript(QV_QUENVAR_PATH, home, name, script, statsAndHosts(), extra);
    }
    void emit(const std::string& roomId, const std::string& event, const std::string& dataJson) {
        post("__test/chat/emit", R"({"roomId":")" + roomId + R"(","event":")" + event + R"(","data":)" + dataJson + "}");
    }
    void count(const std::string& roomId, int n) {
        emit(roomId, "usercount", R"({"roomid":)" + roomId + R"(,"usercount":)" + std::to_string(n) + "}");
    }
    // What clients sent the chat server, as (event, from, data) with the refused ones left out.
    struct Sent {
        std::string event, from;
        base::DictionaryPtr data;
    };
    std::vector<Sent> sent() const {
        std::vector<Sent> list;
        auto state = base::as<base::Dictionary>(get("__test/chat/state"));
        auto log = state ? state->objectForKeyAs<base::Array>("log") : nullptr;
        if (!log) return list;
        for (const auto& item : *log) {
            auto entry = base::as<base::Dictionary>(item);
            if (!entry || entry->objectForKey("refused")) continue;
            auto event = stringForKey(entry, "event");
            auto from = stringForKey(entry, "from");
            list.push_back({event ? event->utf8() : "", from ? from->utf8() : "", entry->objectForKeyAs<base::Dictionary>("data")});
        }
        return list;
    }
    std::size_t claims() const {
        auto state = base::as<base::Dictionary>(get("__test/chat/state"));
        auto list = state ? state->objectForKeyAs<base::Array>("claims") : nullptr;
        return list ? list->count() : 0;
    }

    void TearDown() override {
        // QV_EFFECTS_SHOTS=DIR keeps the screenshots and logs for a look by eye.
        testing_support::keepShots("QV_EFFECTS_SHOTS", folder_.path(), {});
    }

};

TEST_F(GiftEffectsAcceptance, PacksGiftsStarsLikesAndADrop) {
    ASSERT_TRUE(standIn_->ready());
    post("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    ASSERT_EQ(post("__test/effects", R"({"list":"with-hostile","code":"fx-1","slowMs":0,"clearRecords":true})"), 200);
    ASSERT_EQ(post("__test/room/balance", R"({"uid":10102,"coins":5000})"), 200);
    ASSERT_EQ(post("__test/chat/praise", R"({"dropAfter":5})"), 200);
    const auto home = signedInHome("10101", "viewer");
    const auto outside = effects_testing::tree(home.parent_path(), "viewer");

    // ---- the first launch: packs, then a show room.
    const pid_t first = startScript(
        home, "first",
        "wait 10\nsettle\nscreenshot " + shot("packs.png").string() + "\ntap \"星光小鹿\"\nawait \"1521\" 60\nwait 1\n"
        "settle\nscreenshot " + shot("room.png").string() + "\nawait \"1530\" 60\nwait 0.6\nscreenshot " +
            shot("gift.png").string() + "\nawait \"1540\" 60\nwait 2.5\nscreenshot " + shot("stars.png").string() +
            "\n");
    ASSERT_GT(first, 0);
    bool inRoom = testing_support::awaitFile(shot("room.png"), 90s);
    bool gifted = false, rained = false;
    if (inRoom) {
        post("__test/chat/peer", R"({"roomId":"20001","userId":10102,"events":[{"afterMs":300,"event":"SendGift",)"
                                 R"("data":{"g":"5","q":3,"ti":"10001"}}]})");
        gifted = testing_support::runUntil([&] {
            for (const auto& s : sent()) if (s.event == "SendGift" && s.from == "10102") return true;
            return false;
        }, 30s);
        if (gifted) count("20001", 1530);
        gifted = gifted && testing_support::awaitFile(shot("gift.png"), 60s);
        if (gifted) {
            emit("20001", "sendStar", R"({"roomid":20001,"body":{"i":"10102","n":"被禁的小号","q":20}})");
            count("20001", 1540);
        }
        rained = gifted && testing_support::awaitFile(shot("stars.png"), 60s);
    }
    post("__test/chat/peer/stop", "{}");
    const int firstResult = finish(first);
    ASSERT_TRUE(inRoom) << log("first");
    ASSERT_TRUE(gifted) << log("first");
    ASSERT_TRUE(rained) << log("first");
    EXPECT_EQ(firstResult, 0) << log("first");

    // Every listed pack came once; the hostile one left nothing outside its folder.
    const auto downloads = effects_testing::downloads(api());
    std::set<std::string> fetched;
    for (const auto& d : downloads) fetched.insert(d.id);
    EXPECT_EQ(fetched, (std::set<std::string>{"2", "5", "8", "11", "14", "17", "20"}));
    EXPECT_EQ(effects_testing::codesSeen(api()), (std::vector<std::string>{"lzn_naxhy_tsa_krqu"}));
    const auto cache = home / "Library" / "Caches" / "frame_effect";
    for (const auto& entry : effects_testing::tree(cache)) {
        const fs::path relative(entry);
        EXPECT_EQ(entry.find("-> link"), std::string::npos) << entry;
        const auto first = relative.begin()->string();
        EXPECT_TRUE(first == "2" || first == "5" || first == "8" || first == "11" || first == "14" || first == "17" ||
                    first == "20")
            << entry;
        if (std::distance(relative.begin(), relative.end()) == 2) {
            EXPECT_EQ(relative.filename().string(), "10" + first) << entry;  // only the pack folder
        }
    }
    for (const char* gift : {"2", "5", "8", "11", "14", "17"}) {
        EXPECT_TRUE(fs::exists(cache / gift / (std::string("10") + gift) / "_total_.json")) << gift;
    }
    EXPECT_FALSE(fs::exists(cache / "20" / "1020" / "_total_.json"));
    EXPECT_FALSE(fs::exists("/tmp/quenvar-effect-absolute.png"));
    EXPECT_EQ(effects_testing::tree(home.parent_path(), "viewer"), outside);

    // The frame effect plays over the room with its badge; then the stars.
    auto room = gfx::Bitmap::readPng(shot("room.png"));
    auto gift = gfx::Bitmap::readPng(shot("gift.png"));
    auto stars = gfx::Bitmap::readPng(shot("stars.png"));
    ASSERT_TRUE(room.ok() && gift.ok() && stars.ok());
    // Its bottom three quarters down the square the width spans: 0.75 × 375 points.
    EXPECT_GT(effectsGoldPixels(*gift, 450, 420, 750, 562), effectsGoldPixels(*room, 450, 420, 750, 562) + 40)
        << "the ×3 badge at the right";
    EXPECT_GT(effectsChangedPixels(*room, *gift, 0, 0, 750, 750), 40) << "the effect's actors";
    EXPECT_GT(effectsGoldPixels(*stars, 0, 0, 750, 1334), effectsGoldPixels(*room, 0, 0, 750, 1334) + 60)
        << "the stars";

    // ---- the relaunch: a phone broadcast, likes and a drop. The list now
    // names the good packs only, all of them on the disk.
    ASSERT_EQ(post("__test/effects", R"({"list":"normal"})"), 200);
    const auto before = effects_testing::downloads(api()).size();
    const pid_t second = startScript(
        home, "second",
        "wait 2\nsettle\nawait \"手机主播小叶\" 60\nwait 9\nsettle\n"
        "tap 347 642\ntap 347 642\ntap 347 642\nwait 0.4\nscreenshot " + shot("hearts.png").string() + "\n"
        "wait 2.2\ntap 347 642\ntap 347 642\nawait \"4321\" 60\nwait 1\ntap 347 642\nwait 0.5\nscreenshot " +
            shot("bonus.png").string() + "\nawait \"点赞掉落：你获得了幸运礼物 ×1\" 30\nwait 0.6\nsettle\nscreenshot " +
            shot("popup.png").string() + "\n",
        {"--launch-url", "qv://room/20004?rt=8"});
    ASSERT_GT(second, 0);
    // Five likes gathered: the drop is on its way; the count lets the script tap again.
    const bool liked = testing_support::runUntil([&] {
        long total = 0;
        for (const auto& s : sent())
            if (s.event == "UserPraise" && s.from == "10101") total += longLongForKey(ModelValueDictionary(s.data), "c", 0);
        return total >= 5;
    }, 90s);
    if (liked) {
        testing_support::runFor(500ms);
        count("20004", 4321);
    }
    const bool popped = liked && testing_support::awaitFile(shot("popup.png"), 60s);
    const int secondResult = finish(second);
    post("__test/shell/switches", "{}");
    post("__test/effects", R"({"list":"normal"})");
    ASSERT_TRUE(liked) << log("second");
    ASSERT_TRUE(popped) << log("second");
    EXPECT_EQ(secondResult, 0) << log("second");

    // One request per 2 s with what gathered, then the claim.
    std::vector<long> counts;
    int claimsSent = 0;
    for (const auto& s : sent()) {
        if (s.event != "UserPraise" || s.from != "10101") continue;
        if (longLongForKey(ModelValueDictionary(s.data), "wid", 0) != 0) {
            ++claimsSent;
        } else {
            counts.push_back(static_cast<long>(longLongForKey(ModelValueDictionary(s.data), "c", 0)));
        }
    }
    long total = 0;
    for (long c : counts) total += c;
    EXPECT_EQ(total, 5);
    EXPECT_LE(counts.size(), 3u) << "likes go out gathered, not one request per tap";
    EXPECT_EQ(claimsSent, 1);
    EXPECT_EQ(claims(), 1u);
    // The relaunch sent the stored code and downloaded nothing.
    const auto codes = effects_testing::codesSeen(api());
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[1], "fx-1");
    EXPECT_EQ(effects_testing::downloads(api()).size(), before);

    auto hearts = gfx::Bitmap::readPng(shot("hearts.png"));
    auto popup = gfx::Bitmap::readPng(shot("popup.png"));
    ASSERT_TRUE(hearts.ok() && popup.ok());
    int orange = 0;
    for (int y = 300; y < 1240; y += 2)
        for (int x = 600; x < 750; x += 2) {
            const auto c = hearts->pixel(x, y);
            orange += c.red > 0.9 && c.green > 0.4 && c.green < 0.7 && c.blue < 0.25 ? 1 : 0;
        }
    EXPECT_GT(orange, 30) << "the viewer's own hearts rise at the right";
    int white = 0;
    for (int y = 420; y < 900; y += 4)
        for (int x = 160; x < 590; x += 4) white += popup->pixel(x, y).isClose(gfx::Color::whiteColor(), 0.02) ? 1 : 0;
    EXPECT_GT(white, 2000) << "the drop's popup in the middle";
}

} // namespace
