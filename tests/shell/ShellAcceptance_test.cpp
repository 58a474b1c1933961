// The app itself, headless and scripted against the stand-in: a signed-in
// relaunch lands on the tab bar with each tab's root, the centre button opens
// the go-live screen, and a forced-update answer shows its alert at once and
// again after the next foreground entry.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVProfile.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

extern char** environ;

namespace {

class ShellAcceptanceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
    static void TearDownTestSuite() { standIn_.reset(); }

    // A home folder as a launch after signing in finds it: the token in the
    // keychain, the profile and the seen guide in the defaults.
    void prepareSignedInHome() {
        testing_support::StandInSession session(*standIn_);
        session.signInAs("10003");
        auto token = QVAccessToken::currentAccessToken();
        QVAccessToken::setCurrentAccessToken(nullptr, false);
        QVAccessToken::setCurrentAccessToken(
            QVAccessToken::make("10003", "QuenVarSignIn", token->tokenText(), token->secretKeyText()), true);
        QVProfile::cacheProfile(QVProfile::currentProfile());
        UserGlobalSetting::setIsFirstOpened(true);
        base::UserDefaults::standard().synchronize();
        std::filesystem::copy(base::AppFolders::dataRoot(), home(), std::filesystem::copy_options::recursive);
    }
    std::filesystem::path home() const { return folder_.path() / "home"; }

    // Runs the app with a script; its exit code (the script's result).
    int runScript(const std::string& script, std::vector<std::string> extra = {}) {
        const auto file = folder_.path() / "session.script";
        std::ofstream(file) << script;
        std::vector<std::string> args = {QV_QUENVAR_PATH, "--headless", "--home", home().string(), "--api",
                                         standIn_->baseUrl(), "--host", "cms=" + standIn_->host("cms"),
                                         "--host", "bind=" + standIn_->host("bind"), "--script", file.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = (folder_.path() / "quenvar.log").string();
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string appLog() const {
        std::ifstream in(folder_.path() / "quenvar.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void switches(const std::string& json) { links_testing::linksPostJson(standIn_->baseUrl(), "__test/shell/switches", json); }
    // The requests the content or binding host was sent.
    std::shared_ptr<base::Array> hostRecords(const char* host) {
        testing_support::StandInSession session(*standIn_);
        auto all = base::as<base::Dictionary>(session.hook("__test/hosts/records"));
        auto list = all ? all->objectForKeyAs<base::Array>(host) : nullptr;
        return list ? list : base::Array::make();
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    base::testing::TempFolder folder_;
};

std::unique_ptr<testing_support::StandIn> ShellAcceptanceTest::standIn_;

TEST_F(ShellAcceptanceTest, SignedInRelaunchLandsOnTheTabBarAndTheCentreButtonOpensTheGoLiveScreen) {
    ASSERT_TRUE(standIn_->ready());
    prepareSignedInHome();
    // No update offer in the way of the taps.
    links_testing::linksPostJson(standIn_->baseUrl(), "__test/hosts/records/clear", "{}");
    switches(R"({"goLive":"SUCCESS","versionCheck":{"tactics":0}})");
    const auto tabs = folder_.path() / "tabs.png";
    const auto live = folder_.path() / "live.json";
    int result = runScript("wait 2\nsettle\nexpect \"首页\"\nexpect \"发现\"\nexpect \"消息\"\nexpect \"我\"\n"
                           "screenshot " + tabs.string() + "\n"
                           "tap 187 642\nwait 2\nsettle\nwait 1\nsettle\ndump " + live.string() + "\n");
    const std::shared_ptr<base::Array> asked[] = {hostRecords("cms"), hostRecords("bind")};
    switches("{}");
    EXPECT_EQ(result, 0) << appLog();
    auto shot = gfx::Bitmap::readPng(tabs);
    ASSERT_TRUE(shot.ok());
    // The tab bar's disc colour sits at the bottom centre, over the bar.
    EXPECT_FALSE(shot->pixel(375, 1300).isClose(gfx::Color::whiteColor(), 0.02));
    std::ifstream dump(live);
    const std::string tree{std::istreambuf_iterator<char>(dump), std::istreambuf_iterator<char>()};
    EXPECT_NE(tree.find("开播"), std::string::npos) << "the go-live screen shows";
    EXPECT_NE(tree.find("RMStreamType 0"), std::string::npos);
    // The tab bar asked the content host, the post-launch tasks the binding
    // host, each at the address given on the command line and without the token.
    for (std::size_t i = 0; i < 2; ++i) {
        const char* host = i == 0 ? "cms" : "bind";
        ASSERT_GE(asked[i]->count(), 1u) << host << "\n" << appLog();
        for (const auto& entry : *asked[i]) {
            auto headers = base::as<base::Dictionary>(base::as<base::Dictionary>(entry)->objectForKey("headers"));
            ASSERT_TRUE(headers) << host;
            EXPECT_TRUE(headers->objectForKey("info")) << host;
            EXPECT_FALSE(headers->objectForKey("authorization")) << host;
        }
    }
}

TEST_F(ShellAcceptanceTest, ForcedUpdateAlertAtOnceAndAfterTheNextForegroundEntry) {
    ASSERT_TRUE(standIn_->ready());
    prepareSignedInHome();
    switches(R"({"versionCheck":{"tactics":2,"version":"9.0","link":"https://dl.example/quenvar"}})");
    int result = runScript("wait 3\nsettle\nexpect \"您需要更新岚屿到最新版本才可继续使用\"\n"
                           "tap \"立即更新\"\nwait 1\nsettle\nexpect-no \"您需要更新岚屿到最新版本才可继续使用\"\n"
                           "event background\nevent foreground\nwait 1\nsettle\n"
                           "expect \"您需要更新岚屿到最新版本才可继续使用\"\n");
    switches("{}");
    EXPECT_EQ(result, 0) << appLog();
}

TEST_F(ShellAcceptanceTest, LaunchedByARoomLinkOpensThatRoom) {
    ASSERT_TRUE(standIn_->ready());
    prepareSignedInHome();
    switches(R"({"versionCheck":{"tactics":0}})");
    const auto tree = folder_.path() / "room.json";
    int result = runScript("wait 2\nsettle\nwait 1\nsettle\ndump " + tree.string() + "\n",
                           {"--launch-url", "qv://room/123?rt=8"});
    switches("{}");
    EXPECT_EQ(result, 0) << appLog();
    std::ifstream dump(tree);
    const std::string text{std::istreambuf_iterator<char>(dump), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("房间 123"), std::string::npos) << appLog();
    EXPECT_NE(text.find("类型 8"), std::string::npos);
}

} // namespace
