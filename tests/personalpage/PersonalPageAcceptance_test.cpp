// The personal page in the headless app, scripted against the stand-in, by
// the app's roads: 观众甲 opens 10201's page from a link (as from a push or
// another app), collapses the header, pages on, looks at the pictures,
// unfollows after a "取消", black-lists and unblocks from the more menu and
// pulls down to refresh; 10201 sees his own page without bar or more button;
// 看客老王 finds 手机主播小树 through Discover's search. The test acts between
// the script's steps, paced by the screenshots it writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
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

using namespace std::chrono_literals;

class PersonalPageAcceptance : public testing_support::HeadlessAppTest {
protected:
    PersonalPageAcceptance() : HeadlessAppTest("qv-personalpage") {}
    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        post("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    }
    // QV_PERSONALPAGE_SHOTS=DIR keeps the screenshots there, to look at by eye.
    void TearDown() override {
        post("__test/shell/switches", "{}");
        testing_support::keepShots("QV_PERSONALPAGE_SHOTS", folder_.path(), {".png", ".json", ".log"});
    }
    base::ObjectPtr post(const std::string& path, const std::string& json) const {
        return links_testing::linksPostJson(standIn_->baseUrl(), path, json);
    }
    base::ObjectPtr hook(const std::string& path) const {
        testing_support::StandInSession session(*standIn_);
        return session.hook(path);
    }
    pid_t startScript(const std::filesystem::path& home, const std::string& name, const std::string& script) {
        return startNamedScript(QV_QUENVAR_PATH, home, name, script, statsAndHosts());
    }
    // `quenvar --home HOME --open-url URL`: the link handed to the running app.
    int openUrl(const std::filesystem::path& home, const std::string& url) {
        return testing_support::waitForExit(testing_support::startWithLog(
            QV_QUENVAR_PATH, {"--home", home.string(), "--open-url", url}, folder_.path() / "open-url.log"));
    }
    // The "pageNo" of every "v3/fw/fds" request for `aid`, in order.
    std::vector<std::string> listPages(const std::string& aid) const {
        std::vector<std::string> pages;
        auto list = qv_objectForKey<base::Array>(ModelValueDictionary(hook("__test/fw/requests")), "requests");
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = list->objectAtIndex(i);
            auto path = stringForKey(ModelValueDictionary(entry), "path");
            auto params = qv_objectForKey<base::Dictionary>(ModelValueDictionary(entry), "params");
            auto forAid = params ? stringForKey(ModelValueDictionary(params), "aid") : nullptr;
            auto pageNo = params ? stringForKey(ModelValueDictionary(params), "pageNo") : nullptr;
            if (path && path->utf8() == "v3/fw/fds" && forAid && forAid->utf8() == aid)
                pages.push_back(pageNo ? pageNo->utf8() : std::string());
        }
        return pages;
    }
    bool related(const std::string& uid, const std::string& target, const char* list) const {
        auto ids = qv_objectForKey<base::Array>(ModelValueDictionary(hook("__test/account/relations?userId=" + uid)), list);
        for (std::size_t i = 0; ids && i < ids->count(); ++i)
            if (base::describe(ids->objectAtIndex(i)) == target) return true;
        return false;
    }
    std::string dumpOf(const std::string& name) const { return testing_support::readTextFile(shot(name)); }
    // Share of sampled pixels of a band (in pixels) darker than the page's light grey: the veiled cover.
    static double darkShare(const std::filesystem::path& file, int y0, int y1) {
        auto bitmap = gfx::Bitmap::readPng(file);
        if (!bitmap.ok()) return 0;
        int coloured = 0, total = 0;
        for (int y = y0; y < std::min(y1, (*bitmap).height()); y += 6)
            for (int x = 0; x < (*bitmap).width(); x += 6) {
                const auto c = (*bitmap).pixel(x, y);
                coloured += std::max({c.red, c.green, c.blue}) < 0.6;
                ++total;
            }
        return total ? static_cast<double>(coloured) / total : 0;
    }
};

constexpr const char* kBar = "tap 187 642";
constexpr const char* kMore = "tap 354 42";

} // namespace

TEST_F(PersonalPageAcceptance, AVisitorByALinkAndTheSubjectOnHisOwnPage) {
    post("__test/account/follow?userId=10231&targetUser=10201", "{}");
    const auto home = signedInHome("10231", "viewer");
    const auto s = [&](const std::string& name) { return shotPath(name); };
    const std::string step = "wait 1\nsettle\n";
    // Back to the top of two pages of posts.
    std::string flicksDown;
    for (int i = 0; i < 14; ++i) flicksDown += "drag 187 150 187 600 0.1\nwait 1\nsettle\n";
    const pid_t viewer = startScript(
        home, "viewer",
        "wait 2\nsettle\nscreenshot " + s("start.png") + "\n"
        "await \"周末现场见\" 90\nwait 1\nsettle\nscreenshot " + s("page.png") + "\ndump " + s("page.json") + "\n"
        "expect \"周末现场欢迎你\"\n"
        "drag 187 560 187 200 0.4\n" + step + "screenshot " + s("collapsed.png") + "\ndump " + s("collapsed.json") + "\n"
        "drag 187 600 187 60 0.2\n" + step + "drag 187 600 187 60 0.2\n" + step + "drag 187 600 187 60 0.2\n" + step +
        "drag 187 600 187 60 0.2\n" + step + "wait 2\nsettle\nscreenshot " + s("paged.png") + "\n"
        "tap 281 80\nwait 2\nsettle\nscreenshot " + s("pictures.png") + "\n"
        "tap 94 80\n" + step +
        std::string(kBar) + "\n" + step + "expect \"不再关注该主播?\"\ntap \"取消\"\n" + step +
        std::string(kBar) + "\n" + step + "tap \"不再关注\"\nwait 2\nsettle\nscreenshot " + s("unfollowed.png") + "\n"
        "dump " + s("unfollowed.json") + "\n" +
        std::string(kMore) + "\n" + step + "tap \"拉黑\"\n" + step + "tap \"拉黑\"\nawait \"拉黑成功\" 30\n"
        "wait 1\nsettle\nscreenshot " + s("blocked.png") + "\nwait 2\nsettle\n" +
        std::string(kMore) + "\n" + step + "tap \"已拉黑\"\nawait \"已解除拉黑\" 30\nwait 2\nsettle\n" +
        flicksDown + "drag 187 150 187 650 0.8\nwait 2\nsettle\nscreenshot " + s("refreshed.png") + "\n");
    ASSERT_TRUE(testing_support::awaitFile(shot("start.png"), 120s, viewer)) << log("viewer");
    EXPECT_EQ(openUrl(home, "qv://someonepage/10201"), 0) << testing_support::readTextFile(shot("open-url.log"));
    ASSERT_EQ(finish(viewer), 0) << log("viewer");

    // The header and the followed bar; the veiled cover fills the header.
    const auto page = dumpOf("page.json");
    EXPECT_NE(page.find("\"text\": \"乐队主唱阿木\""), std::string::npos);
    EXPECT_NE(page.find(" 已关注"), std::string::npos);
    EXPECT_NE(page.find("直播中"), std::string::npos);
    EXPECT_GT(darkShare(shot("page.png"), 0, 500), 0.8);
    // Pages 1 and 2 were asked for, then page 1 again by the pull-down.
    const auto pages = listPages("10201");
    ASSERT_GE(pages.size(), 3u);
    EXPECT_EQ(pages.front(), "1");
    EXPECT_NE(std::find(pages.begin(), pages.end(), "2"), pages.end());
    EXPECT_EQ(pages.back(), "1");
    // Unfollowed after the "取消" kept the follow; unblocked at the end.
    EXPECT_NE(dumpOf("unfollowed.json").find(" 关注"), std::string::npos);
    EXPECT_FALSE(related("10231", "10201", "follows"));
    EXPECT_FALSE(related("10231", "10201", "blocks"));

    // 10201 on his own page, by the same link: no bar, no more button.
    const auto own = signedInHome("10201", "anchor");
    const pid_t anchor = startScript(own, "anchor",
                                     "wait 2\nsettle\nscreenshot " + s("own-start.png") + "\n"
                                     "await \"编辑资料\" 90\nwait 1\nsettle\nscreenshot " + s("own.png") + "\n"
                                     "dump " + s("own.json") + "\n");
    ASSERT_TRUE(testing_support::awaitFile(shot("own-start.png"), 120s, anchor)) << log("anchor");
    EXPECT_EQ(openUrl(own, "qv://someonepage/10201"), 0);
    ASSERT_EQ(finish(anchor), 0) << log("anchor");
    const auto mine = dumpOf("own.json");
    EXPECT_EQ(mine.find("已关注"), std::string::npos);
    EXPECT_EQ(mine.find("直播中"), std::string::npos);
}

TEST_F(PersonalPageAcceptance, DiscoverSearchOpensAnAnchorNotLive) {
    const auto home = signedInHome("10101", "wang");
    const auto s = [&](const std::string& name) { return shotPath(name); };
    const pid_t wang = startScript(
        home, "wang",
        "wait 2\nsettle\nawait \"星光小鹿\" 60\nwait 1\nsettle\n"
        "tap \"搜索\"\nwait 1\nsettle\ntype \"小树\"\nkey return\nawait \"手机主播小树\" 30\nsettle\n"
        "tap \"手机主播小树\"\nawait \"欢迎来到我的个人主页\" 60\nwait 2\nsettle\nscreenshot " + s("tree.png") + "\n"
        "dump " + s("tree.json") + "\n");
    ASSERT_EQ(finish(wang), 0) << log("wang");
    const auto tree = dumpOf("tree.json");
    EXPECT_NE(tree.find("\"text\": \"手机主播小树\""), std::string::npos);
    EXPECT_NE(tree.find(" 已关注"), std::string::npos);  // 看客老王 follows him
}
