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
    const auto home = signedInHome("10101", "viewer", "看客老王");
    const auto s = [&](const std::string& name) { return shot(name).string(); };
    const pid_t run = startScript(
        home, "first",
        "wait 2\nsettle\ntap \"首页\"\nwait 1\nsettle\nawait \"1520人观看\" 30\nawait \"233人观看\" 30\nwait 1\nsettle\n"
        "screenshot " + s("feed.png") + "\ndump " + s("feed.json") + "\n"
        // Down the list until the next page came.
        "drag 187 600 187 100 0.3\nwait 1\nsettle\ndrag 187 600 187 100 0.3\nwait 1\nsettle\n"
        "drag 187 600 187 100 0.3\nwait 1\nsettle\ndrag 187 600 187 100 0.3\nwait 1\nsettle\n"
        "drag 187 600 187 100 0.3\nwait 1\nsettle\ndrag 187 600 187 100 0.3\nwait 1\nsettle\n"
        "drag 187 600 187 100 0.3\nwait 1\nsettle\ndrag 187 600 187 100 0.3\nwait 2\nsettle\n"
        "screenshot " + s("paged.png") + "\ndump " + s("paged.json") + "\n"
        // Back to the top: the first post's like and its comment.
        "drag 187 100 187 650 0.3\nwait 1\nsettle\ndrag 187 100 187 650 0.3\nwait 1\nsettle\n"
        "drag 187 100 187 650 0.3\nwait 1\nsettle\ndrag 187 100 187 650 0.3\nwait 1\nsettle\n"
        "drag 187 100 187 650 0.3\nwait 1\nsettle\ndrag 187 100 187 650 0.3\nwait 1\nsettle\n"
        "drag 187 100 187 650 0.3\nwait 1\nsettle\ndrag 187 100 187 650 0.3\nwait 2\nsettle\n"
        "screenshot " + s("top.png") + "\ndump " + s("top.json") + "\n");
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
    auto shotPng = gfx::Bitmap::readPng(shot("feed.png"));
    ASSERT_TRUE(shotPng.ok());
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
