// Starts the real executable and checks what the first screen looks like.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "platform/web/testing/XvfbDisplay.h"

extern char** environ;

#include "tests/support/SeededHome.h"

namespace {

// The first screen is the launch cover over the root screen: the brand
// colour with the app's name in white and the small loading dot under it.
constexpr gfx::Color kBackground = gfx::Color::fromRgb(0xFF6178);
constexpr gfx::Color kText = gfx::Color::whiteColor();

struct Run {
    int exitCode = -1;
};

// Runs build/quenvar with `arguments` in `folder`, without the variables in `unset`
// and with the NAME=VALUE entries of `added`; its output goes to quenvar.log there.
Run runQuenvar(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
               const std::vector<std::string>& unset = {}, const std::vector<std::string>& added = {}) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string variable = *entry;
        bool dropped = false;
        for (const auto& name : unset) dropped |= variable.starts_with(name + "=");
        for (const auto& entryAdded : added)
            dropped |= variable.starts_with(entryAdded.substr(0, entryAdded.find('=') + 1));
        if (!dropped) environment.push_back(variable);
    }
    environment.insert(environment.end(), added.begin(), added.end());
    std::vector<std::string> argv = {QV_QUENVAR_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());

    auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> result;
        for (auto& s : strings) result.push_back(s.data());
        result.push_back(nullptr);
        return result;
    };
    auto argvPointers = pointers(argv);
    auto envPointers = pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::string log = (folder / "quenvar.log").string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, argvPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {};
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return {};
    return {WEXITSTATUS(status)};
}

// A home whose user has seen this version's first-run guide, so the first
// frame is the launch cover alone (the guide video would fade in over it).
std::string seededHome(const std::filesystem::path& folder) {
    return testing_support::markGuideSeen(folder / "home").string();
}

// The screenshot shows the background everywhere except around the title
// (drawn in the text colour), the loading dot below it and the status bar's
// clock, centred in the 20-point strip at the top.
void expectFirstScreen(const std::filesystem::path& png) {
    auto shot = gfx::Bitmap::readPng(png);
    ASSERT_TRUE(shot.ok()) << shot.error().description();
    ASSERT_EQ(shot->width(), 750);
    ASSERT_EQ(shot->height(), 1334);

    // The name, about 370 × 80 pixels at scale 2, above the middle; the dot lower down;
    // "HH:mm", about 70 × 20 pixels, in the top 40.
    const int centreX = 375, titleY = 535, dotY = 733, stripHeight = 40;
    const int textHalfWidth = 200, textHalfHeight = 50, dotHalf = 30, clockHalfWidth = 60;
    int textPixels = 0, clockPixels = 0, strayPixels = 0;
    for (int y = 0; y < shot->height(); ++y)
        for (int x = 0; x < shot->width(); ++x) {
            gfx::Color pixel = shot->pixel(x, y);
            bool nearTitle = std::abs(x - centreX) <= textHalfWidth && std::abs(y - titleY) <= textHalfHeight;
            bool nearDot = std::abs(x - centreX) <= dotHalf && std::abs(y - dotY) <= dotHalf;
            bool nearClock = std::abs(x - centreX) <= clockHalfWidth && y < stripHeight;
            if (nearTitle)
                textPixels += pixel.isClose(kText, 0.05);
            else if (nearClock)
                clockPixels += !pixel.isClose(kBackground);
            else if (!nearDot)
                strayPixels += !pixel.isClose(kBackground);
        }
    EXPECT_GT(textPixels, 1500);
    EXPECT_GT(clockPixels, 150) << "no clock in the status bar";
    EXPECT_EQ(strayPixels, 0);
}

TEST(QuenvarLaunchTest, HeadlessScreenshotShowsTheFirstScreen) {
    base::testing::TempFolder temp("qv-launch");
    auto run = runQuenvar({"--headless", "--home", seededHome(temp.path()), "--screenshot", (temp / "shot.png").string()},
                          temp.path());
    EXPECT_EQ(run.exitCode, 0);
    expectFirstScreen(temp / "shot.png");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "home")) << "--home is the data root";
}

// A first start plays the guide video over the cover: the screenshot waits
// for its first picture (a colour sweep over the whole screen, neither black
// nor the cover under it), and the clock over it is light.
TEST(QuenvarLaunchTest, AFirstStartsScreenshotShowsTheGuideVideosPicture) {
    base::testing::TempFolder temp("qv-launch");
    auto run = runQuenvar({"--headless", "--home", (temp / "home").string(), "--screenshot", (temp / "first.png").string()},
                          temp.path());
    ASSERT_EQ(run.exitCode, 0);
    auto shot = gfx::Bitmap::readPng(temp / "first.png");
    ASSERT_TRUE(shot.ok()) << shot.error().description();
    const int stripHeight = 40, centreX = shot->width() / 2, clockHalfWidth = 60;
    int lit = 0, notCover = 0, total = 0, whiteClock = 0;
    for (int y = 0; y < shot->height(); ++y)
        for (int x = 0; x < shot->width(); ++x) {
            const gfx::Color pixel = shot->pixel(x, y);
            if (y < stripHeight) {
                if (std::abs(x - centreX) <= clockHalfWidth) whiteClock += pixel.isClose(kText, 0.1);
                continue;
            }
            ++total;
            lit += pixel.red + pixel.green + pixel.blue > 0.3;
            notCover += !pixel.isClose(kBackground);
        }
    EXPECT_GT(lit, total * 9 / 10) << "the video's picture fills the screen";
    EXPECT_GT(notCover, total * 9 / 10) << "the guide video's colours, not the launch cover's";
    EXPECT_GT(whiteClock, 100) << "a light clock over the dark video";
}

TEST(QuenvarLaunchTest, WithoutADisplayItFallsBackToHeadless) {
    base::testing::TempFolder temp("qv-launch");
    auto run = runQuenvar({"--home", seededHome(temp.path())}, temp.path(), {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(run.exitCode, 0);
    expectFirstScreen(temp / "quenvar-screenshot.png");
}

TEST(QuenvarLaunchTest, InARealWindowUnderXvfb) {
    // An Xvfb that picks its own free display (xvfb-run -a races other servers starting at once).
    std::string failure;
    if (!web_testing::ensureXDisplay(&failure)) GTEST_SKIP() << failure;
    base::testing::TempFolder temp("qv-launch");
    // Without a session bus the desktop libraries fork a bus launcher, which can
    // hang in a sanitizer build (a fork of a threaded process). The software GL
    // driver keeps records that the leak checker cannot trace once the driver is
    // unloaded at exit: leaks are checked by the headless runs.
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    std::string withoutLeakCheck = "ASAN_OPTIONS=" + std::string(sanitizerOptions ? sanitizerOptions : "");
    withoutLeakCheck += sanitizerOptions && *sanitizerOptions ? ":detect_leaks=0" : "detect_leaks=0";
    // Scripted, so the cover's second runs on the session's clock: opening a
    // window on a loaded machine can take longer than the cover shows.
    std::ofstream(temp / "window.script") << "settle\nwait 0.5\nscreenshot window.png\n";
    auto run = runQuenvar({"--home", seededHome(temp.path()), "--script", "window.script"}, temp.path(),
                          {"WAYLAND_DISPLAY"}, {"DBUS_SESSION_BUS_ADDRESS=disabled:", withoutLeakCheck});
    EXPECT_EQ(run.exitCode, 0);
    expectFirstScreen(temp / "window.png");
    std::ifstream log(temp / "quenvar.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("in a window"), std::string::npos) << text;
}

TEST(QuenvarLaunchTest, DeviceOverridesSizeTheScreen) {
    base::testing::TempFolder temp("qv-launch");
    auto run = runQuenvar({"--headless", "--home", (temp / "home").string(), "--screen=320x480", "--scale", "3",
                           "--screenshot", (temp / "small.png").string()},
                          temp.path());
    EXPECT_EQ(run.exitCode, 0);
    auto shot = gfx::Bitmap::readPng(temp / "small.png");
    ASSERT_TRUE(shot.ok());
    EXPECT_EQ(shot->width(), 960);
    EXPECT_EQ(shot->height(), 1440);
}

TEST(QuenvarLaunchTest, AScriptedSessionRunsAndEndsWithItsResult) {
    base::testing::TempFolder temp("qv-launch");
    std::ofstream(temp / "good.script") << "# the first screen\nsettle\nwait 0.5\nscreenshot scripted.png\n";
    auto run = runQuenvar({"--headless", "--home", seededHome(temp.path()), "--script", "good.script"}, temp.path());
    EXPECT_EQ(run.exitCode, 0);
    expectFirstScreen(temp / "scripted.png");

    std::ofstream(temp / "bad.script") << "settle\nexpect \"没有这一行\"\nscreenshot never.png\n";
    run = runQuenvar({"--headless", "--home", (temp / "home").string(), "--script", "bad.script"}, temp.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(temp / "never.png"));
    std::ifstream log(temp / "quenvar.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("bad.script:2:"), std::string::npos) << text;
}

TEST(QuenvarLaunchTest, CommandLineErrors) {
    base::testing::TempFolder temp("qv-launch");
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
    } cases[] = {
        {{"--help"}, 0},
        {{"--no-such-option"}, 2},
        {{"--screenshot"}, 2},
        {{"--headless=yes"}, 2},
        {{"stray"}, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(runQuenvar(c.arguments, temp.path()).exitCode, c.exitCode) << c.arguments.front();

    // A screenshot that cannot be written fails the run instead of hanging it.
    auto run = runQuenvar({"--headless", "--home", (temp / "home").string(), "--screenshot",
                           (temp / "missing-folder" / "shot.png").string()},
                          temp.path());
    EXPECT_EQ(run.exitCode, 1);
}

} // namespace
