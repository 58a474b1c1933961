// Discover in the headless app, scripted against the stand-in: a signed-in
// cold start lands on Discover with the banner and the recommended cards,
// the phone broadcasts page, the end of a page, a room opened from a card,
// searches with their history surviving a relaunch, and the forced-update
// alert a refused search brings. The test posts to the stand-in between the
// script's steps, paced by the screenshots the script writes.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;

// Share of sampled pixels in a rectangle (in pixels) that are neither the
// page's grey nor white: pictures are there.
double discoverPictureShare(const gfx::Bitmap& shot, int x0, int y0, int x1, int y1) {
    int coloured = 0, total = 0;
    for (int y = y0; y < y1; y += 6)
        for (int x = x0; x < x1; x += 6) {
            const auto c = shot.pixel(x, y);
            const double spread = std::max({c.red, c.green, c.blue}) - std::min({c.red, c.green, c.blue});
            coloured += spread > 0.12;
            ++total;
        }
    return total ? static_cast<double>(coloured) / total : 0;
}

// The top of the first visible view of a dump that shows exactly `text`; -1 when none.
double discoverTopOf(const std::string& dump, const std::string& text) {
    const std::string needle = "\"text\": \"" + text + "\"";
    for (std::size_t at = dump.find(needle); at != std::string::npos; at = dump.find(needle, at + 1)) {
        const auto lineStart = dump.rfind('\n', at) + 1;
        const std::string line = dump.substr(lineStart, at - lineStart);
        if (line.find("\"hidden\": true") != std::string::npos) continue;
        const auto frame = line.find("\"frame\": [");
        if (frame == std::string::npos) continue;
        const auto comma = line.find(',', frame);
        return std::stod(line.substr(comma + 1));
    }
    return -1;
}

// Whether a visible view of a dump shows exactly `text` inside the screen.
bool discoverOnScreen(const std::string& dump, const std::string& text) {
    const std::string needle = "\"text\": \"" + text + "\"";
    for (std::size_t at = dump.find(needle); at != std::string::npos; at = dump.find(needle, at + 1)) {
        const auto lineStart = dump.rfind('\n', at) + 1;
        const std::string line = dump.substr(lineStart, at - lineStart);
        const auto frame = line.find("\"frame\": [");
        if (line.find("\"hidden\": true") != std::string::npos || frame == std::string::npos) continue;
        const double x = std::stod(line.substr(frame + 10));
        const double y = std::stod(line.substr(line.find(',', frame) + 1));
        if (x >= 0 && x < 375 && y >= 0 && y < 667) return true;
    }
    return false;
}

class DiscoverAcceptance : public testing_support::HeadlessAppTest {
protected:
    pid_t startScript(const std::filesystem::path& home, const std::string& name, const std::string& script) {
        return startNamedScript(QV_QUENVAR_PATH, home, name, script, testing_support::withStandInHosts(*standIn_));
    }
    void post(const std::string& path, const std::string& json) const {
        links_testing::linksPostJson(standIn_->baseUrl(), path, json);
    }
    // The paths the stand-in took, in order.
    std::vector<std::string> requestLog() const {
        testing_support::StandInSession session(*standIn_);
        std::vector<std::string> paths;
        auto list = qv_objectForKey<base::Array>(session.hook("__test/log"), "log");
        for (std::size_t i = 0; list && i < list->count(); ++i)
            if (auto path = stringForKey(list->objectAtIndex(i), "path")) paths.push_back(path->utf8());
        return paths;
    }
    // The query values one Discover path got, in order.
    std::vector<std::string> recorded(const std::string& path, const std::string& key) const {
        testing_support::StandInSession session(*standIn_);
        std::vector<std::string> values;
        auto list = qv_objectForKey<base::Array>(session.hook("__test/discover/records"), "records");
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = list->objectAtIndex(i);
            auto at = stringForKey(entry, "path");
            auto value = stringForKey(qv_objectForKey<base::Dictionary>(entry, "query"), key);
            if (at && at->utf8() == path) values.push_back(value ? value->utf8() : std::string());
        }
        return values;
    }

    // QV_DISCOVER_SHOTS=DIR keeps the screenshots there, to look at by eye.
    void TearDown() override { testing_support::keepShots("QV_DISCOVER_SHOTS", folder_.path(), {".png", ".json", ".log"}); }

};

TEST_F(DiscoverAcceptance, ColdStartBrowsesOpensARoomSearchesAndMeetsTheForcedUpdate) {
    ASSERT_TRUE(standIn_->ready());
    post("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    post("__test/log/clear", "{}");
    const auto home = signedInHome("10101", "viewer");
    const auto s = [&](const std::string& name) { return shot(name).string(); };
    // Pages scroll on a drag; the search field takes typed text and the return key.
    const pid_t first = startScript(
        home, "first",
        "wait 2\nsettle\nawait \"星光小鹿\" 30\nwait 1\nsettle\n"
        "screenshot " + s("recommend.png") + "\ndump " + s("recommend.json") + "\n"
        "drag 330 420 40 420 0.3\nwait 1\nsettle\nawait \"手机主播阿飞\" 30\nwait 1\nsettle\n"
        "screenshot " + s("mobile.png") + "\ndump " + s("mobile.json") + "\n"
        "drag 187 560 187 120 0.3\nwait 1\nsettle\ndrag 187 560 187 120 0.3\nwait 1\nsettle\n"
        "drag 187 560 187 120 0.3\nwait 1\nsettle\nexpect \"没有更多内容\"\nscreenshot " + s("end.png") + "\n"
        "tap \"推荐\"\nwait 1\nsettle\ntap \"星光小鹿\"\nwait 3\nsettle\nscreenshot " + s("room.png") + "\n"
        "tap 351 42\nwait 1\nsettle\n"
        "tap \"搜索\"\nwait 1\nsettle\ntype \"小鹿\"\nkey return\nawait \"直播中\" 30\nsettle\n"
        "screenshot " + s("search-deer.png") + "\n"
        "tap 187 42\nkey end\nkey backspace\nkey backspace\ntype \"小树\"\nkey return\nawait \"手机主播小树\" 30\nsettle\n"
        "screenshot " + s("search-tree.png") + "\ndump " + s("search-tree.json") + "\n");
    ASSERT_EQ(finish(first), 0) << log("first");

    // The offline anchor's next show reads tomorrow.
    std::ifstream treeDump(shot("search-tree.json"));
    const std::string treeText{std::istreambuf_iterator<char>(treeDump), std::istreambuf_iterator<char>()};
    EXPECT_NE(treeText.find("\"text\": \"明天 "), std::string::npos);
    // Only phone broadcasts on the second page.
    std::ifstream mobileDump(shot("mobile.json"));
    const std::string mobile{std::istreambuf_iterator<char>(mobileDump), std::istreambuf_iterator<char>()};
    for (const char* phone : {"手机主播小叶", "手机主播阿飞", "手机主播小雨", "旅行直播大鹏"})
        EXPECT_TRUE(discoverOnScreen(mobile, phone)) << phone;
    for (const char* show : {"星光小鹿", "夜曲阿城", "月光琴师", "乐队主唱阿木"})
        EXPECT_FALSE(discoverOnScreen(mobile, show)) << show;
    // The banner and the covers are pictures, not empty places.
    auto recommend = gfx::Bitmap::readPng(shot("recommend.png"));
    ASSERT_TRUE(recommend.ok());
    EXPECT_GT(discoverPictureShare(*recommend, 0, 140, 750, 420), 0.5) << "the banner";
    EXPECT_GT(discoverPictureShare(*recommend, 20, 440, 730, 760), 0.3) << "the first row's covers";

    // The card opened room 20001 after its show status and its profile.
    const auto paths = requestLog();
    const auto status = std::find(paths.begin(), paths.end(), "v1/room/show_status");
    ASSERT_NE(status, paths.end());
    EXPECT_NE(std::find(status, paths.end(), "v3/show/20001/get_room_info"), paths.end());
    EXPECT_EQ(recorded("v4/catagory_anchors/scan", "catagory"),
              (std::vector<std::string>{"recommend", "mobile"}));
    EXPECT_EQ(recorded("v2/search", "words"), (std::vector<std::string>{"小鹿", "小树"}));

    // A relaunch keeps the history, newest first; the visit is remembered.
    // The search it sends is held until the stand-in refuses it for the version.
    post("__test/fault", R"({"path":"v2/search","mode":"delay","ms":6000,"count":1})");
    const pid_t second = startScript(
        home, "second",
        "wait 2\nsettle\ntap \"搜索\"\nawait \"最近看过\" 30\nawait \"星光小鹿\" 30\nwait 1\nsettle\n"
        "screenshot " + s("history.png") + "\ndump " + s("history.json") + "\n"
        "type \"小叶\"\nkey return\nawait \"您需要更新岚屿到最新版本才可继续使用\" 60\nsettle\n"
        "screenshot " + s("forced.png") + "\n");
    ASSERT_GT(second, 0);
    const bool sawHistory = testing_support::awaitFile(shot("history.png"), 90s);
    post("__test/version-upgrade", R"({"on":true})");
    const int secondResult = finish(second);
    post("__test/version-upgrade?on=0", "{}");
    post("__test/fault/clear", "{}");
    ASSERT_TRUE(sawHistory) << log("second");
    ASSERT_EQ(secondResult, 0) << log("second");
    std::ifstream historyDump(shot("history.json"));
    const std::string history{std::istreambuf_iterator<char>(historyDump), std::istreambuf_iterator<char>()};
    const double tree = discoverTopOf(history, "小树");
    const double deer = discoverTopOf(history, "小鹿");
    ASSERT_GE(tree, 0);
    ASSERT_GE(deer, 0);
    EXPECT_LT(tree, deer) << "the newer search first";
    EXPECT_GT(discoverTopOf(history, "最近看过"), deer);
    EXPECT_NE(history.find("星光小鹿"), std::string::npos);
}

}  // namespace
