// The demo's page "nav" run as a user would, scripted offscreen: tabs, a
// navigation stack with a back swipe, the timed HUD and an alert, checked by
// the script itself and by its screenshots.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"

extern char** environ;

namespace {

const std::filesystem::path kControllerScripts = QV_TOOLKIT_SCRIPTS;

// Runs the demo in `folder`; its exit code, with what it printed in `output`.
int runNavDemo(const std::vector<std::string>& arguments, const std::filesystem::path& folder, std::string* output) {
    std::vector<std::string> args{QV_TOOLKIT_DEMO};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::filesystem::path log = folder / "demo.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    if (output) *output = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

gfx::Bitmap readNavShot(const std::filesystem::path& path) {
    auto shot = gfx::Bitmap::readPng(path);
    EXPECT_TRUE(shot.ok()) << path;
    if (!shot.ok()) return gfx::Bitmap(1, 1);
    EXPECT_EQ(shot->width(), 750);
    EXPECT_EQ(shot->height(), 1334);
    return std::move(*shot);
}

// The mean brightness (0...1) of a rectangle of pixels.
double brightness(const gfx::Bitmap& shot, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1 && y < shot.height(); y += 3)
        for (int x = x0; x < x1 && x < shot.width(); x += 3) {
            gfx::Color c = shot.pixel(x, y);
            sum += (c.red + c.green + c.blue) / 3;
            ++n;
        }
    return n ? sum / n : 0;
}

TEST(ControllersAcceptanceTest, TheNavScriptWalksTabsTheStackTheHudAndAnAlert) {
    base::testing::TempFolder temp("qv-controllers");
    std::string output;
    int code = runNavDemo({"--headless", "--home", (temp / "home").string(), "--page", "nav", "--script",
                           (kControllerScripts / "nav.script").string()},
                          temp.path(), &output);
    ASSERT_EQ(code, 0) << output;
    for (const char* line : {"nav push 1", "hud 已保存", "alert shown", "alert 取消", "nav push 2"})
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;

    auto list = readNavShot(temp / "nav-list.png");
    auto hud = readNavShot(temp / "nav-hud.png");
    auto detail = readNavShot(temp / "nav-detail.png");
    auto alert = readNavShot(temp / "nav-alert.png");
    // The HUD is a dark box in the middle of the list.
    EXPECT_LT(brightness(hud, 300, 600, 450, 700), brightness(list, 300, 600, 450, 700) - 0.2);
    // The alert dims the whole detail screen (its corners too).
    EXPECT_LT(brightness(alert, 0, 1200, 100, 1334), brightness(detail, 0, 1200, 100, 1334) - 0.15);
    // The bar and the tab bar stay light; the status bar's time is drawn on top.
    EXPECT_GT(brightness(list, 0, 60, 750, 120), 0.8);
    EXPECT_LT(brightness(list, 300, 0, 450, 40), 0.99);
}

TEST(ControllersAcceptanceTest, APageThatDoesNotExistIsRefused) {
    base::testing::TempFolder temp("qv-controllers");
    std::string output;
    EXPECT_NE(runNavDemo({"--page", "navigation"}, temp.path(), &output), 0);
    EXPECT_NE(output.find("nav"), std::string::npos) << output;
}

} // namespace
