// The anchor feed panel as a viewer meets it: the headless app scripted
// (panel-lh.script) as 观众甲, a follower of 10201, who opens live house 30001
// from Discover and taps the anchor's avatar; the test paces the script and
// checks the shots and what the stand-in recorded.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Rect.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/DemoProcess.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/ShotPixels.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

int changedPixels(const gfx::Bitmap& a, const gfx::Bitmap& b, gfx::Rect area) {
    int count = 0;
    for (int y = int(area.minY() * 2); y < int(area.maxY() * 2) && y < a.height() && y < b.height(); ++y)
        for (int x = int(area.minX() * 2); x < int(area.maxX() * 2) && x < a.width() && x < b.width(); ++x)
            count += a.pixel(x, y).isClose(b.pixel(x, y), 0.05) ? 0 : 1;
    return count;
}

class AnchorPanelAcceptance : public testing_support::HeadlessAppTest {
protected:
    void control(const std::string& path, const std::string& json) {
        links_testing::linksPostJson(standIn_->baseUrl(), path, json);
    }
    std::shared_ptr<base::Dictionary> hook(const std::string& path) {
        testing_support::StandInSession session(*standIn_);
        return base::as<base::Dictionary>(session.hook(path));
    }
    std::int64_t tagsSent() {
        auto state = hook("__test/live");
        auto list = state ? state->objectForKeyAs<base::Array>("sources") : nullptr;
        std::int64_t total = 0;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto source = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto room = source ? stringForKey(source, "roomId") : nullptr;
            if (!room || room->utf8() != "30001" || boolForKey(source, "audioOnly")) continue;
            if (longLongForKey(source, "viewers") > 0) total += longLongForKey(source, "tagsSent");
        }
        return total;
    }
    void userCount(std::int64_t count) {
        control("__test/chat/emit", R"({"roomId":"30001","event":"usercount","data":{"roomid":30001,"usercount":)" +
                                        std::to_string(count) + "}}");
    }
    // The fans-group requests on a path, as their parameters.
    std::vector<std::shared_ptr<base::Dictionary>> requests(const std::string& path) {
        std::vector<std::shared_ptr<base::Dictionary>> out;
        auto data = hook("__test/fw/requests");
        auto list = data ? data->objectForKeyAs<base::Array>("requests") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto p = entry ? stringForKey(entry, "path") : nullptr;
            if (p && p->utf8() == path)
                if (auto params = entry->objectForKeyAs<base::Dictionary>("params")) out.push_back(params);
        }
        return out;
    }
    void TearDown() override {
        testing_support::keepShots("QV_ANCHORPANEL_SHOTS", folder_.path(), {".png", ".log"});
    }
};

} // namespace

TEST_F(AnchorPanelAcceptance, TheAvatarOpensThePanelOverThePlayingHouse) {
    ASSERT_TRUE(standIn_->ready());
    control("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    control("__test/live/30001/presenter", R"({"anchorId":10201})");
    {
        testing_support::StandInSession session(*standIn_);
        session.hook("__test/account/follow?userId=10231&targetUser=10201&on=1", kQVRequestTypePost);
    }
    const auto home = signedInHome("10231", "viewer");
    const pid_t app = startScriptFile(QV_QUENVAR_PATH, home, fs::path(QV_ANCHOR_SCRIPTS) / "panel-lh.script");
    ASSERT_GT(app, 0);
    bool ok = testing_support::awaitFile(shot("00-entered.png"), 120s, app);
    if (ok) {
        const auto start = tagsSent();
        ok = testing_support::runUntil([&] { return tagsSent() > start + 60; }, 60s);
        userCount(90);
    }
    ok = ok && testing_support::awaitFile(shot("05-pictures.png"), 240s, app);
    const int result = testing_support::HeadlessAppTest::finish(app);
    ASSERT_TRUE(ok) << log("panel-lh.script");
    EXPECT_EQ(result, 0) << log("panel-lh.script");

    auto open = gfx::Bitmap::readPng(shot("01-panel.png"));
    auto moving = gfx::Bitmap::readPng(shot("02-panel-moving.png"));
    auto closed = gfx::Bitmap::readPng(shot("03-closed.png"));
    ASSERT_TRUE(open.ok() && moving.ok() && closed.ok());
    // The video moves in the open area (16:9: 210 points) under the dim backdrop.
    EXPECT_GT(changedPixels(*open, *moving, {0, 30, 375, 170}), 200);
    // The data header is white where the room's lists stood; closed, the room shows again.
    EXPECT_GT(testing_support::pixelsLike(*open, gfx::Color::whiteColor(), {120, 300, 240, 60}, 0.05), 20000);
    EXPECT_LT(testing_support::pixelsLike(*closed, gfx::Color::fromWhite(0.3), {0, 30, 375, 170}, 0.05),
              testing_support::pixelsLike(*open, gfx::Color::fromWhite(0.3), {0, 30, 375, 170}, 0.05) + 1);
    // The list read its second page and the picture wall its first.
    bool second = false;
    for (const auto& params : requests("v3/fw/fds")) {
        auto page = stringForKey(params, "pageNo");
        second = second || (page && page->utf8() == "2");
    }
    EXPECT_TRUE(second);
    EXPECT_FALSE(requests("v1/fw/fpics").empty());
}

TEST_F(AnchorPanelAcceptance, TheOlderShowRoomOpensItWithItsFourThirdsArea) {
    ASSERT_TRUE(standIn_->ready());
    const fs::path folder = folder_.path();
    testing_support::DemoProcess demo(
        QV_ANCHOR_HOME_DEMO,
        {"--headless", "--home", (folder / "home43").string(), "--api", standIn_->baseUrl(), "--script",
         std::string(QV_ANCHOR_SCRIPTS) + "/panel-room.script", "--page", "room", "--room", "20001", "--user", "10101"},
        folder, {120s, 240s});
    ASSERT_TRUE(demo.waitForFile("panel-room-pictures.png")) << demo.log();
    ASSERT_EQ(demo.wait(), 0) << demo.log();
    auto open = gfx::Bitmap::readPng(folder / "panel-room.png");
    ASSERT_TRUE(open.ok());
    // The 4:3 open area (281 points) shows the room; the white data header starts below it.
    EXPECT_LT(testing_support::pixelsLike(*open, gfx::Color::whiteColor(), {0, 30, 375, 240}, 0.05), 20000);
    EXPECT_GT(testing_support::pixelsLike(*open, gfx::Color::whiteColor(), {120, 300, 240, 60}, 0.05), 20000);
    EXPECT_FALSE(requests("v1/fw/fpics").empty());
}
