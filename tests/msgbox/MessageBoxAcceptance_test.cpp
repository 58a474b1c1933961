// The message box as 看客老王 meets it: the headless app on a signed-in home
// against the stand-in and its broker. After the push connection the tab
// bar's "消息" counts his unread gift notices and activity messages; the tab
// lists his sessions; pushed service notices appear without a tap; opening
// a list reads it at the server; a swiped row is deleted there; the
// sponsorship message opens its post on the sponsors tab. A run killed right
// after a pull was answered leaves the next launch to list and hold what the
// server holds; so does a message file overwritten with garbage.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "tests/realtime/RealtimeFixture.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/ShotPixels.h"
#include "tests/support/StandIn.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kWang = "10101";  // 看客老王
constexpr const char* kAchievements = "achievement_reward_message_p_object";
const std::string kHold = "# the test ends this run\nawait \"（本次运行由测试结束）\" 400\n";

class MessageBoxAcceptance : public testing_support::HeadlessAppTest {
protected:
    MessageBoxAcceptance() : HeadlessAppTest("msgbox-acceptance") {}

    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        // No version alert over the tab bar.
        realtime_testing::post(*standIn_, "__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    }
    void TearDown() override {
        realtime_testing::post(*standIn_, "__test/shell/switches", "{}");
        for (pid_t pid : running_) {
            ::kill(pid, SIGKILL);
            finish(pid);
        }
        // QV_MSGBOX_SHOTS=DIR keeps the screenshots for a look by eye.
        testing_support::keepShots("QV_MSGBOX_SHOTS", folder_.path());
    }

    std::shared_ptr<base::Dictionary> data(const std::string& path, const std::string& json = {}) const {
        const std::string body = json.empty() ? realtime_testing::get(*standIn_, path)
                                              : realtime_testing::post(*standIn_, path, json);
        auto reply = base::Json::parse(body);
        auto envelope = reply ? base::as<base::Dictionary>(*reply) : nullptr;
        auto response = envelope ? envelope->objectForKeyAs<base::Dictionary>("response") : nullptr;
        return response ? response->objectForKeyAs<base::Dictionary>("data") : nullptr;
    }
    void add(const std::string& type, int count) const {
        ASSERT_TRUE(data("__test/msg/add", "{\"uid\":" + std::string(kWang) + ",\"msgType\":" + type +
                                               ",\"count\":" + std::to_string(count) + ",\"push\":true}"));
    }
    std::shared_ptr<base::Dictionary> kind(const std::string& type) const {
        auto state = data("__test/msg/state?uid=" + std::string(kWang));
        auto kinds = state ? state->objectForKeyAs<base::Dictionary>("kinds") : nullptr;
        return kinds ? kinds->objectForKeyAs<base::Dictionary>(type) : nullptr;
    }
    std::vector<std::int64_t> serverIds(const std::string& type) const {
        std::vector<std::int64_t> ids;
        auto k = kind(type);
        if (auto list = k ? k->objectForKeyAs<base::Array>("ids") : nullptr)
            for (const auto& id : *list) ids.push_back(base::as<base::Number>(id)->longLongValue());
        return ids;
    }
    std::int64_t serverCursor(const std::string& type) const {
        auto k = kind(type);
        auto number = k ? base::as<base::Number>(k->objectForKey("cursor")) : nullptr;
        return number ? number->longLongValue() : -1;
    }
    // The user's requests on a path, with the query value of `key` (all when empty).
    std::size_t actions(const std::string& path, const std::string& key = {}, const std::string& value = {}) const {
        std::size_t count = 0;
        auto state = data("__test/room/state");
        auto list = state ? state->objectForKeyAs<base::Array>("actions") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto action = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto name = action ? base::as<base::String>(action->objectForKey("action")) : nullptr;
            if (!name || name->utf8() != path) continue;
            if (!key.empty()) {
                auto query = action->objectForKeyAs<base::Dictionary>("query");
                auto v = query ? query->objectForKey(key) : nullptr;
                std::string text = base::as<base::String>(v) ? base::as<base::String>(v)->utf8()
                                   : base::as<base::Number>(v) ? base::as<base::Number>(v)->stringValue()
                                                               : std::string();
                if (text != value) continue;
            }
            ++count;
        }
        return count;
    }
    // The ids in one type table of the home's message file (ascending); empty when unreadable.
    static std::vector<std::int64_t> storedIds(const fs::path& home, const char* table) {
        std::vector<std::int64_t> ids;
        const fs::path file = home / "Documents" / "DB" / kWang / "message.sqlit";
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 5000);
            sqlite3_stmt* statement = nullptr;
            const std::string sql = std::string("SELECT message_id FROM ") + table + " ORDER BY message_id";
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK)
                while (sqlite3_step(statement) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(statement, 0));
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return ids;
    }
    // Pulls of `type` the stand-in answered with `count` items.
    std::size_t answeredPulls(const std::string& type, int count) const {
        std::size_t found = 0;
        auto state = data("__test/room/state");
        auto list = state ? state->objectForKeyAs<base::Array>("actions") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto action = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto name = action ? base::as<base::String>(action->objectForKey("action")) : nullptr;
            auto query = action ? action->objectForKeyAs<base::Dictionary>("query") : nullptr;
            auto msgType = query ? base::as<base::String>(query->objectForKey("msgType")) : nullptr;
            auto items = action ? base::as<base::Number>(action->objectForKey("count")) : nullptr;
            if (name && name->utf8() == "v1/notify/msg/get" && msgType && msgType->utf8() == type && items &&
                items->longLongValue() == count)
                ++found;
        }
        return found;
    }
    pid_t start(const fs::path& home, const std::string& name, const std::string& script) {
        const pid_t pid = startNamedScript(QV_QUENVAR_PATH, home, name, script, statsAndHosts());
        if (pid > 0) running_.push_back(pid);
        return pid;
    }
    static bool ended(pid_t app) {
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(app), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == app;
    }
    // Waits while `app` runs until `done` holds (false once it ended first or after four minutes).
    static bool whileRunning(pid_t app, const std::function<bool()>& done) {
        bool held = false;
        testing_support::runUntil(
            [&] {
                held = done();
                return held || ended(app);
            },
            240s);
        return held;
    }
    bool killNow(pid_t app) {
        std::erase(running_, app);
        if (::kill(app, SIGKILL) != 0) return false;
        int status = 0;
        return ::waitpid(app, &status, 0) == app && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    int finishRun(pid_t pid) {
        std::erase(running_, pid);
        return finish(pid);
    }

    std::vector<pid_t> running_;
};

TEST_F(MessageBoxAcceptance, WangReadsDeletesAndOpensHisMessages) {
    const auto home = signedInHome(kWang, "home");
    const auto giftIds = serverIds("1");
    ASSERT_EQ(giftIds.size(), 3u);
    // Rows newest first: the service notices the test adds, then 系统通知,
    // 礼物通知 and 动态消息 (65 points each under the 64-point bar).
    const std::string script =
        "settle\nawait \"4\" 120\nsettle\nscreenshot " + shotPath("badge.png") + "\n"
        "tap 262 642\nsettle\nawait \"动态消息\" 60\nawait \"礼物通知\" 60\nawait \"系统通知\" 60\nsettle\n"
        "screenshot " + shotPath("tab.png") + "\n"
        "await \"服务通知\" 180\nsettle\nscreenshot " + shotPath("pushed.png") + "\n"
        "tap \"礼物通知\"\nawait \"观众甲送了你3个棒棒糖\" 60\nsettle\nscreenshot " + shotPath("gifts.png") + "\n"
        "tap 25 42\nsettle\nwait 1\nsettle\n"
        "drag 300 161 80 161 0.4\nsettle\nscreenshot " + shotPath("swiped.png") + "\n"
        "tap 342 161\nsettle\ntap \"确认\"\nsettle\nawait \"动态消息\" 60\nwait 1\nsettle\n"
        "screenshot " + shotPath("deleted.png") + "\n"
        "tap \"动态消息\"\nawait \"赞助了你关注的动态 10 个棒棒糖\" 60\nsettle\nscreenshot " + shotPath("dynamic.png") + "\n"
        "tap \"赞助了你关注的动态 10 个棒棒糖\"\nawait \"详情\" 90\nsettle\nwait 1\nsettle\n"
        "screenshot " + shotPath("detail.png") + "\n" + kHold;
    const pid_t app = start(home, "box", script);
    ASSERT_GT(app, 0);
    ASSERT_TRUE(testing_support::awaitFile(shot("tab.png"), 240s, app)) << log("box");
    add("4", 120);
    ASSERT_TRUE(testing_support::awaitFile(shot("detail.png"), 300s, app)) << log("box");
    EXPECT_EQ(serverCursor("1"), giftIds.back()) << "opening the gift list read it at the server";
    EXPECT_EQ(actions("v1/notify/msg/deleteHistory", "msgType", "3"), 1u);
    EXPECT_TRUE(serverIds("3").empty());

    // The shots as a user sees them: the tab's red badge, the session rows' icons.
    auto badge = gfx::Bitmap::readPng(shot("badge.png"));
    ASSERT_TRUE(badge);
    EXPECT_GT(testing_support::pixelsLike(*badge, gfx::Color::fromRgb(0xFF0000), {262, 612, 45, 30}, 0.25), 4);
    auto tab = gfx::Bitmap::readPng(shot("tab.png"));
    ASSERT_TRUE(tab);
    EXPECT_GT(testing_support::pixelsLike(*tab, gfx::Color::whiteColor(), {0, 64, 375, 195}, 0.02), 20000);

    // 1000 pushed achievement notices; the app dies right after the stand-in answered their pull.
    const std::size_t pullsBefore = actions("v1/notify/msg/get", "msgType", "2");
    add("2", 1000);
    ASSERT_TRUE(whileRunning(app, [&] { return answeredPulls("2", 1000) > 0; })) << log("box");
    ASSERT_TRUE(killNow(app));
    EXPECT_GT(actions("v1/notify/msg/get", "msgType", "2"), pullsBefore);
    const auto achievements = serverIds("2");
    ASSERT_EQ(achievements.size(), 1000u);

    // The next launch lists the achievements and holds the server's 1000 ids, each once.
    // (The tab bar is there under the launch cover, which lifts a second into the run.)
    const std::string sessionsScript = "settle\nawait \"消息\" 120\nwait 5\nsettle\ntap 262 642\nsettle\nawait \"成就奖励\" 120\nawait \"服务通知\" 60\n"
                                       "await \"礼物通知\" 60\nawait \"动态消息\" 60\nsettle\n";
    const pid_t relaunch = start(home, "relaunch", sessionsScript + "screenshot " + shotPath("relaunch.png") + "\n" + kHold);
    ASSERT_GT(relaunch, 0);
    ASSERT_TRUE(testing_support::awaitFile(shot("relaunch.png"), 240s, relaunch)) << log("relaunch");
    EXPECT_TRUE(whileRunning(relaunch, [&] { return storedIds(home, kAchievements) == achievements; }))
        << storedIds(home, kAchievements).size() << " ids stored\n" << log("relaunch");
    ASSERT_TRUE(killNow(relaunch));

    // A message file overwritten with garbage is set aside; the pulls bring the same sessions back.
    const fs::path file = home / "Documents" / "DB" / kWang / "message.sqlit";
    for (const char* extra : {"-wal", "-shm", "-journal"}) fs::remove(file.string() + extra);
    {
        std::mt19937 random(69);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < 4096; ++i) out.put(static_cast<char>(random() & 0xFF));
    }
    const pid_t damaged = start(home, "damaged", sessionsScript + "screenshot " + shotPath("damaged.png") + "\n" + kHold);
    ASSERT_GT(damaged, 0);
    ASSERT_TRUE(testing_support::awaitFile(shot("damaged.png"), 240s, damaged)) << log("damaged");
    EXPECT_TRUE(whileRunning(damaged, [&] { return storedIds(home, kAchievements) == achievements; }))
        << storedIds(home, kAchievements).size() << " ids stored\n" << log("damaged");
    EXPECT_EQ(fs::file_size(file.string() + ".damaged"), 4096u);
    auto relisted = gfx::Bitmap::readPng(shot("damaged.png"));
    ASSERT_TRUE(relisted);
    EXPECT_GT(testing_support::pixelsLike(*relisted, gfx::Color::whiteColor(), {0, 64, 375, 260}, 0.02), 25000);
}

} // namespace
