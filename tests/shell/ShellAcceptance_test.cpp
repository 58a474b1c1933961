// The app itself, headless and scripted against the stand-in: a signed-in
// relaunch lands on the tab bar with each tab's root, the centre button opens
// the go-live screen, and a forced-update answer shows its alert at once and
// again after the next foreground entry.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/gfx/Bitmap.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/SignedInHome.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

// The summed brightness of a tab item's area of the bar (2x pixels): the
// selected item is drawn white, the others grey. Coloured pixels (an unread
// badge's red disc) say nothing of which item is selected.
double shellAcceptanceTabBrightness(const gfx::Bitmap& shot, int item) {
    double sum = 0;
    for (int y = 1240; y < 1334; y += 2)
        for (int x = item * 150; x < item * 150 + 150; x += 2) {
            const gfx::Color c = shot.pixel(x, y);
            if (std::max({c.red, c.green, c.blue}) - std::min({c.red, c.green, c.blue}) > 0.15) continue;
            sum += c.red + c.green + c.blue;
        }
    return sum;
}

// The tab item (0, 1, 3 or 4) drawn brightest.
int shellAcceptanceSelectedTab(const gfx::Bitmap& shot) {
    int best = -1;
    double brightest = -1;
    for (int item : {0, 1, 3, 4}) {
        const double b = shellAcceptanceTabBrightness(shot, item);
        if (b > brightest) {
            brightest = b;
            best = item;
        }
    }
    return best;
}

class ShellAcceptanceTest : public testing_support::HeadlessAppTest {
protected:
    // A home folder as a launch after signing in finds it: the token in the
    // keychain, the profile and the seen guide in the defaults.
    void prepareSignedInHome() { EXPECT_TRUE(testing_support::makeSignedInHome(*standIn_, "10003", home())); }
    std::filesystem::path home() const { return folder_.path() / "home"; }

    // Starts the app with a script; its process id (-1 when it did not start).
    pid_t startScript(const std::string& script, std::vector<std::string> extra = {}) {
        const auto file = folder_.path() / "session.script";
        std::ofstream(file) << script;
        const auto args = testing_support::headlessArguments(home(), standIn_->baseUrl(), file,
                                                             testing_support::withStandInHosts(*standIn_), extra);
        return testing_support::startWithLog(QV_QUENVAR_PATH, args, folder_.path() / "quenvar.log");
    }
    // The exit code of a started app (the script's result).
    static int finishScript(pid_t pid) { return testing_support::waitForExit(pid); }
    // Runs the app with a script; its exit code.
    int runScript(const std::string& script, std::vector<std::string> extra = {}) {
        return finishScript(startScript(script, std::move(extra)));
    }
    std::string appLog() const { return testing_support::readTextFile(folder_.path() / "quenvar.log"); }
    void switches(const std::string& json) { links_testing::linksPostJson(standIn_->baseUrl(), "__test/shell/switches", json); }
    // The requests the content or binding host was sent.
    std::shared_ptr<base::Array> hostRecords(const char* host) {
        testing_support::StandInSession session(*standIn_);
        auto all = base::as<base::Dictionary>(session.hook("__test/hosts/records"));
        auto list = all ? all->objectForKeyAs<base::Array>(host) : nullptr;
        return list ? list : base::Array::make();
    }

};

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
    EXPECT_NE(tree.find("开始直播"), std::string::npos) << "the go-live preview shows";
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
    // The living phone broadcast's information bar names its anchor.
    // The room's information bar offers to follow its anchor.
    int result = runScript("wait 2\nsettle\nawait \"关注\" 60\nsettle\ndump " + tree.string() + "\n",
                           {"--launch-url", "qv://room/20004?rt=8"});
    switches("{}");
    EXPECT_EQ(result, 0) << appLog();
    std::ifstream dump(tree);
    const std::string text{std::istreambuf_iterator<char>(dump), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("RMRoomInfoBar"), std::string::npos) << appLog();
}

TEST_F(ShellAcceptanceTest, ColdStartPlaysTheGuideSignsInWithAPhoneAndShowsEachTabThenARelaunchGoesStraightToTheTabs) {
    ASSERT_TRUE(standIn_->ready());
    switches(R"({"versionCheck":{"tactics":0}})");
    const auto shot = [this](const std::string& name) { return (folder_.path() / name).string(); };
    // A fresh home: nothing seen, nobody signed in. The guide's start button
    // comes up after a fifth of the video; then the login entry, the own
    // account screen, the phone and password of a seeded viewer.
    int result = runScript(
        // Twice: on a loaded machine the guide's player can start after the first settle.
        "wait 1\nsettle\nwait 0.5\nsettle\n"
        "screenshot " + shot("guide.png") + "\ndump " + shot("guide.json") + "\n"
        "tap 187.5 597\nwait 2\nsettle\n"
        "expect \"选择登录方式\"\nscreenshot " + shot("login.png") + "\n"
        "tap 257.5 546.5\nsettle\nwait 1\nsettle\n"
        "expect \"手机号/账号\"\nscreenshot " + shot("own-account.png") + "\n"
        "down 187 194\nwait 0.2\nup\ntype \"13900000101\"\n"
        "down 187 244\nwait 0.2\nup\ntype \"wang-pass-101\"\nsettle\n"
        "tap 187 306\nwait 1\nsettle\nwait 1\nsettle\n"
        // Discover is the first tab shown: the square's anchors.
        "expect \"星光小鹿\"\nexpect \"夜曲阿城\"\nscreenshot " + shot("tab-1.png") + "\n"
        "tap 37 642\nwait 1\nsettle\n"
        "expect \"1520人观看\"\nexpect-no \"新秀\"\nscreenshot " + shot("tab-0.png") + "\n"
        "tap 262 642\nwait 1\nsettle\n"
        "expect-no \"1520人观看\"\nscreenshot " + shot("tab-3.png") + "\ndump " + shot("tab-3.json") + "\n"
        "tap 337 642\nwait 1\nsettle\n"
        "expect \"我的关注\"\nexpect \"看客老王\"\nscreenshot " + shot("tab-4.png") + "\n"
        "tap 112 642\nwait 1\nsettle\nexpect \"星光小鹿\"\n");
    ASSERT_EQ(result, 0) << appLog();

    // The guide: its player over the window, the start button's white ring
    // on the video, no tab bar yet.
    const std::string guide = testing_support::readTextFile(shot("guide.json"));
    EXPECT_NE(guide.find("QVLPlayerView"), std::string::npos);
    EXPECT_EQ(guide.find("TabBar"), std::string::npos);
    auto guideShot = gfx::Bitmap::readPng(shot("guide.png"));
    ASSERT_TRUE(guideShot.ok());
    EXPECT_TRUE(guideShot->pixel(253, 1194).isClose(gfx::Color::whiteColor(), 0.1)) << "the start button's ring";
    // The video's top sweeps from deep blue to orange in its third second, and
    // a loaded machine may take the shot at any point of it: every picture is
    // strongly coloured there, where the launch cover or an empty player is grey.
    const gfx::Color picture = guideShot->pixel(375, 100);
    const double spread = std::max({picture.red, picture.green, picture.blue}) -
                          std::min({picture.red, picture.green, picture.blue});
    EXPECT_GT(spread, 0.1) << "the video's picture at the top: " << picture.red << ' ' << picture.green << ' '
                           << picture.blue;
    int titlePixels = 0;  // the white strokes of its title, inside the ring
    for (int y = 1170; y < 1220; ++y)
        for (int x = 280; x < 470; ++x) titlePixels += guideShot->pixel(x, y).isClose(gfx::Color::whiteColor(), 0.1);
    EXPECT_GT(titlePixels, 300) << "the start button says what it does";
    auto loginShot = gfx::Bitmap::readPng(shot("login.png"));
    ASSERT_TRUE(loginShot.ok());
    EXPECT_FALSE(loginShot->pixel(253, 1194).isClose(gfx::Color::whiteColor(), 0.1)) << "the guide has gone";

    // The own-account screen shows the default head above its fields.
    auto ownAccount = gfx::Bitmap::readPng(shot("own-account.png"));
    ASSERT_TRUE(ownAccount.ok());
    EXPECT_FALSE(ownAccount->pixel(320, 238).isClose(gfx::Color::fromRgb(0xF1F1F1), 0.05)) << "the head's disc";

    // Each tab's screenshot shows its own item selected and a root of its own.
    const struct {
        const char* file;
        int item;
    } tabs[] = {{"tab-1.png", 1}, {"tab-0.png", 0}, {"tab-3.png", 3}, {"tab-4.png", 4}};
    for (const auto& tab : tabs) {
        auto bitmap = gfx::Bitmap::readPng(shot(tab.file));
        ASSERT_TRUE(bitmap.ok()) << tab.file;
        EXPECT_EQ(shellAcceptanceSelectedTab(*bitmap), tab.item) << tab.file;
        EXPECT_TRUE(bitmap->pixel(375, 1300).isClose(gfx::Color::fromRgb(0xA7A3A9), 0.08)) << "the centre button";
    }
    // The message box's root: its title in the bar above the list.
    const std::string messages = testing_support::readTextFile(shot("tab-3.json"));
    const std::regex title(R"re("frame": \[[0-9.]+, ([0-9.]+), [^\]]*\][^\n]*"text": "消息")re");
    bool titled = false;
    for (auto it = std::sregex_iterator(messages.begin(), messages.end(), title); it != std::sregex_iterator(); ++it)
        titled = titled || std::stod((*it)[1].str()) < 64;
    EXPECT_TRUE(titled) << "the message box's title in its bar";

    // The stand-in took the phone login with the password's digest in the signed query.
    testing_support::StandInSession session(*standIn_);
    auto login = base::as<base::Dictionary>(session.hook("__test/account/last-login"));
    ASSERT_TRUE(login);
    auto userId = numberForKey(login, "userId");
    auto digest = numberForKey(login, "passwordInQuery");
    ASSERT_TRUE(userId && digest);
    EXPECT_EQ(userId->longLongValue(), 10101);
    EXPECT_TRUE(digest->boolValue());

    // A relaunch on the same home: the cover, then the tab bar, no guide and no login.
    result = runScript("wait 0.5\nsettle\ndump " + shot("cover.json") + "\nscreenshot " + shot("cover.png") +
                       "\nwait 2\nsettle\n"
                       "expect-no \"选择登录方式\"\nexpect \"夜曲阿城\"\nscreenshot " + shot("relaunch.png") + "\n");
    switches("{}");
    ASSERT_EQ(result, 0) << appLog();
    EXPECT_EQ(testing_support::readTextFile(shot("cover.json")).find("QVLPlayerView"), std::string::npos)
        << "the guide plays once";
    auto cover = gfx::Bitmap::readPng(shot("cover.png"));
    ASSERT_TRUE(cover.ok());
    const gfx::Color coverColour = cover->pixel(375, 100);
    EXPECT_GT(coverColour.red, coverColour.blue + 0.2) << "the launch cover, in the app's colour";
    auto relaunch = gfx::Bitmap::readPng(shot("relaunch.png"));
    ASSERT_TRUE(relaunch.ok());
    EXPECT_EQ(shellAcceptanceSelectedTab(*relaunch), 1);
}

TEST_F(ShellAcceptanceTest, APushTappedInTheBackgroundOpensItsRoom) {
    ASSERT_TRUE(standIn_->ready());
    prepareSignedInHome();
    switches(R"({"versionCheck":{"tactics":0}})");
    testing_support::StandInSession session(*standIn_);
    auto registrations = [&] { return base::as<base::Array>(session.hook("__test/push/registrations")); };
    auto before = registrations();
    ASSERT_TRUE(before);
    const std::size_t known = before->count();

    const auto background = folder_.path() / "background.png";
    const auto room = folder_.path() / "room.json";
    const auto roomShot = folder_.path() / "room.png";
    // The app goes to the background and says so with a screenshot; the push
    // comes while it is there, and the user's tap brings it back.
    const pid_t app = startScript("wait 2\nsettle\nexpect \"首页\"\n"
                                  "event resign\nevent background\nscreenshot " + background.string() + "\n"
                                  "await \"关注\" 60\nsettle\n"
                                  "screenshot " + roomShot.string() + "\ndump " + room.string() + "\n");
    ASSERT_GT(app, 0);
    const bool inBackground = testing_support::awaitFile(background, std::chrono::seconds(60));
    std::string deviceId;
    if (auto now = registrations(); now && now->count() > known) {
        auto last = base::as<base::Dictionary>(now->objectAtIndex(now->count() - 1));
        if (auto id = last ? stringForKey(last, "deviceId") : nullptr) deviceId = id->utf8();
    }
    const bool delivered = inBackground && !deviceId.empty() &&
                           links_testing::linksPush(standIn_->baseUrl(), deviceId,
                                                    R"({"extern":"","link":"qv://room/20004?rt=8"})", true);
    const int result = finishScript(app);
    switches("{}");
    ASSERT_TRUE(inBackground) << appLog();
    ASSERT_FALSE(deviceId.empty()) << "the app registered its device";
    ASSERT_TRUE(delivered) << appLog();
    EXPECT_EQ(result, 0) << appLog();
    const std::string tree = testing_support::readTextFile(room);
    EXPECT_NE(tree.find("RMRoomInfoBar"), std::string::npos) << "the room's information bar";
    EXPECT_NE(tree.find("手机主播小叶"), std::string::npos);
    EXPECT_EQ(tree.find("TabBarButton"), std::string::npos) << "the room covers the tab bar";
}

} // namespace
