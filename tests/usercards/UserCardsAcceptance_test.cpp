// The user cards in the headless app, scripted against the stand-in
// (tests/usercards/*.script): 一级管理员 taps 看客老王's name in show room
// 20001, bans him for ten minutes from his card and sees the refetched menu;
// 观众甲 sees no more button on the same card and follows him; in live house
// 30001 观众甲 opens the artists carousel on 鼓手大熊 and the older card of
// 观众乙. The test posts to the stand-in between the script's steps, paced by
// the screenshots the script writes, and checks the shots' pixels.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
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

bool cardsAwaitFile(const std::filesystem::path& file, std::chrono::seconds timeout) {
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0) return false;
    inotify_add_watch(watch, file.parent_path().c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool found = std::filesystem::exists(file);
    while (!found && std::chrono::steady_clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
        alignas(inotify_event) char events[4096];
        if (read(watch, events, sizeof events) < 0) break;
        found = std::filesystem::exists(file);
    }
    close(watch);
    return found;
}

// How many pixels of a shot's area (points; the shot is at 2x) are close to `color`.
int cardsPixelsLike(const gfx::Bitmap& shot, gfx::Color color, gfx::Rect area, double tolerance = 0.04) {
    int count = 0;
    for (int y = int(area.minY() * 2); y < int(area.maxY() * 2) && y < shot.height(); ++y)
        for (int x = int(area.minX() * 2); x < int(area.maxX() * 2) && x < shot.width(); ++x)
            count += shot.pixel(x, y).isClose(color, tolerance) ? 1 : 0;
    return count;
}

class UserCardsAcceptance : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
    static void TearDownTestSuite() { standIn_.reset(); }

    std::filesystem::path signedInHome(const std::string& userId, const std::string& name) {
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
        std::filesystem::copy(base::AppFolders::dataRoot(), home, std::filesystem::copy_options::recursive);
        return home;
    }
    pid_t startScript(const std::filesystem::path& home, const std::string& scriptName, const std::string& link) {
        std::ifstream in(std::filesystem::path(QV_USERCARDS_SCRIPTS) / scriptName);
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
    std::filesystem::path shot(const std::string& name) const { return folder_.path() / name; }
    void control(const std::string& path, const std::string& json) {
        links_testing::linksPostJson(standIn_->baseUrl(), path, json);
    }
    // 看客老王 enters room 20001 through the chat peer and speaks.
    void wangSpeaks(const std::string& line) {
        control("__test/chat/peer", R"({"roomId":"20001","userId":10101,"events":[)"
                                    R"({"afterMs":1500,"event":"Chat","data":{"m":")" + line +
                                        R"(","ai":"10001","r":"20001"}}]})");
    }
    std::int64_t banOf(const std::string& uid) {
        testing_support::StandInSession session(*standIn_);
        auto state = session.hook("__test/room/state?uid=" + uid + "&rid=20001");
        auto status = qv_objectForKey<base::Dictionary>(ModelValueDictionary(state), "status");
        return status ? longLongForKey(ModelValueDictionary(status), "ban", -1) : -1;
    }
    bool follows(const std::string& uid, std::int64_t target) {
        testing_support::StandInSession session(*standIn_);
        auto list = qv_objectForKey<base::Array>(
            ModelValueDictionary(session.hook("__test/account/relations?userId=" + uid)), "follows");
        for (std::size_t i = 0; list && i < list->count(); ++i)
            if (list->objectAtIndex(i) && std::atoll(list->objectAtIndex(i)->description().c_str()) == target) return true;
        return false;
    }

    // Keeps the screenshots for a look by eye when QV_USERCARDS_SHOTS names a folder.
    void TearDown() override {
        control("__test/chat/peer/stop", "{}");
        const char* keep = std::getenv("QV_USERCARDS_SHOTS");
        if (!keep) return;
        std::filesystem::create_directories(keep);
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
            const auto ext = entry.path().extension();
            if (ext == ".png" || ext == ".json" || ext == ".log")
                std::filesystem::copy_file(entry.path(), std::filesystem::path(keep) / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
        }
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    base::testing::TempFolder folder_;
};

std::unique_ptr<testing_support::StandIn> UserCardsAcceptance::standIn_;

TEST_F(UserCardsAcceptance, AnAdministratorBansFromTheCardAndAViewerFollowsThenOpensTheLiveHouseCards) {
    ASSERT_TRUE(standIn_->ready());
    control("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    control("__test/room/status", R"({"rid":"20001","uid":"10101","ban":0})");

    // 一级管理员 in 20001.
    const auto admin = signedInHome("10211", "admin");
    const pid_t first = startScript(admin, "admin.script", "qv://room/20001?rt=0");
    ASSERT_GT(first, 0);
    bool ok = cardsAwaitFile(shot("admin-open.png"), 120s);
    if (ok) wangSpeaks("大家好");
    ok = ok && cardsAwaitFile(shot("admin-ban.png"), 120s);
    // The ban reached the server; then the script looks at the menu again.
    ok = ok && testing_support::runUntil([&] { return banOf("10101") == 1; }, 30s);
    if (ok) control("__test/chat/emit", R"({"roomId":"20001","event":"usercount","data":{"roomid":20001,"usercount":1600}})");
    ok = ok && cardsAwaitFile(shot("admin-unban.png"), 60s);
    control("__test/chat/peer/stop", "{}");
    const int firstResult = finish(first);
    ASSERT_TRUE(ok) << log("admin.script");
    EXPECT_EQ(firstResult, 0) << log("admin.script");
    control("__test/room/status", R"({"rid":"20001","uid":"10101","ban":0})");

    // 观众甲 in 20001, then in live house 30001.
    const auto viewer = signedInHome("10231", "viewer");
    const pid_t second = startScript(viewer, "viewer.script", "qv://room/20001?rt=0");
    ASSERT_GT(second, 0);
    ok = cardsAwaitFile(shot("viewer-open.png"), 120s);
    if (ok) wangSpeaks("晚上好");
    ok = ok && cardsAwaitFile(shot("viewer-followed.png"), 120s);
    ok = ok && testing_support::runUntil([&] { return follows("10231", 10101); }, 30s);
    control("__test/chat/peer/stop", "{}");
    const int secondResult = finish(second);
    ASSERT_TRUE(ok) << log("viewer.script");
    EXPECT_EQ(secondResult, 0) << log("viewer.script");

    const pid_t third = startScript(viewer, "livehouse.script", "qv://room/30001?rt=3");
    ASSERT_GT(third, 0);
    const int thirdResult = finish(third);
    EXPECT_EQ(thirdResult, 0) << log("livehouse.script");

    // The administrator's card has its more button; the viewer's has none.
    const gfx::Color dots = gfx::Color::fromRgb(0x9E9EA6);
    auto adminCard = gfx::Bitmap::readPng(shot("admin-card.png"));
    auto viewerCard = gfx::Bitmap::readPng(shot("viewer-card.png"));
    ASSERT_TRUE(adminCard.ok() && viewerCard.ok());
    EXPECT_GT(cardsPixelsLike(*adminCard, dots, {15, 491, 22, 22}, 0.08), 10);
    EXPECT_EQ(cardsPixelsLike(*viewerCard, dots, {15, 491, 22, 22}, 0.08), 0);
    // The older card of an ordinary user in a live house: style 2, no attachment.
    std::ifstream olderTree(shot("lh-older.json"));
    const std::string tree{std::istreambuf_iterator<char>(olderTree), std::istreambuf_iterator<char>()};
    EXPECT_NE(tree.find("\"QVUserCardsView\""), std::string::npos);
    EXPECT_EQ(tree.find("_QVUserCardAttachmentView"), std::string::npos);
    // The card's white panel stands at the bottom of each card shot.
    for (const char* name : {"admin-card.png", "viewer-card.png"}) {
        auto card = gfx::Bitmap::readPng(shot(name));
        ASSERT_TRUE(card.ok()) << name;
        EXPECT_GT(cardsPixelsLike(*card, gfx::Color::whiteColor(), {10, 520, 355, 120}), 40000) << name;
    }
    // The carousel's middle card is white over the dimmed room; once it
    // closes, the room's white audience page shows undimmed below the lines.
    auto carousel = gfx::Bitmap::readPng(shot("lh-carousel.png"));
    ASSERT_TRUE(carousel.ok());
    EXPECT_GT(cardsPixelsLike(*carousel, gfx::Color::whiteColor(), {80, 200, 215, 200}), 60000);
    EXPECT_LT(cardsPixelsLike(*carousel, gfx::Color::whiteColor(), {10, 530, 355, 120}), 20000);
    auto closed = gfx::Bitmap::readPng(shot("lh-closed.png"));
    ASSERT_TRUE(closed.ok());
    EXPECT_GT(cardsPixelsLike(*closed, gfx::Color::whiteColor(), {10, 530, 355, 120}), 150000);
    // The older card is a white panel in the middle of the screen.
    auto older = gfx::Bitmap::readPng(shot("lh-older.png"));
    ASSERT_TRUE(older.ok());
    EXPECT_GT(cardsPixelsLike(*older, gfx::Color::whiteColor(), {60, 280, 255, 60}), 20000);
}

} // namespace
