// The live-house chat as a viewer meets it: livehouse_chat_demo driven by
// room.script and comment.script against the stand-in, which plays the peer
// viewer, the anchor and the room's traffic between the script's steps
// (paced by the screenshots the script writes and its awaits).
#include <algorithm>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"
#include "tests/realtime/RealtimeFixture.h"
#include "tests/support/DemoProcess.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/ShotPixels.h"
#include "tests/support/StandIn.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// How long the demo (or the app) may take for a file its script writes, and for its run.
constexpr testing_support::DemoProcess::Limits kDemoLimits{90s, 120s};

// How many pixels of a region (points) are near a colour.
int pixelsNear(const gfx::Bitmap& shot, const gfx::Rect& points, gfx::Color color, double tolerance = 0.12) {
    return testing_support::pixelsLike(shot, color, points, tolerance);
}

class LiveHouseChatAcceptance : public testing_support::HeadlessAppTest {
protected:
    void SetUp() override { ASSERT_TRUE(standIn_->ready()); }
    // QV_LIVEHOUSE_KEEP=DIR keeps the screenshots and the demo's log for looking at.
    void TearDown() override {
        testing_support::keepShots("QV_LIVEHOUSE_KEEP", folder_.path(), {});
    }
    std::string post(const std::string& path, const std::string& json) {
        return realtime_testing::post(*standIn_, path, json);
    }
    std::optional<gfx::Bitmap> shot(const std::string& name) {
        auto bitmap = gfx::Bitmap::readPng(folder_.path() / name);
        if (!bitmap) return std::nullopt;
        return std::optional<gfx::Bitmap>(std::move(*bitmap));
    }
    static std::string line(int n) { return "第" + std::to_string(n) + "句"; }
    void emitLines(int from, int to) {
        for (int n = from; n <= to; ++n)
            post("__test/chat/emit", R"({"roomId":"30001","event":"chatMessage","data":{"roomid":30001,"body":)"
                                     R"({"i":"10232","n":"观众乙","m":")" + line(n) + R"("}}})");
    }

    // The end of a burst of traffic: an online count the script awaits.
    void emitOnline(int count) {
        post("__test/chat/emit", R"({"roomId":"30001","event":"usercount","data":{"roomid":30001,"usercount":)" +
                                     std::to_string(count) + "}}");
    }
    bool serverLogged(const std::string& fragment) {
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < end) {
            if (realtime_testing::get(*standIn_, "__test/chat/state").find(fragment) != std::string::npos) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
};

// In the app: 观众甲 opens live house 30001 from Discover's search.
TEST_F(LiveHouseChatAcceptance, AViewerChatsSendsAHornReadsBackAndWatchesTheDanmaku) {
    post("__test/chat/peer/stop", "{}");
    post("__test/room/balance", R"({"uid":10231,"coins":50000})");
    post("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    const auto home = signedInHome("10231", "home");
    testing_support::DemoProcess demo(QV_QUENVAR_PATH,
                                      {"--headless", "--home", home.string(), "--api", standIn_->baseUrl(), "--script",
                                       std::string(QV_LIVEHOUSE_SCRIPTS) + "/chat-room.script"},
                                      folder_.path(), kDemoLimits);
    ASSERT_TRUE(demo.waitForFile("01-room.png")) << demo.log();
    // The peer enters and says hello.
    post("__test/chat/peer", R"({"roomId":"30001","userId":10232,"events":[{"afterMs":300,"event":"Chat",)"
                             R"("data":{"m":"大家好","ai":"10201","r":"30001"}}]})");
    // The horn has gone out once the server has taken it.
    ASSERT_TRUE(demo.waitForFile("03-sent.png")) << demo.log();
    ASSERT_TRUE(serverLogged(R"("event":"GoldHorn")"));
    emitOnline(888);
    ASSERT_TRUE(demo.waitForFile("05-too-long.png")) << demo.log();
    // Enough lines to read back through.
    emitLines(1, 20);
    ASSERT_TRUE(demo.waitForFile("06-reading.png")) << demo.log();
    // New lines arrive while the viewer reads; a horn after them shows they are in.
    emitLines(21, 25);
    emitOnline(520);
    ASSERT_TRUE(demo.waitForFile("09-fullscreen.png")) << demo.log();
    // In full screen: a dear gift is announced, the peer's and then the anchor's lines fly.
    post("__test/room/balance", R"({"uid":10232,"coins":20000})");
    post("__test/chat/peer", R"({"roomId":"30001","userId":10232,"events":[{"afterMs":100,"event":"SendGift",)"
                             R"("data":{"g":"20","q":50,"ti":"10201","r":"30001"}},{"afterMs":300,"event":"Chat",)"
                             R"("data":{"m":"好听","ai":"10201","r":"30001"}}]})");
    post("__test/chat/peer", R"({"roomId":"30001","userId":10201,"events":[{"afterMs":1500,"event":"Chat",)"
                             R"("data":{"m":"欢迎大家","ai":"10201","r":"30001"}}]})");
    // Once the server has taken the anchor's line, everything before it is on its way to the viewer.
    ASSERT_TRUE(serverLogged(R"("m":"欢迎大家")"));
    emitOnline(1314);
    const int code = demo.wait();
    ASSERT_EQ(code, 0) << demo.log();

    // What the chat server recorded of the viewer: two lines, one horn, never the 31 characters.
    const std::string state = realtime_testing::get(*standIn_, "__test/chat/state");
    EXPECT_NE(state.find(R"("event":"Chat","data":{"m":"我来了")"), std::string::npos);
    EXPECT_NE(state.find(R"("m":"回来了")"), std::string::npos);
    EXPECT_NE(state.find(R"("event":"GoldHorn","data":{"m":"喇叭来了")"), std::string::npos);
    EXPECT_EQ(state.find("好好好好好好好好好好好好好好好好好好好好好好好好好好好好好好好"), std::string::npos);
    const std::string balance = realtime_testing::get(*standIn_, "__test/room/state?uid=10231");
    EXPECT_NE(balance.find(R"("coins":48000)"), std::string::npos) << balance;

    // The pictures, as a viewer sees them.
    auto horn = shot("04-horn.png");
    ASSERT_TRUE(horn);
    // The horn's yellow letters cross the horn band at the bottom of the video.
    EXPECT_GT(pixelsNear(*horn, {0, 151, 375, 60}, gfx::Color::fromRgb(0xF2EA6E)), 20);
    // The anchor's line flies in orange; the gift's banner crosses the top band. The
    // window is turned landscape-right, so the band's 46 points lie along the shot's right edge.
    int orange = 0, banner = 0;
    for (const char* name : {"10a-danmaku.png", "10b-danmaku.png", "10-danmaku.png"}) {
        auto danmaku = shot(name);
        ASSERT_TRUE(danmaku) << name;
        orange = std::max(orange, pixelsNear(*danmaku, {0, 46, 375, 560}, gfx::Color::fromRgb(0xF39700)));
        banner = std::max(banner, pixelsNear(*danmaku, {375 - 46, 0, 46, 667}, gfx::Color::fromRgb(0x82EFEF)));
    }
    EXPECT_GT(orange, 20);
    // Any of the banner's cyan in the band: on a slow machine the three shots
    // may all catch it entering or leaving it.
    EXPECT_GT(banner, 0);
}

TEST_F(LiveHouseChatAcceptance, TheCommentBarRidesTheKeyboardGrowsSwapsDeletesAndSends) {
    testing_support::DemoProcess demo(QV_LIVEHOUSE_CHAT_DEMO,
                                      {"--headless", "--home", (folder_.path() / "home").string(), "--api",
                                       standIn_->baseUrl(), "--page", "comment", "--script",
                                       std::string(QV_LIVEHOUSE_SCRIPTS) + "/comment.script"},
                                      folder_.path(), kDemoLimits);
    ASSERT_EQ(demo.wait(), 0) << demo.log();
    auto keyboard = shot("c1-keyboard.png");
    ASSERT_TRUE(keyboard);
    // The white bar rests on the keyboard's top (451): its field's border shows just above.
    EXPECT_GT(pixelsNear(*keyboard, {15, 411, 300, 40}, gfx::Color::whiteColor(), 0.02), 1000);
    auto grown = shot("c2-grown.png");
    ASSERT_TRUE(grown);
    EXPECT_GT(pixelsNear(*grown, {15, 380, 300, 70}, gfx::Color::whiteColor(), 0.02), 4000);
}

} // namespace
