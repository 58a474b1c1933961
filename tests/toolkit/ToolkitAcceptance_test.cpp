// The toolkit demo run as a user would: scripted offscreen, and in a real
// window under Xvfb driven by X pointer events (xdotool).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "tests/support/ChildProcess.h"

namespace {

using namespace std::chrono_literals;

// A window's events wait as long as a machine whose every core is busy needs
// (a window took over 20 s to come up there).
constexpr auto kWindowWait = 120s;
using testing_support::ChildProcess;

const std::filesystem::path kScripts = QV_TOOLKIT_SCRIPTS;

int runDemo(const std::vector<std::string>& arguments, const std::filesystem::path& folder, std::string* output) {
    std::vector<std::string> argv{QV_TOOLKIT_DEMO};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess child(argv, folder, "demo.log");
    int code = child.wait();
    if (output) *output = child.output();
    return code;
}

// How many pixels of the screenshot are neither white nor the bars' grey.
int colouredPixels(const gfx::Bitmap& shot) {
    int count = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) {
            gfx::Color c = shot.pixel(x, y);
            if (std::max({c.red, c.green, c.blue}) - std::min({c.red, c.green, c.blue}) > 0.2) ++count;
        }
    return count;
}

gfx::Bitmap readShot(const std::filesystem::path& path) {
    auto shot = gfx::Bitmap::readPng(path);
    EXPECT_TRUE(shot.ok()) << path;
    if (!shot.ok()) return gfx::Bitmap(1, 1);
    EXPECT_EQ(shot->width(), 750);
    EXPECT_EQ(shot->height(), 1334);
    return std::move(*shot);
}

TEST(ToolkitAcceptanceTest, TheListScriptFlingsTheListAndChecksItself) {
    base::testing::TempFolder temp("qv-toolkit");
    std::string output;
    int code = runDemo({"--headless", "--home", (temp / "home").string(), "--script", (kScripts / "list.script").string()},
                       temp.path(), &output);
    ASSERT_EQ(code, 0) << output;
    auto top = readShot(temp / "list-top.png");
    auto flung = readShot(temp / "list-flung.png");
    // Covers in colour down the left of both, and different rows.
    EXPECT_GT(colouredPixels(top), 5000);
    EXPECT_GT(colouredPixels(flung), 5000);
    int differing = 0;
    for (int y = 200; y < 1200; y += 4)
        for (int x = 0; x < 750; x += 4) differing += top.pixel(x, y) != flung.pixel(x, y);
    EXPECT_GT(differing, 2000);
}

TEST(ToolkitAcceptanceTest, TheControlsScriptTapsEveryControl) {
    base::testing::TempFolder temp("qv-toolkit");
    std::string output;
    int code = runDemo({"--headless", "--script", (kScripts / "controls.script").string()}, temp.path(), &output);
    ASSERT_EQ(code, 0) << output;
    EXPECT_NE(output.find("submit 1"), std::string::npos);
    EXPECT_NE(output.find("switch on"), std::string::npos);
    auto shot = readShot(temp / "controls.png");
    EXPECT_GT(colouredPixels(shot), 500);  // the switch's green, the tint
}

TEST(ToolkitAcceptanceTest, AFailedCheckOrABadLineEndsTheRunNamingTheLine) {
    base::testing::TempFolder temp("qv-toolkit");
    struct Case {
        const char* script;
        const char* line;
    };
    for (Case c : {Case{"expect \"第 0 行\"\nexpect \"没有这一行\"\n", "2"}, Case{"wait 0.1\n\nfly 1 2\n", "3"}}) {
        std::filesystem::path script = temp / "bad.script";
        std::ofstream(script) << c.script;
        std::string output;
        int code = runDemo({"--headless", "--script", script.string()}, temp.path(), &output);
        EXPECT_NE(code, 0) << output;
        EXPECT_NE(output.find(std::string("bad.script:") + c.line + ":"), std::string::npos) << output;
    }
    std::string output;
    EXPECT_NE(runDemo({"--page", "nowhere"}, temp.path(), &output), 0);
}

TEST(ToolkitAcceptanceTest, InAWindowUnderXvfbTheMouseDragsTheListAndTapsTheButton) {
    base::testing::TempFolder temp("qv-toolkit");
    // A display of our own: the first free number from one this process picks.
    std::string display;
    const auto xvfb = testing_support::startXvfb(temp.path(), 131, 0, display);
    ASSERT_TRUE(xvfb) << "no Xvfb display could be started";
    auto xdotool = [&](const std::vector<std::string>& arguments, std::string* out = nullptr) {
        return testing_support::runXdotool(arguments, display, temp.path(), out);
    };

    ChildProcess demo({QV_TOOLKIT_DEMO, "--home", (temp / "home").string()}, temp.path(), "demo.log",
                      {"DISPLAY=" + display});
    ASSERT_TRUE(demo.waitForLine("ready", kWindowWait)) << demo.output();
    std::string found;
    ASSERT_TRUE(xdotool({"search", "--sync", "--onlyvisible", "--name", "toolkit_demo"}, &found)) << found;
    std::string window = found.substr(0, found.find('\n'));
    ASSERT_FALSE(window.empty());

    // Drag the list up with the button held, then let go.
    std::vector<std::string> drag{"mousemove", "--window", window, "180", "520", "mousedown", "1"};
    for (int y = 500; y >= 200; y -= 20) {
        drag.insert(drag.end(), {"sleep", "0.02", "mousemove", "--window", window, "180", std::to_string(y)});
    }
    drag.insert(drag.end(), {"sleep", "0.3", "mouseup", "1"});
    ASSERT_TRUE(xdotool(drag));
    auto rest = demo.waitForLine("list rest ([0-9]+)", kWindowWait);
    ASSERT_TRUE(rest) << demo.output() << "\nwindow " << window;
    EXPECT_GT(std::stoi((*rest)[1]), 200);

    // The controls tab, then the button.
    ASSERT_TRUE(xdotool({"mousemove", "--window", window, "281", "642", "click", "1"}));
    ASSERT_TRUE(demo.waitForLine("page controls", kWindowWait)) << demo.output();
    ASSERT_TRUE(xdotool({"mousemove", "--window", window, "187", "142", "click", "1"}));
    EXPECT_TRUE(demo.waitForLine("submit 1", kWindowWait)) << demo.output();
    demo.stop();
    xvfb->stop();
}

} // namespace
