// The follow tab in the headless app, scripted against the stand-in: 看客老王's
// live follows over his followed anchor's posts, the next page, a like, a
// lollipop and a comment from the rows, the detail of a post's comments and a
// room entered from a live card; and a user who follows nobody, who gets the
// panel with its road to Discover.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/base/PercentEncoding.h"
#include "platform/gfx/Bitmap.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

class FollowFeedAcceptance : public testing_support::HeadlessAppTest {
protected:
    pid_t startScript(const std::filesystem::path& home, const std::string& name, const std::string& script) {
        return startNamedScript(QV_QUENVAR_PATH, home, name, script, testing_support::withStandInHosts(*standIn_));
    }
    // followfeed/NAME.script with its screenshots ("SHOTS/…") in the test's folder.
    pid_t startScriptFile(const std::filesystem::path& home, const std::string& name) {
        std::ifstream in(std::string(QV_FOLLOWFEED_SCRIPTS) + "/" + name + ".script");
        std::string script{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_FALSE(script.empty()) << name;
        const std::string folder = folder_.path().string();
        for (auto at = script.find("SHOTS"); at != std::string::npos; at = script.find("SHOTS", at + folder.size()))
            script.replace(at, 5, folder);
        return startScript(home, name, script);
    }
    void post(const std::string& path, const std::string& json) const {
        links_testing::linksPostJson(standIn_->baseUrl(), path, json);
    }
    // The follow feed's requests as the stand-in recorded them: pageNo and fid.
    std::vector<std::pair<std::string, std::string>> pages() const {
        testing_support::StandInSession session(*standIn_);
        std::vector<std::pair<std::string, std::string>> out;
        auto list = qv_objectForKey<base::Array>(session.hook("__test/home/records"), "records");
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = list->objectAtIndex(i);
            auto path = stringForKey(entry, "path");
            if (!path || path->utf8() != "v1/show/getAttentionList") continue;
            auto params = qv_objectForKey<base::Dictionary>(entry, "params");
            auto pageNo = stringForKey(params, "pageNo");
            auto fid = stringForKey(params, "fid");
            out.emplace_back(pageNo ? pageNo->utf8() : "", fid ? fid->utf8() : "");
        }
        return out;
    }
    // The stand-in's room state for the user: balance and the room requests.
    std::shared_ptr<base::Dictionary> roomState(const std::string& uid) const {
        testing_support::StandInSession session(*standIn_);
        return base::as<base::Dictionary>(session.hook("__test/room/state?uid=" + uid));
    }
    // 星光小鹿's post "今晚八点见" at the stand-in: likes, comment count and the texts of its comments.
    std::string postState() const {
        testing_support::StandInSession session(*standIn_);
        return base::describe(session.hook("__test/fw/state?aid=10001"));
    }
    std::string text(const std::string& name) const {
        std::ifstream in(shot(name));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // QV_FOLLOWFEED_SHOTS=DIR keeps the screenshots there, to look at by eye.
    void TearDown() override {
        testing_support::keepShots("QV_FOLLOWFEED_SHOTS", folder_.path(), {".png", ".json", ".log"});
    }
};

TEST_F(FollowFeedAcceptance, LiveCardsOverPostsPagingActionsAndARoom) {
    ASSERT_TRUE(standIn_->ready());
    post("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    post("__test/room/balance", R"({"uid":10101,"coins":8800})");
    const auto home = signedInHome("10101", "viewer", "看客老王", 8800);
    const pid_t run = startScriptFile(home, "first");
    ASSERT_EQ(finish(run), 0) << log("first");

    const auto sent = pages();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], (std::pair<std::string, std::string>{"1", "-1"}));
    bool second = false;
    for (const auto& [pageNo, fid] : sent) second = second || (pageNo == "2" && fid != "-1" && !fid.empty());
    EXPECT_TRUE(second) << "the next page with the last post's fid";
    const std::string feed = text("feed.json");
    EXPECT_NE(feed.find("QVHomeLiveNormalCell"), std::string::npos);
    EXPECT_NE(feed.find("\"text\": \"星光小鹿\""), std::string::npos);
    // The like, the two lollipops and the comment reached the stand-in.
    EXPECT_NE(text("post.json").find("\"text\": \"23\""), std::string::npos) << "the likes before";
    EXPECT_NE(text("commented.json").find("\"text\": \"24\""), std::string::npos) << "the likes after";
    EXPECT_NE(text("commented.json").find("看客老王：好听"), std::string::npos);
    EXPECT_EQ(longLongForKey(roomState("10101"), "coins"), 8600);
    EXPECT_NE(postState().find("好听"), std::string::npos);
    // The detail on its comments, then 20001's room from its live card.
    const std::string detail = text("detail.json");
    EXPECT_NE(detail.find("QVFGDetailToolHeader"), std::string::npos);
    EXPECT_NE(detail.find("第45条评论"), std::string::npos) << "the comments tab";
    const std::string room = text("room.json");
    EXPECT_TRUE(room.find("每晚八点准时开播") != std::string::npos || room.find("欢迎来到小鹿的夜晚电台") != std::string::npos)
        << "20001's room messages";
    for (const char* name : {"feed.png", "paged.png", "post.png", "sponsored.png", "commented.png", "detail.png", "room.png"})
        EXPECT_TRUE(gfx::Bitmap::readPng(shot(name)).ok()) << name;
}

// From inside live house 30001, a went-live push for 夜曲阿城 shows the
// player's notice; a tap drops down his live follows, and the card in the
// middle enters that room.
TEST_F(FollowFeedAcceptance, AWentLivePushInALiveHouseOpensTheLiveFollowsAndTheirRoom) {
    ASSERT_TRUE(standIn_->ready());
    post("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    const auto home = signedInHome("10101", "living", "看客老王");
    const pid_t run = startScriptFile(home, "living");
    ASSERT_GT(run, 0);
    ASSERT_TRUE(testing_support::awaitFile(shot("house.png"), std::chrono::seconds(180), run)) << log("living");
    testing_support::StandInSession session(*standIn_);
    EXPECT_TRUE(session.hook("__test/broker/publish?topic=%2Fnews%2Fnotify&payload=" +
                                 base::percentEncode(R"({"type":5,"anchorName":"夜曲阿城","roomId":"20002"})"),
                             0));
    ASSERT_EQ(finish(run), 0) << log("living");
    const std::string living = text("living.json");
    EXPECT_NE(living.find("我关注的TA在直播：2"), std::string::npos);
    EXPECT_NE(living.find("1520人在线"), std::string::npos);
    EXPECT_NE(living.find("233人在线"), std::string::npos);
    const std::string entered = text("entered.json");
    EXPECT_EQ(entered.find("我关注的TA在直播"), std::string::npos) << "the drop-down closed";
    EXPECT_TRUE(entered.find("\"text\": \"夜曲阿城\"") != std::string::npos ||
                entered.find("\"text\": \"星光小鹿\"") != std::string::npos)
        << "the middle card's room";
    for (const char* name : {"house.png", "living.png", "entered.png"})
        EXPECT_TRUE(gfx::Bitmap::readPng(shot(name)).ok()) << name;
}

TEST_F(FollowFeedAcceptance, AFollowerOfNobodyIsShownTheWayToDiscover) {
    ASSERT_TRUE(standIn_->ready());
    post("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    const auto home = signedInHome("10102", "nobody");
    const auto s = [&](const std::string& name) { return shot(name).string(); };
    const pid_t run = startScript(home, "nobody",
                                  "wait 2\nsettle\ntap \"首页\"\nwait 1\nsettle\nawait \"你还没有关注任何人哦\" 30\n"
                                  "expect \"关注\"\nscreenshot " + s("nobody.png") + "\n"
                                  "tap \"去看看直播吧\"\nwait 1\nsettle\nawait \"推荐\" 30\n");
    ASSERT_EQ(finish(run), 0) << log("nobody");
}

} // namespace
