// The toolkit demo's "web" page run by its script against the stand-in: the
// covers arrive and each row shows its own.
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "tests/toolkit/input_images/WebImageFixture.h"

namespace input_images {
namespace {

using WebPageScriptTest = WebImageStandIn;

// Cover n's tile in a screenshot of the list at rest (row n at the top): the
// average colour of its upper part, where the number's white strokes are few.
gfx::Color coverTileColor(const gfx::Bitmap& shot, int row, double offsetPoints = 0) {
    double red = 0, green = 0, blue = 0;
    int count = 0;
    int top = int((64 + row * 80 + 10 - offsetPoints) * 2);
    for (int y = top + 4; y < top + 12; ++y)
        for (int x = 34; x < 146; ++x) {
            gfx::Color c = shot.pixel(x, y);
            red += c.red;
            green += c.green;
            blue += c.blue;
            ++count;
        }
    return {red / count, green / count, blue / count, 1};
}

TEST_F(WebPageScriptTest, TheWebScriptShowsEachRowsCover) {
    auto folder = root_ / "web-script";
    std::filesystem::create_directories(folder);
    std::string command = std::string("cd '") + folder.string() + "' && '" + QV_TOOLKIT_DEMO +
                          "' --headless --home '" + (folder / "home").string() + "' --api '" + url("") +
                          "' --script '" + QV_TOOLKIT_SCRIPTS + "/web.script' > demo.log 2>&1";
    int status = std::system(command.c_str());
    std::ifstream log(folder / "demo.log");
    std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    ASSERT_EQ(status, 0) << output;
    for (const char* shot : {"web-top.png", "web-dragged.png", "web-flung.png"})
        EXPECT_TRUE(std::filesystem::exists(folder / shot)) << shot;

    auto top = gfx::Bitmap::readPng(folder / "web-top.png");
    ASSERT_TRUE(top.ok());
    // Seven rows show seven different covers, none the grey placeholder.
    std::vector<gfx::Color> tiles;
    for (int row = 0; row < 7; ++row) {
        gfx::Color tile = coverTileColor(*top, row);
        EXPECT_GT(std::max({tile.red, tile.green, tile.blue}) - std::min({tile.red, tile.green, tile.blue}), 0.05)
            << "row " << row << " shows no cover";
        for (const gfx::Color& other : tiles)
            EXPECT_GT(std::abs(other.red - tile.red) + std::abs(other.green - tile.green) +
                          std::abs(other.blue - tile.blue),
                      0.05)
                << "row " << row;
        tiles.push_back(tile);
    }
    // The stand-in served each cover once, however the rows were reused.
    EXPECT_EQ(requestCount("img/cover/0.png"), 1);
    EXPECT_EQ(requestCount("img/cover/1.png"), 1);
}

} // namespace
} // namespace input_images
