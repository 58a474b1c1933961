// The editable text view as a user meets it: the toolkit demo's text view page
// driven by tests/toolkit/text-view.script offscreen (a word copied from a
// scrolled read-only report under the loupe, typing and composing, paste,
// a selection dragged past the edge under the bubble, a mention deleted in two
// presses, a shake that undoes a typing run, and the link detected again once
// editing ends), then its screenshots read back.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "tests/support/DemoRun.h"

namespace {

const std::filesystem::path kTextViewScripts = QV_TOOLKIT_SCRIPTS;

// Runs the demo in `folder` with its output in demo.log; the exit code (-1 when it could not run).
int textViewRunDemo(const std::vector<std::string>& arguments, const std::filesystem::path& folder, std::string& output) {
    return testing_support::runDemoProgram(QV_TOOLKIT_DEMO, arguments, folder, output);
}

gfx::Bitmap textViewShot(const std::filesystem::path& path) {
    auto shot = gfx::Bitmap::readPng(path);
    EXPECT_TRUE(shot.ok()) << path;
    if (!shot.ok()) return gfx::Bitmap(1, 1);
    EXPECT_EQ(shot->width(), 750);
    EXPECT_EQ(shot->height(), 1334);
    return std::move(*shot);
}

// A rectangle in points of the 375 x 667 screen.
struct TextViewArea {
    int x, y, width, height;
};

int textViewCount(const gfx::Bitmap& shot, TextViewArea area, const std::function<bool(const gfx::Color&)>& test) {
    int count = 0;
    for (int y = std::max(0, area.y * 2); y < std::min((area.y + area.height) * 2, shot.height()); ++y)
        for (int x = std::max(0, area.x * 2); x < std::min((area.x + area.width) * 2, shot.width()); ++x)
            count += test(shot.pixel(x, y));
    return count;
}

int textViewDiffering(const gfx::Bitmap& a, const gfx::Bitmap& b, TextViewArea area) {
    int count = 0;
    for (int y = area.y * 2; y < (area.y + area.height) * 2; ++y)
        for (int x = area.x * 2; x < (area.x + area.width) * 2; ++x) count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

bool textViewDark(const gfx::Color& c) { return std::max({c.red, c.green, c.blue}) < 0.3; }
bool textViewGrey(const gfx::Color& c) {
    const double high = std::max({c.red, c.green, c.blue}), low = std::min({c.red, c.green, c.blue});
    return high - low < 0.05 && high > 0.45 && high < 0.85;
}
bool textViewBlue(const gfx::Color& c) { return c.blue - c.red > 0.3; }
bool textViewOrange(const gfx::Color& c) { return c.red - c.blue > 0.4 && c.green > 0.25; }

double textViewBrightness(const gfx::Bitmap& shot, TextViewArea area) {
    double sum = 0;
    int count = 0;
    textViewCount(shot, area, [&](const gfx::Color& c) {
        sum += (c.red + c.green + c.blue) / 3;
        ++count;
        return false;
    });
    return count ? sum / count : 0;
}

TEST(TextViewAcceptanceTest, TheTextViewPageScriptEditsSelectsUndoesAndDetectsLinks) {
    base::testing::TempFolder temp("qv-text-view");
    std::string output;
    const int code = textViewRunDemo({"--headless", "--page", "textview", "--home", (temp / "home").string(),
                                      "--script", (kTextViewScripts / "text-view.script").string()},
                                     temp.path(), output);
    ASSERT_EQ(code, 0) << output;
    for (const char* line : {"textview 选中 留存", "textview pasteboard 留存", "textview 编辑中", "textview 插入 @小明",
                             "textview 结束编辑", "textview 点了链接 https://qv.example.com/live"})
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;

    auto start = textViewShot(temp / "text-view-start.png");
    auto loupe = textViewShot(temp / "text-view-loupe.png");
    auto typed = textViewShot(temp / "text-view-typed.png");
    auto bubble = textViewShot(temp / "text-view-bubble.png");
    auto selected = textViewShot(temp / "text-view-selected.png");
    auto binding = textViewShot(temp / "text-view-binding.png");
    auto undo = textViewShot(temp / "text-view-undo.png");
    auto done = textViewShot(temp / "text-view-done.png");
    const TextViewArea editor{16, 118, 343, 96};

    // The placeholder (grey, no dark text) goes once there is text.
    EXPECT_GT(textViewCount(start, editor, textViewGrey), 300);
    EXPECT_EQ(textViewCount(start, editor, textViewDark), 0);
    EXPECT_GT(textViewCount(typed, editor, textViewDark), 3000);
    // The report shows its link and hotline in the link colour from the start.
    EXPECT_GT(textViewCount(start, {16, 262, 343, 120}, textViewBlue), 1000);
    // The round loupe over the report, above the finger; gone in later shots.
    EXPECT_GT(textViewDiffering(loupe, selected, {70, 300, 100, 100}), 5000);
    // The bubble over the status lines while the grabber is dragged.
    EXPECT_GT(textViewDiffering(bubble, selected, {0, 80, 160, 24}), 1000);
    // While editing, the typed link is plain text (only the caret is blue); the mention keeps its colour.
    EXPECT_LT(textViewCount(typed, editor, textViewBlue), 400);
    EXPECT_GT(textViewCount(binding, editor, textViewOrange), 200);
    // The undo alert dims the screen behind it.
    EXPECT_LT(textViewBrightness(undo, {0, 500, 375, 100}), textViewBrightness(done, {0, 500, 375, 100}) - 0.15);
    // Editing over, the link shows in the link colour again.
    EXPECT_GT(textViewCount(done, editor, textViewBlue), 1000);
}

} // namespace
