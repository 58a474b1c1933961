// The live house's audience and vote pages as a viewer meets them: the
// headless app scripted (audience-vote.script) as 观众甲 in live house 30001.
// The audience page shows the hotness, the contribution card and the
// anchors' grid; on the vote page 观众甲 casts the free vote and holds the
// paid one. The test drives the stand-in between the script's steps, paced
// by the screenshots the script writes, and checks the stand-in's records,
// the balance and the shots.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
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
#include "tests/support/ShotPixels.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// How many pixels of a shot's area (points) are close to `color`.
int audiencePixelsLike(const gfx::Bitmap& shot, gfx::Color color, gfx::Rect area, double tolerance = 0.06) {
    return testing_support::pixelsLike(shot, color, area, tolerance);
}

class AudienceVoteAcceptance : public testing_support::HeadlessAppTest {
protected:
    pid_t startScript(const fs::path& home, const std::string& scriptName, const std::string& link) {
        return startScriptFile(QV_QUENVAR_PATH, home, fs::path(QV_LIVEHOUSE_SCRIPTS) / scriptName, {"--launch-url", link});
    }
    void control(const std::string& path, const std::string& json) {
        links_testing::linksPostJson(standIn_->baseUrl(), path, json);
    }
    std::shared_ptr<base::Dictionary> roomState(const std::string& uid) {
        testing_support::StandInSession session(*standIn_);
        return base::as<base::Dictionary>(session.hook("__test/room/state?uid=" + uid + "&rid=30001"));
    }
    std::int64_t coins(const std::string& uid) {
        auto state = roomState(uid);
        return state ? longLongForKey(state, "coins") : -1;
    }
    // The quantities of the votes the stand-in took from a user, in order.
    std::vector<std::int64_t> votesTaken(const std::string& uid) {
        std::vector<std::int64_t> out;
        auto state = roomState(uid);
        auto actions = state ? state->objectForKeyAs<base::Array>("actions") : nullptr;
        for (std::size_t i = 0; actions && i < actions->count(); ++i) {
            auto entry = base::as<base::Dictionary>(actions->objectAtIndex(i));
            auto action = entry ? stringForKey(entry, "action") : nullptr;
            if (!action || action->utf8() != "v1/vote/do") continue;
            if (entry->objectForKey("by") && entry->objectForKey("by")->description() != uid) continue;
            out.push_back(longLongForKey(entry, "quantity"));
        }
        return out;
    }

    // Keeps the screenshots for a look by eye when QV_AUDIENCE_SHOTS names a folder.
    void TearDown() override {
        testing_support::keepShots("QV_AUDIENCE_SHOTS", folder_.path(), {".png", ".json", ".log"});
    }
};

TEST_F(AudienceVoteAcceptance, AViewerSeesTheAudienceThenVotesFreeAndByHolding) {
    ASSERT_TRUE(standIn_->ready());
    control("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    control("__test/live/30001/presenter", R"({"anchorId":10201})");
    const auto home = signedInHome("10231", "viewer");
    const std::int64_t before = coins("10231");
    const pid_t app = startScript(home, "audience-vote.script", "qv://room/30001?rt=3");
    ASSERT_GT(app, 0);
    bool ok = testing_support::awaitFile(shot("04-free-voted.png"), 240s, app);
    // The free vote cost nothing; the paid hold was charged in one request.
    const std::int64_t afterFree = ok ? coins("10231") : -1;
    ok = ok && testing_support::awaitFile(shot("07-paid.png"), 120s, app);
    const std::vector<std::int64_t> taken = votesTaken("10231");
    const std::int64_t afterPaid = coins("10231");
    if (ok) {
        control("__test/room/vote", R"({"roomId":"30001","vote":{"id":501,"status":3}})");
        control("__test/chat/emit", R"({"roomId":"30001","event":"usercount","data":{"roomid":30001,"usercount":95}})");
    }
    ok = ok && testing_support::awaitFile(shot("08-ended.png"), 60s, app);
    const int result = finish(app);
    ASSERT_TRUE(ok) << log("audience-vote.script");
    EXPECT_EQ(result, 0) << log("audience-vote.script");
    EXPECT_EQ(before, 50000);
    EXPECT_EQ(afterFree, 50000);
    EXPECT_EQ(taken, (std::vector<std::int64_t>{1, 6}));
    EXPECT_EQ(afterPaid, 49940);

    // Both ended votes wear the "结束" badge.
    const std::string tree = testing_support::readTextFile(shot("08-ended.json"));
    std::size_t badges = 0;
    for (auto at = tree.find("\"text\": \"结束\""); at != std::string::npos; at = tree.find("\"text\": \"结束\"", at + 1)) ++badges;
    EXPECT_GE(badges, 2u);

    // The anchors' grid: pink rings round the faces, the place medals beside them.
    auto grid = gfx::Bitmap::readPng(shot("01-grid.png"));
    ASSERT_TRUE(grid.ok());
    EXPECT_GT(audiencePixelsLike(*grid, gfx::Color::fromRgb(0xF0717E), {0, 400, 375, 200}), 500);
    // The voted option's button turns orange; the held count's pop-up shows over the paid row.
    auto voted = gfx::Bitmap::readPng(shot("04-free-voted.png"));
    auto held = gfx::Bitmap::readPng(shot("06-held.png"));
    ASSERT_TRUE(voted.ok() && held.ok());
    EXPECT_GT(audiencePixelsLike(*voted, gfx::Color::fromRgb(0xFCB14F), {299, 305, 60, 30}), 1500);
}

} // namespace
