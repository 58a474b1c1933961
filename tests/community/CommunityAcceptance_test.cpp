// The community page in the headless app, scripted against the stand-in: 观众甲,
// a follower of 手机主播小叶, opens "社团" from the more menu of the living phone
// broadcast 20004, claims the watch task the stand-in's clock makes
// claimable, sees a second claim from another connection of his refused,
// switches to the team tasks where one counts down, and short of coins is
// offered the recharge without a purchase being sent. The test posts to the
// stand-in between the script's steps, paced by the screenshots the script
// writes and its `await`.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/gfx/Bitmap.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kMoreButton = "tap 307 42";
constexpr const char* kBuyCircle = "tap 255 640";
// 观众甲's first watch task: 10 minutes, 3 activity points.
constexpr const char* kWatchTask = "10231101";

class CommunityAcceptance : public testing_support::HeadlessAppTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        post("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    }
    void TearDown() override {
        post("__test/chat/peer/stop", "{}");
        post("__test/shell/switches", "{}");
    }

    base::ObjectPtr post(const std::string& path, const std::string& json) {
        return links_testing::linksPostJson(standIn_->baseUrl(), path, json);
    }
    std::shared_ptr<base::Dictionary> community() {
        testing_support::StandInSession session(*standIn_);
        return base::as<base::Dictionary>(session.hook("__test/community/state?rid=20004&uid=10231"));
    }
    std::vector<std::shared_ptr<base::Dictionary>> list(const std::shared_ptr<base::Dictionary>& state, const char* key) {
        std::vector<std::shared_ptr<base::Dictionary>> out;
        auto array = qv_objectForKey<base::Array>(ModelValueDictionary(state), key);
        for (const auto& entry : array ? *array : base::Array()) out.push_back(base::as<base::Dictionary>(entry));
        return out;
    }
    std::vector<std::string> sentBy(const std::string& event) {
        testing_support::StandInSession session(*standIn_);
        std::vector<std::string> from;
        auto log = qv_objectForKey<base::Array>(ModelValueDictionary(session.hook("__test/chat/state")), "log");
        for (const auto& entry : log ? *log : base::Array()) {
            auto name = stringForKey(ModelValueDictionary(entry), "event");
            auto sender = stringForKey(ModelValueDictionary(entry), "from");
            if (name && name->utf8() == event) from.push_back(sender ? sender->utf8() : "");
        }
        return from;
    }
    pid_t startScript(const std::filesystem::path& home, const std::string& name, const std::string& script,
                      const std::vector<std::string>& extra) {
        return startNamedScript(QV_QUENVAR_PATH, home, name, script, statsAndHosts(), extra);
    }
    void emitBody(const std::string& event, const std::string& body) {
        post("__test/chat/emit", R"({"roomId":"20004","event":")" + event + R"(","data":{"roomid":20004,"body":)" +
                                     body + "}}");
    }
};

// The seconds left on the hot-circle task's countdown in a view dump (-100 without one).
int countdownIn(const std::filesystem::path& dump) {
    const std::string tree = testing_support::readTextFile(dump);
    const std::string mark = "\"text\": \"倒计时";
    for (auto at = tree.find(mark); at != std::string::npos; at = tree.find(mark, at + 1)) {
        const auto text = tree.substr(at + mark.size(), 30);
        if (text.find("当前进度0/300\"") == std::string::npos) continue;
        int h = 0, m = 0, sec = 0;
        if (std::sscanf(text.c_str(), "%d:%d:%d", &h, &m, &sec) == 3) return h * 3600 + m * 60 + sec;
    }
    return -100;
}

std::int64_t number(const std::shared_ptr<base::Dictionary>& d, const char* key) {
    return longLongForKey(ModelValueDictionary(d), key, -1);
}
std::string text(const std::shared_ptr<base::Dictionary>& d, const char* key) {
    auto value = stringForKey(ModelValueDictionary(d), key);
    return value ? value->utf8() : std::string();
}

TEST_F(CommunityAcceptance, AFollowerClaimsAWatchTaskSeesATeamTaskCountAndCannotBuyShortOfCoins) {
    // The buy checks the coins the app knows, which come with the signed-in profile.
    post("__test/room/balance", R"({"uid":10231,"coins":400})");
    post("__test/community/follow", R"({"uid":10231,"anchorId":10004})");
    const auto home = signedInHome("10231", "viewer");
    const pid_t app = startScript(
        home, "viewer",
        "wait 2\nawait \"37\" 60\nwait 1\n" + std::string(kMoreButton) + "\nawait \"社团\" 20\nwait 0.5\n"
        "tap \"社团\"\nawait \"我的信息\" 30\nawait \"单人任务\" 30\n"
        // The skeleton's "每日任务(关注可开启任务)" turns into a follower's title with the task list.
        "await \"每日任务\" 30\n"
        "wait 1\nscreenshot " + shotPath("01-panel.png") + "\n"
        // The stand-in's clock moves on ten minutes: the watch task waits to be claimed
        // (its button says "活跃+3" greyed before; the progress tells the two apart).
        "await \"累计观看直播10分钟(1/1)\" 60\nexpect \"活跃+3\"\nwait 0.5\nscreenshot " + shotPath("02-claimable.png") + "\n"
        "tap \"活跃+3\"\nwait 0.3\nscreenshot " + shotPath("03-float.png") + "\n"
        "await \"已领取\" 20\nwait 1\nscreenshot " + shotPath("04-claimed.png") + "\n"
        "tap \"多人任务\"\nawait \"秀出热情 (0/3)\" 20\nwait 1\nscreenshot " + shotPath("05-team.png") + "\n"
        // The test opens the hot-circle task: its buy circle's badge of 100 circles left
        // says it has come; then its countdown runs.
        "await \"100\" 60\nscreenshot " + shotPath("06-counting.png") + "\ndump " + shotPath("06-counting.json") +
        "\nwait 3\nscreenshot " + shotPath("07-counted.png") + "\ndump " + shotPath("07-counted.json") + "\n"
        // The "500星币" circle at the foot of the screen.
        + kBuyCircle + "\nawait \"余额不足\" 10\nexpect \"去充值>\"\nwait 0.5\nscreenshot " + shotPath("08-short.png") + "\n"
        "wait 1\n",
        {"--launch-url", "qv://room/20004?rt=8"});
    ASSERT_GT(app, 0);

    const bool panel = testing_support::awaitFile(shot("01-panel.png"), 150s);
    if (panel) post("__test/community/clock", R"({"advanceMs":600000})");
    const bool claimed = panel && testing_support::awaitFile(shot("04-claimed.png"), 90s);
    std::shared_ptr<base::Dictionary> afterClaim, afterPeer;
    if (claimed) {
        afterClaim = community();
        // A second claim of the same task from another connection of the same user.
        post("__test/chat/peer", std::string(R"({"roomId":"20004","userId":10231,"events":[{"afterMs":0,)") +
                                     R"("event":"DailyTaskReceive","data":{"tid":")" + kWatchTask + R"("}}]})");
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline) {
            afterPeer = community();
            if (!list(afterPeer, "refusals").empty()) break;
            std::this_thread::sleep_for(100ms);
        }
    }
    const bool team = claimed && testing_support::awaitFile(shot("05-team.png"), 60s);
    if (team) {
        emitBody("community_collective_task_state_update", R"({"id":901,"s":1,"t":600,"g":300})");
    }
    const bool short_ = team && testing_support::awaitFile(shot("08-short.png"), 120s);
    const int result = finish(app);
    if (const char* keep = std::getenv("QV_KEEP_SHOTS")) {
        std::filesystem::copy(folder_.path(), keep,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    ASSERT_TRUE(panel) << log("viewer");
    ASSERT_TRUE(claimed) << log("viewer");
    ASSERT_TRUE(team) << log("viewer");
    ASSERT_TRUE(short_) << log("viewer");
    EXPECT_EQ(result, 0) << log("viewer");

    // One claim of the watch task, paying its 3 points.
    ASSERT_TRUE(afterClaim);
    auto claims = list(afterClaim, "claims");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(text(claims[0], "tid"), kWatchTask);
    EXPECT_EQ(number(claims[0], "tc"), 3);
    EXPECT_EQ(number(afterClaim, "exp"), 3);
    // The peer's claim was refused as already claimed and changed nothing.
    ASSERT_TRUE(afterPeer);
    auto refusals = list(afterPeer, "refusals");
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(text(refusals[0], "event"), "DailyTaskReceive");
    EXPECT_EQ(number(refusals[0], "cd"), 2);
    EXPECT_EQ(list(afterPeer, "claims").size(), 1u);
    EXPECT_EQ(number(afterPeer, "exp"), 3);
    EXPECT_EQ(sentBy("DailyTaskReceive"), (std::vector<std::string>{"10231", "10231"}));
    // The opened task counted down, three seconds between the two dumps.
    EXPECT_EQ(countdownIn(shot("06-counting.json")) - countdownIn(shot("07-counted.json")), 3);
    // Short of coins, nothing was bought.
    EXPECT_TRUE(sentBy("BuyEnthusiasm").empty());
    auto end = community();
    EXPECT_EQ(number(end, "exp"), 3);
    std::int64_t watchRe = -2;
    for (const auto& task : list(end, "tasks"))
        if (text(task, "id") == kWatchTask) watchRe = number(task, "re");
    EXPECT_EQ(watchRe, 0);
}

} // namespace
