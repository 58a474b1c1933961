// The text engine's labels and emoticons as a user meets them: the toolkit
// demo's chat page driven by tests/toolkit/text-label.script offscreen (chat
// rows with emoticon images and acting names, a feed post cut to three lines
// with its link, stroked danmaku, and the input bar with the emoticon
// keyboard), then its screenshots read back.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "tests/support/DemoRun.h"

namespace {

const std::filesystem::path kTextLabelScripts = QV_TOOLKIT_SCRIPTS;

// Runs the demo in `folder` with its output in demo.log; the exit code (-1 when it could not run).
int textLabelRunDemo(const std::vector<std::string>& arguments, const std::filesystem::path& folder, std::string& output) {
    return testing_support::runDemoProgram(QV_TOOLKIT_DEMO, arguments, folder, output);
}

gfx::Bitmap textLabelShot(const std::filesystem::path& path) {
    auto shot = gfx::Bitmap::readPng(path);
    EXPECT_TRUE(shot.ok()) << path;
    if (!shot.ok()) return gfx::Bitmap(1, 1);
    EXPECT_EQ(shot->width(), 750);
    EXPECT_EQ(shot->height(), 1334);
    return std::move(*shot);
}

// Pixels of a band of rows (2x pixels) that are clearly coloured.
int textLabelColoured(const gfx::Bitmap& shot, int top, int bottom) {
    int count = 0;
    for (int y = std::max(0, top); y < std::min(bottom, shot.height()); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const gfx::Color c = shot.pixel(x, y);
            if (std::max({c.red, c.green, c.blue}) - std::min({c.red, c.green, c.blue}) > 0.25) ++count;
        }
    return count;
}

TEST(TextLabelAcceptanceTest, TheChatPageScriptWalksLabelsEmoticonsAndTheInputBar) {
    base::testing::TempFolder temp("qv-text-label");
    std::string output;
    const int code = textLabelRunDemo({"--headless", "--home", (temp / "home").string(), "--script",
                                       (kTextLabelScripts / "text-label.script").string()},
                                      temp.path(), output);
    ASSERT_EQ(code, 0) << output;
    for (const char* line : {"chat 点了 小明", "chat 长按 阿花", "chat 链接 http://qv.example.com/replay",
                             "chat bar up", "chat emoticons", "chat send [微笑]", "chat bar down"})
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    // A hold runs the long press only: no tap for 阿花.
    EXPECT_EQ(output.find("chat 点了 阿花"), std::string::npos);

    auto chat = textLabelShot(temp / "text-label-chat.png");
    auto keys = textLabelShot(temp / "text-label-keys.png");
    auto emoticons = textLabelShot(temp / "text-label-emoticons.png");
    auto settled = textLabelShot(temp / "text-label-settled.png");
    // Emoticon images in colour in the chat rows (y 72-160 points) and in the danmaku strip.
    EXPECT_GT(textLabelColoured(chat, 144, 320), 1500);
    EXPECT_GT(textLabelColoured(chat, 620, 800), 800);
    // The emoticon keyboard fills the bottom with colour; the keys do not.
    EXPECT_GT(textLabelColoured(emoticons, 900, 1250), 20000);
    EXPECT_LT(textLabelColoured(keys, 900, 1250), textLabelColoured(emoticons, 900, 1250) / 4);
    // The bar rose with the keyboard and settled back: its field sits at the bottom again.
    int barDiffers = 0, settledDiffers = 0;
    for (int x = 0; x < 750; x += 2) {
        barDiffers += keys.pixel(x, 1192) != chat.pixel(x, 1192);
        settledDiffers += settled.pixel(x, 1192) != chat.pixel(x, 1192);
    }
    EXPECT_GT(barDiffers, 50);
    EXPECT_LT(settledDiffers, 10);
}

} // namespace
