// The older fans wall as a user meets it: no screen of the app opens it, so
// fansgroup_demo pushes it (--page wall) and scripts drive it against the
// stand-in, which the test sets up before each launch and reads afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Error.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "tests/realtime/RealtimeFixture.h"
#include "tests/support/DemoProcess.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class FansWallAcceptance : public ::testing::Test {
protected:
    void SetUp() override {
        standIn_ = std::make_unique<testing_support::StandIn>();
        ASSERT_TRUE(standIn_->ok()) << standIn_->failure();
    }
    void TearDown() override {
        // QV_FANSWALL_SHOTS=DIR keeps the screenshots for a look by eye.
        testing_support::keepShots("QV_FANSWALL_SHOTS", folder_.path());
        standIn_.reset();
    }
    int runWall(const std::string& script, const std::string& user, std::vector<std::string> more = {}) {
        std::vector<std::string> args{"--headless", "--home", (folder_.path() / ("home-" + user)).string(), "--api",
                                      standIn_->baseUrl(), "--script",
                                      std::string(QV_FANSGROUP_SCRIPTS) + "/" + script, "--page", "wall", "--aid",
                                      "10201", "--user", user};
        args.insert(args.end(), more.begin(), more.end());
        testing_support::DemoProcess demo(QV_FANSGROUP_DEMO, args, folder_.path(), {90s, 150s});
        const int code = demo.wait();
        log_ = demo.log();
        return code;
    }
    bool follow(const std::string& user, const std::string& anchor) {
        return realtime_testing::post(*standIn_, "__test/account/follow?userId=" + user + "&targetUser=" + anchor, "{}")
                   .find("SUCCESS") != std::string::npos;
    }
    base::ObjectPtr data(const std::string& path) const {
        auto reply = base::Json::parse(realtime_testing::get(*standIn_, path));
        auto envelope = reply ? base::as<base::Dictionary>(*reply) : nullptr;
        auto response = envelope ? envelope->objectForKeyAs<base::Dictionary>("response") : nullptr;
        return response ? response->objectForKey("data") : nullptr;
    }
    // The "lid" of each feed page the app asked for, in order.
    std::vector<std::string> feedPageCursors() const {
        std::vector<std::string> cursors;
        auto d = base::as<base::Dictionary>(data("__test/fw/requests"));
        auto list = d ? d->objectForKeyAs<base::Array>("requests") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto path = entry ? stringForKey(entry, "path") : nullptr;
            if (!path || path->utf8() != "v3/fw/fds") continue;
            auto params = entry->objectForKeyAs<base::Dictionary>("params");
            auto lid = params ? stringForKey(params, "lid") : nullptr;
            cursors.push_back(lid ? lid->utf8() : std::string());
        }
        return cursors;
    }
    // The group's state as the stand-in keeps it.
    std::shared_ptr<base::Dictionary> state() const { return base::as<base::Dictionary>(data("__test/fw/state?aid=10201")); }
    void expectShots(const std::vector<const char*>& shots) const {
        for (const char* shot : shots) EXPECT_TRUE(gfx::Bitmap::readPng(folder_.path() / shot)) << shot;
    }

    std::unique_ptr<testing_support::StandIn> standIn_;
    base::testing::TempFolder folder_{"fanswall"};
    std::string log_;
};

}  // namespace

TEST_F(FansWallAcceptance, AFollowerPullsChecksInAndOpensTheCalendar) {
    ASSERT_TRUE(follow("10231", "10201"));
    ASSERT_EQ(runWall("wall.script", "10231"), 0) << log_;
    expectShots({"wall-full.png", "wall-pulled.png", "wall-refreshing.png", "wall-post-menu.png", "wall-checked-in.png",
                 "wall-calendar.png"});
    // The pull past 80 asked for the first page again.
    const auto cursors = feedPageCursors();
    ASSERT_GE(cursors.size(), 2u);
    EXPECT_EQ(cursors[0], "-1");
    EXPECT_EQ(cursors[1], "-1");
    // 观众甲 is among today's check-ins, and the rank section stood below the top rows.
    auto s = state();
    ASSERT_TRUE(s);
    EXPECT_NE(base::describe(s->objectForKey("checkins")).find("10231"), std::string::npos);
    const std::string list = testing_support::readTextFile(folder_.path() / "wall-checked-in.json");
    const auto single = list.find("QVFGCheckinSingleCell");
    const auto rank = list.find("QVFGCheckinRankCell");
    ASSERT_NE(single, std::string::npos);
    ASSERT_NE(rank, std::string::npos);
    EXPECT_LT(single, rank);
    EXPECT_NE(list.find("今日已签到,本月已签到"), std::string::npos);
}

TEST_F(FansWallAcceptance, LikesCommentsAndAKickOutThatRefusesTheNextComment) {
    ASSERT_TRUE(follow("10231", "10201"));
    ASSERT_EQ(runWall("wall-actions.script", "10231"), 0) << log_;
    expectShots({"wall-collapsed.png", "wall-commented.png"});
    auto s = state();
    ASSERT_TRUE(s);
    const std::string posts = base::describe(s->objectForKey("posts"));
    EXPECT_NE(posts.find("好看"), std::string::npos) << posts;
    // The first post holds 观众甲's like: its count grew from the seeded 2.
    auto list = s->objectForKeyAs<base::Array>("posts");
    bool liked = false;
    for (std::size_t i = 0; list && i < list->count(); ++i) {
        auto post = base::as<base::Dictionary>(list->objectAtIndex(i));
        if (post && base::describe(post->objectForKey("comments")).find("好看") != std::string::npos)
            liked = longLongForKey(post, "likeCount") == 3;
    }
    EXPECT_TRUE(liked);

    ASSERT_EQ(runWall("wall-kick.script", "10211"), 0) << log_;
    expectShots({"wall-kick-menu.png", "wall-kick-sheet.png", "wall-kicked.png"});
    s = state();
    ASSERT_TRUE(s);
    const std::string kicks = base::describe(s->objectForKey("kicks"));
    EXPECT_NE(kicks.find("10231"), std::string::npos) << kicks;
    auto requests = base::describe(data("__test/fw/requests"));
    EXPECT_NE(requests.find("86400"), std::string::npos);

    // 观众甲's next comment is refused with the server's message.
    testing_support::StandInSession session(*standIn_);
    session.signInAs("10231");
    std::optional<std::string> refusal;
    bool done = false;
    auto first = base::as<base::Array>(base::as<base::Dictionary>(data("__test/fw/state?aid=10201"))->objectForKey("posts"));
    std::string bid;
    for (std::size_t i = 0; first && i < first->count() && bid.empty(); ++i) {
        auto post = base::as<base::Dictionary>(first->objectAtIndex(i));
        if (post && base::describe(post->objectForKey("comments")).find("好看") != std::string::npos)
            bid = stringForKey(post, "bid") ? stringForKey(post, "bid")->utf8() : std::string();
    }
    ASSERT_FALSE(bid.empty());
    auto request = QVFansGroupRequestManager::doCommentWithAnchorId(
        "10201", bid, 1, "还想说", std::nullopt, [&](const base::ObjectPtr&) { done = true; },
        [&](const base::Error& error) {
            refusal = titleForError(error);
            done = true;
        });
    ASSERT_TRUE(request);
    base::RunLoop::main().runUntil([&] { return done; }, std::chrono::seconds(60));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(*refusal, "你已被踢出粉丝团");
}

TEST_F(FansWallAcceptance, ANonFanFollowsFromTheHeart) {
    ASSERT_EQ(runWall("wall-follow.script", "10232"), 0) << log_;
    expectShots({"wall-heart.png", "wall-followed.png"});
    const std::string relations = realtime_testing::get(*standIn_, "__test/account/relations?userId=10232");
    EXPECT_NE(relations.find("10201"), std::string::npos) << relations;
}

TEST_F(FansWallAcceptance, TheGuideShowsThreeCardsAndSkips) {
    ASSERT_TRUE(follow("10231", "10201"));
    ASSERT_EQ(runWall("wall-guide.script", "10231", {"--guide"}), 0) << log_;
    expectShots({"wall-guide-1.png", "wall-guide-2.png", "wall-guide-3.png", "wall-guide-closed.png"});
}
