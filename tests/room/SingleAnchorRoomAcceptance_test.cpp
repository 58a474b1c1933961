// The single-anchor room in the headless app, scripted against the stand-in:
// a signed-in viewer opens the living show room from Discover and watches
// the picture move under the room's count; the anchor going off the air
// brings the live-over page and coming back plays again. The test posts to
// the stand-in between the script's steps, paced by the screenshots the
// script writes and its `await`.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <thread>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/gfx/Bitmap.h"
#include "platform/media/capture/CaptureFilters.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;

// How many sampled pixels of the video's middle differ between two shots.
int roomAcceptanceChangedPixels(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    int changed = 0;
    for (int y = 300; y < 1000; y += 8)
        for (int x = 40; x < 710; x += 8) changed += a.pixel(x, y).isClose(b.pixel(x, y), 0.05) ? 0 : 1;
    return changed;
}

// Share of skin-coloured pixels in the middle of a shot (where the anchor's oval is).
double roomAcceptanceSkinShare(const gfx::Bitmap& shot) {
    int skin = 0, total = 0;
    for (int y = shot.height() * 35 / 100; y < shot.height() * 55 / 100; y += 4)
        for (int x = shot.width() * 40 / 100; x < shot.width() * 60 / 100; x += 4) {
            const auto c = shot.pixel(x, y);
            skin += media::isSkinColor({static_cast<float>(c.red), static_cast<float>(c.green), static_cast<float>(c.blue)});
            ++total;
        }
    return total ? static_cast<double>(skin) / total : 0;
}

class SingleAnchorRoomAcceptance : public testing_support::HeadlessAppTest {
protected:
    // QV_ROOM_SHOTS=DIR keeps the screenshots and logs for a look by eye.
    void TearDown() override { testing_support::keepShots("QV_ROOM_SHOTS", folder_.path(), {".png", ".log"}); }
    // The play records the statistics host holds for a room, by kind.
    // Whether the stand-in has taken a request to this path.
    bool standInTook(const std::string& path) const {
        testing_support::StandInSession session(*standIn_);
        auto log = base::as<base::Dictionary>(session.hook("__test/log"));
        auto list = log ? log->objectForKeyAs<base::Array>("log") : nullptr;
        if (!list) return false;
        for (const auto& entry : *list)
            if (auto taken = stringForKey(base::as<base::Dictionary>(entry), "path"); taken && taken->utf8() == path)
                return true;
        return false;
    }
    std::vector<std::string> playRecordKinds(const std::string& roomId) const {
        testing_support::StandInSession session(*standIn_);
        std::vector<std::string> kinds;
        auto stats = base::as<base::Dictionary>(session.hook("__test/stats"));
        auto list = stats ? stats->objectForKeyAs<base::Array>("records") : nullptr;
        if (!list) return kinds;
        for (const auto& entry : *list) {
            auto query = base::as<base::Dictionary>(base::as<base::Dictionary>(entry)->objectForKey("query"));
            auto room = query ? stringForKey(query, "r") : nullptr;
            if (room && room->utf8() == roomId) kinds.push_back(stringForKey(query, "t")->utf8());
        }
        return kinds;
    }
    pid_t startScript(const std::filesystem::path& home, const std::string& name, const std::string& script,
                      const std::vector<std::string>& extra = {}) {
        return startNamedScript(QV_QUENVAR_PATH, home, name, script, statsAndHosts(), extra);
    }
    void emit(const std::string& roomId, const std::string& event, const std::string& dataJson) {
        links_testing::linksPostJson(standIn_->baseUrl(), "__test/chat/emit",
                                     R"({"roomId":")" + roomId + R"(","event":")" + event + R"(","data":)" + dataJson + "}");
    }

};

TEST_F(SingleAnchorRoomAcceptance, AViewerWatchesTheShowRoomUntilTheAnchorLeavesAndComesBack) {
    ASSERT_TRUE(standIn_->ready());
    links_testing::linksPostJson(standIn_->baseUrl(), "__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    const auto home = signedInHome("10101", "viewer");
    // Each count the test sends lets the script go on once the picture it
    // waits for is there; the awaits keep the app's clock with real time.
    const pid_t app = startScript(
        home, "viewer",
        "wait 2\nsettle\ntap \"星光小鹿\"\nawait \"1521\" 60\nawait \"1530\" 60\n"
        "screenshot " + shot("watch-1.png").string() + "\nawait \"1531\" 60\n"
        "screenshot " + shot("watch-2.png").string() + "\n"
        "await \"直播已结束\" 60\nsettle\nscreenshot " + shot("over.png").string() + "\n"
        "await \"1600\" 60\nexpect-no \"直播已结束\"\nscreenshot " + shot("again-1.png").string() + "\n"
        "await \"1601\" 60\nscreenshot " + shot("again-2.png").string() + "\n");
    ASSERT_GT(app, 0);
    auto count = [&](int n) { emit("20001", "usercount", R"({"roomid":20001,"usercount":)" + std::to_string(n) + "}"); };
    auto played = [&](std::size_t times) {
        return testing_support::runUntil([&] {
            const auto kinds = playRecordKinds("20001");
            return static_cast<std::size_t>(std::count(kinds.begin(), kinds.end(), "mpr")) >= times;
        }, 60s);
    };
    bool watched = played(1);
    if (watched) count(1530);
    watched = watched && testing_support::awaitFile(shot("watch-1.png"), 60s);
    if (watched) count(1531);
    watched = watched && testing_support::awaitFile(shot("watch-2.png"), 60s);
    if (watched) emit("20001", "flashinfo", R"({"roomid":20001,"body":{"m":"stop"}})");
    const bool over = watched && testing_support::awaitFile(shot("over.png"), 90s);
    bool again = false;
    if (over) {
        emit("20001", "flashinfo", R"({"roomid":20001,"body":{"m":"start"}})");
        again = played(2);
        if (again) count(1600);
        again = again && testing_support::awaitFile(shot("again-1.png"), 60s);
        if (again) count(1601);
    }
    const int result = finish(app);
    links_testing::linksPostJson(standIn_->baseUrl(), "__test/shell/switches", "{}");
    ASSERT_TRUE(watched) << log("viewer");
    ASSERT_TRUE(over) << log("viewer");
    ASSERT_TRUE(again) << log("viewer");
    EXPECT_EQ(result, 0) << log("viewer");

    auto first = gfx::Bitmap::readPng(shot("watch-1.png"));
    auto second = gfx::Bitmap::readPng(shot("watch-2.png"));
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_GT(roomAcceptanceChangedPixels(*first, *second), 50) << "the test pattern moves";
    auto again1 = gfx::Bitmap::readPng(shot("again-1.png"));
    auto again2 = gfx::Bitmap::readPng(shot("again-2.png"));
    ASSERT_TRUE(again1.ok() && again2.ok());
    EXPECT_GT(roomAcceptanceChangedPixels(*again1, *again2), 50) << "it plays again";
    const auto kinds = playRecordKinds("20001");
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "mpr"), kinds.end()) << "the stand-in holds the play record";
}

// The phone anchor goes live from the centre button; the anchor and a viewer
// of the room see the camera's oval; ending the show gives the viewer the live-over page
// and the anchor the show's statistics.
TEST_F(SingleAnchorRoomAcceptance, AnAnchorGoesLiveAViewerWatchesAndTheShowEnds) {
    ASSERT_TRUE(standIn_->ready());
    links_testing::linksPostJson(standIn_->baseUrl(), "__test/shell/switches",
                                 R"({"goLive":"SUCCESS","versionCheck":{"tactics":0}})");
    const auto anchorHome = signedInHome("10003", "anchor");
    const auto viewerHome = signedInHome("10101", "watcher");
    // The anchor looks at his own picture on counts the test sends, a second
    // apart until one shows him (the camera flashes white once a second).
    constexpr int kAnchorLooks = 6;
    const auto anchorLook = [&](int i) { return shot("anchor-seen-" + std::to_string(i) + ".png"); };
    std::string anchorLooks;
    for (int i = 0; i < kAnchorLooks; ++i)
        anchorLooks += "await \"" + std::to_string(780 + i) + "\" " + (i == 0 ? "600" : "60") + "\nsettle\nscreenshot " +
                       anchorLook(i).string() + "\n";
    const pid_t anchor = startScript(
        anchorHome, "anchor",
        "wait 2\nsettle\ntap 187 642\nawait \"开始直播\" 60\nwait 1\nsettle\ntap \"开始直播\"\n"
        "await \"结束直播\" 60\nwait 2\nsettle\nscreenshot " + shot("anchor-live.png").string() + "\n"
        + anchorLooks + "tap \"结束直播\"\nawait \"确定要结束直播吗?\" 30\ntap \"确定\"\n"
        "await \"直播时长\" 60\nsettle\nscreenshot " + shot("anchor-over.png").string() + "\n");
    ASSERT_GT(anchor, 0);
    // Live once the platform heard so (the publisher tells it a few seconds
    // after the uploader took the stream): a viewer arriving earlier finds the
    // anchor off the air.
    const bool live = testing_support::awaitFile(shot("anchor-live.png"), 150s) &&
                      testing_support::runUntil([&] { return standInTook("v1/people/20003/start_live"); }, 60s);
    pid_t viewer = -1;
    bool watched = false;
    double skin = 0;
    // The viewer looks up to this many times, a second apart, each look on a
    // count the test sends: on a loaded machine the relayed picture can lag
    // behind the first frame the player reported.
    constexpr int kLooks = 8;
    const auto look = [&](int i) { return shot("viewer-live-" + std::to_string(i) + ".png"); };
    std::string looks;
    // The first count comes once the viewer plays: on a loaded machine the
    // anchor's encoder runs slowly, its key frames come tens of seconds apart
    // and the player may time out and try again before one comes.
    for (int i = 0; i < kLooks; ++i) {
        looks += "await \"" + std::to_string(555 + i) + "\" " + (i == 0 ? "300" : "60") + "\nsettle\nscreenshot " +
                 look(i).string() + "\n";
    }
    if (live) {
        viewer = startScript(viewerHome, "watcher",
                             "wait 2\nsettle\nawait \"手机主播小树\" 60\n" + looks +
                             "await \"直播已结束\" 120\nsettle\nscreenshot " + shot("viewer-over.png").string() + "\n",
                             {"--launch-url", "qv://room/20003?rt=8"});
        // Once the viewer plays, a count lets its script take the picture.
        watched = testing_support::runUntil([&] {
            const auto kinds = playRecordKinds("20003");
            return std::find(kinds.begin(), kinds.end(), "mpr") != kinds.end();
        }, 300s);
        for (int i = 0; watched && i < kLooks; ++i) {
            if (i > 0 && skin <= 0.3) std::this_thread::sleep_for(1s);
            emit("20003", "usercount", fmt::format(R"({{"roomid":20003,"usercount":{}}})", 555 + i));
            watched = testing_support::awaitFile(look(i), 60s);
            if (!watched || skin > 0.3) continue;
            auto seen = gfx::Bitmap::readPng(look(i));
            if (seen.ok()) skin = roomAcceptanceSkinShare(*seen);
        }
    }
    // The anchor looks once the viewer has, then ends the show.
    double anchorSkin = 0;
    std::string anchorSeen;
    for (int i = 0; live && i < kAnchorLooks; ++i) {
        if (i > 0 && anchorSkin <= 0.3) std::this_thread::sleep_for(1s);
        emit("20003", "usercount", fmt::format(R"({{"roomid":20003,"usercount":{}}})", 780 + i));
        if (!testing_support::awaitFile(anchorLook(i), 60s)) break;
        if (anchorSkin > 0.3) continue;
        auto seen = gfx::Bitmap::readPng(anchorLook(i));
        if (!seen.ok()) continue;
        anchorSkin = roomAcceptanceSkinShare(*seen);
        const auto middle = seen->pixel(seen->width() / 2, seen->height() * 45 / 100);
        anchorSeen += fmt::format(" look {}: skin {:.2f}, middle rgb({:.2f}, {:.2f}, {:.2f});", i, anchorSkin,
                                  middle.red, middle.green, middle.blue);
    }
    const int anchorResult = finish(anchor);
    const int viewerResult = finish(viewer);
    links_testing::linksPostJson(standIn_->baseUrl(), "__test/shell/switches", "{}");
    ASSERT_TRUE(live) << log("anchor");
    ASSERT_TRUE(watched) << log("watcher") << "\n--- the anchor ---\n" << log("anchor");
    EXPECT_EQ(anchorResult, 0) << log("anchor");
    EXPECT_EQ(viewerResult, 0) << log("watcher");

    EXPECT_GT(skin, 0.3) << "the viewer sees the anchor's oval";
    // Looked at once the viewer has seen him: on a loaded machine the
    // camera's first picture can come after the show started.
    EXPECT_GT(anchorSkin, 0.3) << "the anchor sees himself while live:" << anchorSeen << "\n" << log("anchor");
}

} // namespace
