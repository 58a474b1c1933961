// The follow tab in the headless app, scripted against the stand-in: 看客老王's
// live follows over his followed anchor's posts, the next page, a like, a
// lollipop and a comment from the rows, the detail of a post's comments and a
// room entered from a live card; the rows of the posts his publish queue
// still holds, cancelled, finished and retried; and a user who follows
// nobody, who gets the panel with its road to Discover.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/FansGroup/Publish/QVPublishItem.h"
#include "app/FansGroup/Publish/QVPublishService.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/PercentEncoding.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;

// A post's one picture, told apart by its colour in the rows' thumbnails.
std::shared_ptr<gfx::Image> picture(std::uint32_t rgb) {
    gfx::Bitmap bits(300, 300);
    bits.fill(gfx::Color::fromRgb(rgb));
    return gfx::Image::withBitmap(std::move(bits), 1);
}

// The group ids of the posts stored in 看客老王's publish queue, oldest first.
struct StoredPosts {
    std::string refused;    // its picture refused: failed, retried by the script
    std::string cancelled;  // refused too, cancelled by the script
    std::string waiting;    // its picture upload dropped until the test lifts the fault
};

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
    // Stores three posts in the queue of the signed-in home, as the app's
    // publish queue does in its user's store: two whose picture the stand-in
    // refused and one whose upload is dropped (it stays sending; the fault
    // stays on until the test lifts it).
    StoredPosts storePosts(const std::filesystem::path& home) {
        StoredPosts ids;
        testing_support::StandInSession session(*standIn_);
        session.signInAs("10101");
        struct Root {
            std::filesystem::path own = base::AppFolders::dataRoot();
            ~Root() { base::AppFolders::setDataRoot(own); }
        } restore;
        base::AppFolders::setDataRoot(home);
        QVAppPersistence root(base::NotificationCenter::defaultCenter());
        EXPECT_TRUE(root.switchToUser("10101"));
        auto service = root.serviceAs<QVPublishService>(QVAppPersistence::ServiceKind::Publish);
        if (!service) {
            ADD_FAILURE() << "no publish queue";
            return ids;
        }
        post("__test/fault", R"({"path":"v1/fw/single_upload","mode":"refuse","message":"图片审核中，请稍后重试"})");
        auto send = [&](const std::string& text, std::uint32_t rgb, bool failed) {
            auto item = service->sendPublishItem(text, {picture(rgb)});
            if (!item) return std::string();
            EXPECT_TRUE(testing_support::runUntil(
                [&] { return failed ? item->status == QVPublishItem::Failed : !item->groupIdText().empty(); }, 120s))
                << text;
            return item->groupIdText();
        };
        ids.refused = send("被拒的一组", 0xE04040, true);
        ids.cancelled = send("不要了的一组", 0x40B040, true);
        post("__test/fault/clear", "{}");
        post("__test/fault", R"({"path":"v1/fw/single_upload","mode":"drop"})");
        ids.waiting = send("等着发的一组", 0x4060E0, false);
        EXPECT_EQ(service->getSendingPublishItems().size(), 3u);
        return ids;
    }
    // 看客老王's posts at the stand-in by group id: "finished", "deleted" or "open".
    std::map<std::string, std::string> ownPosts() const {
        testing_support::StandInSession session(*standIn_);
        std::map<std::string, std::string> out;
        auto data = base::as<base::Dictionary>(session.hook("__test/fw/posts?uid=10101"));
        auto list = data ? data->objectForKeyAs<base::Array>("posts") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto gid = entry ? entry->objectForKey("gid") : nullptr;
            std::string key;
            if (auto text = base::as<base::String>(gid)) key = text->utf8();
            if (auto number = base::as<base::Number>(gid)) key = number->stringValue();
            const auto flag = [&](const char* name) {
                auto value = base::as<base::Number>(entry->objectForKey(name));
                return value && value->boolValue();
            };
            out[key] = flag("deleted") ? "deleted" : flag("finished") ? "finished" : "open";
        }
        return out;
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

// 看客老王's queue holds two refused posts and one waiting: the follow tab
// shows their rows; the script cancels one, the waiting one finishes once the
// test lifts the fault, and the other is retried. Then, from inside live house
// 30001, a went-live push for 夜曲阿城 shows the player's notice; a tap drops
// down his live follows, and the card in the middle enters that room.
TEST_F(FollowFeedAcceptance, QueuedPostsRowsThenAWentLivePushOpensTheLiveFollowsAndTheirRoom) {
    ASSERT_TRUE(standIn_->ready());
    post("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    const auto home = signedInHome("10101", "living", "看客老王");
    const auto stored = storePosts(home);
    ASSERT_FALSE(stored.refused.empty() || stored.cancelled.empty() || stored.waiting.empty());
    const pid_t run = startScriptFile(home, "living");
    ASSERT_GT(run, 0);
    // The rows are on screen with the waiting post held: now it may go.
    const bool rowsShown = testing_support::awaitFile(shot("rows.png"), std::chrono::seconds(180), run);
    post("__test/fault/clear", "{}");
    ASSERT_TRUE(rowsShown) << log("living");
    ASSERT_TRUE(testing_support::awaitFile(shot("house.png"), std::chrono::seconds(300), run)) << log("living");
    testing_support::StandInSession session(*standIn_);
    EXPECT_TRUE(session.hook("__test/broker/publish?topic=%2Fnews%2Fnotify&payload=" +
                                 base::percentEncode(R"({"type":5,"anchorName":"夜曲阿城","roomId":"20002"})"),
                             0));
    ASSERT_EQ(finish(run), 0) << log("living");

    const std::string rows = text("rows.json");
    EXPECT_NE(rows.find("发布失败, 可取消或重试"), std::string::npos);
    EXPECT_NE(rows.find("该条动态发布中..."), std::string::npos);
    const auto posts = ownPosts();
    const auto state = [&](const std::string& gid) { return posts.contains(gid) ? posts.at(gid) : "missing"; };
    EXPECT_EQ(state(stored.waiting), "finished") << "the waiting post finished once the fault was lifted";
    EXPECT_EQ(state(stored.refused), "finished") << "the refused post retried";
    EXPECT_EQ(state(stored.cancelled), "deleted") << "the cancelled post is deleted at the server";
    const std::string sent = text("sent.json");
    EXPECT_EQ(sent.find("该条动态发布中..."), std::string::npos) << "the finished row went";
    EXPECT_NE(sent.find("发布失败, 可取消或重试"), std::string::npos) << "the refused row stays";
    const std::string retried = text("retried.json");
    EXPECT_EQ(retried.find("发布失败, 可取消或重试"), std::string::npos) << "the retried row went";
    EXPECT_EQ(retried.find("该条动态发布"), std::string::npos);

    const std::string living = text("living.json");
    EXPECT_NE(living.find("我关注的TA在直播：2"), std::string::npos);
    EXPECT_NE(living.find("1520人在线"), std::string::npos);
    EXPECT_NE(living.find("233人在线"), std::string::npos);
    const std::string entered = text("entered.json");
    EXPECT_EQ(entered.find("我关注的TA在直播"), std::string::npos) << "the drop-down closed";
    EXPECT_TRUE(entered.find("\"text\": \"夜曲阿城\"") != std::string::npos ||
                entered.find("\"text\": \"星光小鹿\"") != std::string::npos)
        << "the middle card's room";
    for (const char* name : {"rows.png", "sent.png", "retried.png", "house.png", "living.png", "entered.png"})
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
