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

extern char** environ;

namespace {

struct Run {
    int exitCode = -1;
};

// Runs build/quenvar with `arguments` in `folder`, without the variables in `unset`;
// its output goes to quenvar.log there.
// `wrapper` runs before the executable (xvfb-run and its options), when given.
Run runQuenvar(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
               const std::vector<std::string>& unset = {}, const std::vector<std::string>& wrapper = {}) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string variable = *entry;
        bool dropped = false;
        for (const auto& name : unset) dropped |= variable.starts_with(name + "=");
        if (!dropped) environment.push_back(variable);
    }
    std::vector<std::string> argv = wrapper;
    argv.push_back(QV_QUENVAR_PATH);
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

// A fresh data root is signed out, so the first screen is the login entry
// screen: its row of round platform buttons (WeChat green, QQ blue, own
// account pink) 40 points wide at x 97.5, 167.5 and 237.5, centred 546.5
// points down.
void expectFirstScreen(const std::filesystem::path& png) {
    auto shot = gfx::Bitmap::readPng(png);
    ASSERT_TRUE(shot.ok()) << shot.error().description();
    ASSERT_EQ(shot->width(), 750);
    ASSERT_EQ(shot->height(), 1334);
    const int rowY = 1093;
    struct Badge {
        int left;  // pixels
        char colour;
    };
    for (const Badge& badge : {Badge{195, 'g'}, Badge{335, 'b'}, Badge{475, 'r'}}) {
        const gfx::Color inside = shot->pixel(badge.left + 8, rowY);
        const double r = inside.red, g = inside.green, b = inside.blue;
        if (badge.colour == 'g') {
            EXPECT_TRUE(g > r + 0.2 && g > b + 0.2) << "WeChat at " << badge.left;
        } else if (badge.colour == 'b') {
            EXPECT_TRUE(b > r + 0.2) << "QQ at " << badge.left;
        } else {
            EXPECT_TRUE(r > b + 0.2 && r > g + 0.2) << "own account at " << badge.left;
        }
    }
}

TEST(QuenvarLaunchTest, HeadlessScreenshotShowsTheFirstScreen) {
    base::testing::TempFolder temp("qv-launch");
    auto run = runQuenvar({"--headless", "--home", (temp / "home").string(), "--screenshot", (temp / "shot.png").string()},
                          temp.path());
    EXPECT_EQ(run.exitCode, 0);
    expectFirstScreen(temp / "shot.png");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "home")) << "--home is the data root";
}

TEST(QuenvarLaunchTest, WithoutADisplayItFallsBackToHeadless) {
    base::testing::TempFolder temp("qv-launch");
    auto run = runQuenvar({"--home", (temp / "home").string()}, temp.path(), {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(run.exitCode, 0);
    expectFirstScreen(temp / "quenvar-screenshot.png");
}

TEST(QuenvarLaunchTest, InARealWindowUnderXvfb) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    base::testing::TempFolder temp("qv-launch");
    auto run = runQuenvar({"--home", (temp / "home").string(), "--screenshot", (temp / "window.png").string()},
                          temp.path(), {"WAYLAND_DISPLAY"}, {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"});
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
    auto run = runQuenvar({"--headless", "--home", (temp / "home").string(), "--script", "good.script"}, temp.path());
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
