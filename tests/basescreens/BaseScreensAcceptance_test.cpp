// The base screens run as a user would: the demo offscreen against a stand-in
// of its own, driven by scripts that pull, page, fail and retry, swipe and
// tap, check themselves and write screenshots; and in a real window under
// Xvfb driven by X pointer events.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Sanitizers.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/StandIn.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;

const std::filesystem::path kBaseScreensScripts = QV_BASE_SCREENS_SCRIPTS;

std::size_t discardBaseScreensReply(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// Posts JSON to the stand-in (its test switches); the HTTP status.
long postToStandIn(const std::string& url, const std::string& json) {
    CURL* curl = curl_easy_init();
    if (!curl) return 0;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, json.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discardBaseScreensReply);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    long status = 0;
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return status;
}

class BaseScreensAcceptanceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
    static void TearDownTestSuite() { standIn_.reset(); }
    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        ASSERT_EQ(postToStandIn(standIn_->baseUrl() + "__test/fault/clear", "{}"), 200);
    }

    int runScript(const std::string& page, const std::string& script, std::string* output) {
        ChildProcess demo({QV_BASE_SCREENS_DEMO, "--headless", "--home", (temp / "home").string(), "--api",
                           standIn_->baseUrl(), "--page", page, "--script", (kBaseScreensScripts / script).string()},
                          temp.path(), page + ".log");
        int code = demo.wait();
        *output = demo.output();
        return code;
    }
    gfx::Bitmap shot(const std::string& name) {
        auto bitmap = gfx::Bitmap::readPng(temp / name);
        EXPECT_TRUE(bitmap.ok()) << name;
        if (!bitmap.ok()) return gfx::Bitmap(1, 1);
        EXPECT_EQ(bitmap->width(), 750);
        EXPECT_EQ(bitmap->height(), 1334);
        return std::move(*bitmap);
    }
    // How many sampled pixels of a band (in points) are close to a colour.
    static int pixelsNear(const gfx::Bitmap& bitmap, int top, int bottom, gfx::Color colour) {
        int count = 0;
        for (int y = top * 2; y < std::min(bottom * 2, bitmap.height()); y += 2)
            for (int x = 0; x < bitmap.width(); x += 2) {
                gfx::Color c = bitmap.pixel(x, y);
                if (std::abs(c.red - colour.red) + std::abs(c.green - colour.green) + std::abs(c.blue - colour.blue) < 0.03)
                    ++count;
            }
        return count;
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    base::testing::TempFolder temp{"qv-base-screens"};
};

std::unique_ptr<testing_support::StandIn> BaseScreensAcceptanceTest::standIn_;

TEST_F(BaseScreensAcceptanceTest, TheAnchorListFailsRetriesPullsAndPagesToItsEnd) {
    // The first request for the list fails; the retry and everything after succeed.
    ASSERT_EQ(postToStandIn(standIn_->baseUrl() + "__test/fault",
                            R"({"path":"v4/catagory_anchors/","mode":"status","status":500,"count":1})"),
              200);
    std::string output;
    ASSERT_EQ(runScript("anchors", "anchors.script", &output), 0) << output;
    const std::vector<std::string> steps{"anchors failed page 1", "anchors retry", "anchors page 1 20",
                                         "anchors refresh",       "anchors page 1 20", "anchors page 2 40",
                                         "anchors page 3 45"};
    std::size_t at = 0;
    for (const auto& step : steps) {
        at = output.find(step, at);
        ASSERT_NE(at, std::string::npos) << step << "\n" << output;
        ++at;
    }
    // The error panel's grey fills the list area; the list is white with avatars.
    const gfx::Color panelGrey = gfx::Color::fromRgb(0xf1f1f1);
    EXPECT_GT(pixelsNear(shot("anchors-error.png"), 100, 600, panelGrey), 20000);
    EXPECT_LT(pixelsNear(shot("anchors-first-page.png"), 100, 600, panelGrey), 2000);
    // Pulled: the header's lines show in the gap above the first row.
    auto pulling = shot("anchors-pulling.png");
    auto loading = shot("anchors-loading.png");
    int differing = 0;
    for (int y = 260; y < 600; y += 2)  // pixels: 130 to 300 points
        for (int x = 0; x < 750; x += 2) differing += pulling.pixel(x, y) != loading.pixel(x, y);
    EXPECT_GT(differing, 50);  // the status line changed
    shot("anchors-end.png");
}

TEST_F(BaseScreensAcceptanceTest, TheMessageListOpensOneRowAtATimeDeletesAndSelects) {
    std::string output;
    ASSERT_EQ(runScript("edit", "edit.script", &output), 0) << output;
    EXPECT_NE(output.find("deleted 消息 2"), std::string::npos) << output;
    EXPECT_NE(output.find("selected 消息 5"), std::string::npos) << output;
    EXPECT_EQ(output.find("selected 消息 4"), std::string::npos) << output;  // that tap only closed a row
    // The open row shows the red delete button at the right edge.
    const gfx::Color red = gfx::Color::fromRgb(0xff3b30);
    EXPECT_GT(pixelsNear(shot("edit-open.png"), 152, 196, red), 500);
    EXPECT_LT(pixelsNear(shot("edit-top.png"), 64, 667, red), 10);
}

TEST_F(BaseScreensAcceptanceTest, TheStatesPageShowsEveryStateView) {
    std::string output;
    ASSERT_EQ(runScript("states", "states.script", &output), 0) << output;
    auto states = shot("states.png");
    // The ring's pink three quarters around the avatar.
    EXPECT_GT(pixelsNear(states, 440, 560, gfx::Color::fromRgb(0xff6178)), 300);
}

TEST_F(BaseScreensAcceptanceTest, InAWindowUnderXvfbTheMousePullsTheListToRefresh) {
#if QV_UNDER_SANITIZER
    // The mouse drags in real time; an unoptimised sanitizer build draws too
    // slowly to follow it. The scripted pulls run there instead.
    GTEST_SKIP() << "a real-time mouse drag needs an optimised build";
#endif
    std::string display;
    auto xdotool = [&](const std::vector<std::string>& arguments, std::string* out = nullptr) {
        return testing_support::runXdotool(arguments, display, temp.path(), out);
    };
    const auto xvfb = testing_support::startXvfb(temp.path(), 137, 61, display);
    ASSERT_TRUE(xvfb) << "no Xvfb display could be started";

    ChildProcess demo({QV_BASE_SCREENS_DEMO, "--home", (temp / "home").string(), "--api", standIn_->baseUrl()},
                      temp.path(), "demo.log", {"DISPLAY=" + display});
    ASSERT_TRUE(demo.waitForLine("anchors page 1 20", 30s)) << demo.output();
    std::string found;
    ASSERT_TRUE(xdotool({"search", "--sync", "--onlyvisible", "--name", "base_screens_demo"}, &found)) << found;
    std::string window = found.substr(0, found.find('\n'));
    ASSERT_FALSE(window.empty());
    // Pull the list down well past 60 points with the button held, then let go.
    std::vector<std::string> pull{"mousemove", "--window", window, "187", "150", "mousedown", "1"};
    for (int y = 170; y <= 550; y += 20)
        pull.insert(pull.end(), {"sleep", "0.02", "mousemove", "--window", window, "187", std::to_string(y)});
    pull.insert(pull.end(), {"sleep", "0.3", "mouseup", "1"});
    ASSERT_TRUE(xdotool(pull));
    EXPECT_TRUE(demo.waitForLine("anchors refresh", 30s)) << demo.output();
    EXPECT_TRUE(demo.waitForLine("anchors refresh\n(.|\n)*anchors page 1 20", 30s)) << demo.output();
    demo.stop();
    xvfb->stop();
}

}  // namespace
