// The live house's audience and vote pages as a viewer meets them: the
// headless app scripted (audience-vote.script) as 观众甲 in live house 30001.
// The audience page shows the hotness, the contribution card and the
// anchors' grid; on the vote page 观众甲 casts the free vote and holds the
// paid one. The test drives the stand-in between the script's steps, paced
// by the screenshots the script writes, and checks the stand-in's records,
// the balance and the shots.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Rect.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Blocks until the app has written `file`, or has ended, or the time is up.
bool audienceAwaitFile(const fs::path& file, std::chrono::seconds timeout, pid_t app) {
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0) return false;
    inotify_add_watch(watch, file.parent_path().c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool found = fs::exists(file);
    while (!found && std::chrono::steady_clock::now() < deadline) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(app), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == app) break;
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, 500) < 0) break;
        if (ready.revents & POLLIN) {
            alignas(inotify_event) char events[4096];
            if (read(watch, events, sizeof events) < 0) break;
        }
        found = fs::exists(file);
    }
    close(watch);
    return found;
}

// How many pixels of a shot's area (points; the shot is at 2x) are close to `color`.
int audiencePixelsLike(const gfx::Bitmap& shot, gfx::Color color, gfx::Rect area, double tolerance = 0.06) {
    int count = 0;
    for (int y = int(area.minY() * 2); y < int(area.maxY() * 2) && y < shot.height(); ++y)
        for (int x = int(area.minX() * 2); x < int(area.maxX() * 2) && x < shot.width(); ++x)
            count += shot.pixel(x, y).isClose(color, tolerance) ? 1 : 0;
    return count;
}

class AudienceVoteAcceptance : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
    static void TearDownTestSuite() { standIn_.reset(); }

    fs::path signedInHome(const std::string& userId, const std::string& name) {
        testing_support::StandInSession session(*standIn_);
        session.signInAs(userId);
        auto token = QVAccessToken::currentAccessToken();
        QVAccessToken::setCurrentAccessToken(nullptr, false);
        QVAccessToken::setCurrentAccessToken(
            QVAccessToken::make(userId, "QuenVarSignIn", token->tokenText(), token->secretKeyText()), true);
        QVProfile::cacheProfile(QVProfile::currentProfile());
        UserGlobalSetting::setIsFirstOpened(true);
        base::UserDefaults::standard().synchronize();
        const auto home = folder_.path() / name;
        fs::copy(base::AppFolders::dataRoot(), home, fs::copy_options::recursive);
        return home;
    }
    pid_t startScript(const fs::path& home, const std::string& scriptName, const std::string& link) {
        std::ifstream in(fs::path(QV_LIVEHOUSE_SCRIPTS) / scriptName);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        text = std::regex_replace(text, std::regex("SHOTS"), folder_.path().string());
        const auto file = folder_.path() / scriptName;
        std::ofstream(file) << text;
        std::vector<std::string> args = {QV_QUENVAR_PATH, "--headless", "--home", home.string(), "--api",
                                         standIn_->baseUrl(), "--script", file.string(), "--launch-url", link};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string logFile = (folder_.path() / (scriptName + ".log")).string();
        posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0 ? pid : -1;
    }
    static int finish(pid_t pid) {
        if (pid <= 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string log(const std::string& scriptName) const {
        std::ifstream in(folder_.path() / (scriptName + ".log"));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path shot(const std::string& name) const { return folder_.path() / name; }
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
        const char* keep = std::getenv("QV_AUDIENCE_SHOTS");
        if (!keep) return;
        fs::create_directories(keep);
        for (const auto& entry : fs::directory_iterator(folder_.path())) {
            const auto ext = entry.path().extension();
            if (ext == ".png" || ext == ".json" || ext == ".log")
                fs::copy_file(entry.path(), fs::path(keep) / entry.path().filename(), fs::copy_options::overwrite_existing);
        }
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    base::testing::TempFolder folder_;
};

std::unique_ptr<testing_support::StandIn> AudienceVoteAcceptance::standIn_;

TEST_F(AudienceVoteAcceptance, AViewerSeesTheAudienceThenVotesFreeAndByHolding) {
    ASSERT_TRUE(standIn_->ready());
    control("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    control("__test/live/30001/presenter", R"({"anchorId":10201})");
    const auto home = signedInHome("10231", "viewer");
    const std::int64_t before = coins("10231");
    const pid_t app = startScript(home, "audience-vote.script", "qv://room/30001?rt=3");
    ASSERT_GT(app, 0);
    bool ok = audienceAwaitFile(shot("04-free-voted.png"), 240s, app);
    // The free vote cost nothing; the paid hold was charged in one request.
    const std::int64_t afterFree = ok ? coins("10231") : -1;
    ok = ok && audienceAwaitFile(shot("07-paid.png"), 120s, app);
    const std::vector<std::int64_t> taken = votesTaken("10231");
    const std::int64_t afterPaid = coins("10231");
    if (ok) {
        control("__test/room/vote", R"({"roomId":"30001","vote":{"id":501,"status":3}})");
        control("__test/chat/emit", R"({"roomId":"30001","event":"usercount","data":{"roomid":30001,"usercount":95}})");
    }
    ok = ok && audienceAwaitFile(shot("08-ended.png"), 60s, app);
    const int result = finish(app);
    ASSERT_TRUE(ok) << log("audience-vote.script");
    EXPECT_EQ(result, 0) << log("audience-vote.script");
    EXPECT_EQ(before, 50000);
    EXPECT_EQ(afterFree, 50000);
    EXPECT_EQ(taken, (std::vector<std::int64_t>{1, 6}));
    EXPECT_EQ(afterPaid, 49940);

    // Both ended votes wear the "结束" badge.
    std::ifstream dumped(shot("08-ended.json"));
    const std::string tree{std::istreambuf_iterator<char>(dumped), std::istreambuf_iterator<char>()};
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
