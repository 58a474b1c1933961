// The landscape gift panel and the free stars as a viewer meets them:
// gift_demo driven by its scripts against the stand-in and its chat server.
// The test moves the stand-in between a script's steps (paced by the files
// the script writes) and tells the script through the room's online count,
// which the demo shows as "在线 N". The screenshots stay for a look
// (QV_KEEP_SHOTS=DIR copies them out).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "tests/gifts/GiftTesting.h"
#include "tests/support/DemoProcess.h"
#include "tests/support/DemoRun.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/SignedInHome.h"
#include "tests/support/StandIn.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string starsText(const base::ObjectPtr& value) {
    if (auto text = base::as<base::String>(value)) return text->utf8();
    auto number = base::as<base::Number>(value);
    return number ? std::to_string(number->longLongValue()) : std::string();
}

class GiftLandscapeStarsAcceptance : public testing_support::HeadlessAppTest {
protected:
    GiftLandscapeStarsAcceptance() : HeadlessAppTest("gift-landscape-stars") {}
    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        post("__test/fault/clear", "{}");
    }
    void TearDown() override {
        post("__test/fault/clear", "{}");
        if (!std::getenv("QV_KEEP_SHOTS")) return;
        std::error_code ignored;
        for (const auto& dir : fs::directory_iterator(folder_.path(), ignored))
            if (dir.is_directory())
                testing_support::keepShots("QV_KEEP_SHOTS", dir.path(), {".png", ".log"}, dir.path().filename());
    }
    base::ObjectPtr post(const std::string& path, const std::string& json) {
        return gift_standin::postJson(standIn_->baseUrl(), path, json);
    }
    // The script's next step, said through the room's online count.
    void step(const char* roomId, int count) {
        post("__test/chat/emit", std::string(R"({"roomId":")") + roomId + R"(","event":"usercount","data":{"roomid":)" +
                                     roomId + R"(,"usercount":)" + std::to_string(count) + "}}");
    }
    fs::path folderFor(const std::string& name) {
        const fs::path dir = folder_.path() / name;
        fs::create_directories(dir / "home");
        return dir;
    }
    std::unique_ptr<testing_support::DemoProcess> start(const fs::path& dir, const std::string& page,
                                                        const std::string& script) {
        return std::make_unique<testing_support::DemoProcess>(
            QV_GIFT_DEMO,
            std::vector<std::string>{"--headless", "--home", (dir / "home").string(), "--api", standIn_->baseUrl(),
                                     "--script", std::string(QV_GIFT_SCRIPTS) + "/" + script, "--page", page},
            dir, testing_support::DemoProcess::Limits{120s, 180s});
    }
    // The stand-in's records of an action by a user, oldest first.
    std::vector<std::shared_ptr<base::Dictionary>> actionsOf(const std::string& uid, const std::string& name) {
        auto state = base::as<base::Dictionary>(gift_standin::getJson(standIn_->baseUrl(), "__test/room/state?uid=" + uid));
        auto actions = state ? state->objectForKeyAs<base::Array>("actions") : nullptr;
        std::vector<std::shared_ptr<base::Dictionary>> found;
        for (std::size_t i = 0; actions && i < actions->count(); ++i) {
            auto action = base::as<base::Dictionary>(actions->objectAtIndex(i));
            if (action && starsText(action->objectForKey("action")) == name && starsText(action->objectForKey("by")) == uid)
                found.push_back(action);
        }
        return found;
    }
    std::int64_t coinsOf(const std::string& uid) {
        auto state = gift_standin::getJson(standIn_->baseUrl(), "__test/room/state?uid=" + uid);
        return longLongForKey(ModelValueDictionary(state), "coins", -1);
    }

};

TEST_F(GiftLandscapeStarsAcceptance, TheLandscapePanelSendsAGiftToTheChosenAnchorAndTheBarShowsTheNewBalance) {
    post("__test/room/balance", R"({"uid": 10231, "coins": 8800})");
    const auto before = gift_standin::sentEvents(standIn_->baseUrl(), "SendGift").size();
    const fs::path dir = folderFor("landscape");
    auto demo = start(dir, "landscape", "landscape.script");
    EXPECT_EQ(demo->wait(), 0) << demo->log();
    for (const char* shot : {"01-recipients.png", "02-gifts.png", "03-count.png", "04-sent.png"})
        EXPECT_TRUE(fs::exists(dir / shot)) << shot;
    auto sent = gift_standin::sentEvents(standIn_->baseUrl(), "SendGift");
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(starsText(sent.back()->objectForKey("ti")), "10202");
    EXPECT_EQ(starsText(sent.back()->objectForKey("q")), "10");
    EXPECT_EQ(starsText(sent.back()->objectForKey("r")), "30001");
    EXPECT_EQ(coinsOf("10231"), 7800);
}

TEST_F(GiftLandscapeStarsAcceptance, AFailedCatalogueShowsTheCoverAndRefreshFillsTheStripOnceItIsBack) {
    post("__test/room/balance", R"({"uid": 10231, "coins": 8800})");
    post("__test/fault", R"({"path": "v2/gift/get", "mode": "status"})");
    const fs::path dir = folderFor("landscape-cover");
    auto demo = start(dir, "landscape", "landscape-cover.script");
    ASSERT_TRUE(demo->waitForFile("01-cover.png")) << demo->log();
    post("__test/fault/clear", "{}");
    step("30001", 9003);
    EXPECT_EQ(demo->wait(), 0) << demo->log();
    EXPECT_TRUE(fs::exists(dir / "02-filled.png"));
}

TEST_F(GiftLandscapeStarsAcceptance, ThePhoneRoomsStarCountsUpSendsOneAndShowsTheServersRefusal) {
    post("__test/room/stars", R"({"uid": 10101, "stars": 2, "todayGain": 4, "todayMax": 10, "totalMax": 50,
                                  "gap": 180, "leftSeconds": 30})");
    const auto sendsBefore = actionsOf("10101", "SendStar").size();
    const fs::path dir = folderFor("phone-stars");
    auto demo = start(dir, "phone", "phone-stars.script");
    // The script waited 30 s for the third star: the stand-in's clock follows.
    ASSERT_TRUE(demo->waitForFile("02-three.png")) << demo->log();
    post("__test/room/stars", R"({"advanceMs": 30000})");
    step("20003", 9001);
    ASSERT_TRUE(demo->waitForFile("03-sent.png")) << demo->log();
    auto sends = actionsOf("10101", "SendStar");
    ASSERT_EQ(sends.size(), sendsBefore + 1);
    EXPECT_EQ(starsText(sends.back()->objectForKey("q")), "1");
    EXPECT_EQ(starsText(sends.back()->objectForKey("rid")), "20003");
    post("__test/room/stars", R"({"uid": 10101, "stars": 0})");
    step("20003", 9002);
    EXPECT_EQ(demo->wait(), 0) << demo->log();
    EXPECT_TRUE(fs::exists(dir / "04-refused.png"));
    EXPECT_EQ(actionsOf("10101", "SendStar").size(), sendsBefore + 1);
}

TEST_F(GiftLandscapeStarsAcceptance, TheLiveHouseStarSendsTenAndWordsTheWaitThenTheUsedUpDay) {
    post("__test/room/stars", R"({"uid": 10231, "stars": 12, "todayGain": 4, "todayMax": 10, "totalMax": 50,
                                  "gap": 180, "leftSeconds": 30})");
    const auto sendsBefore = actionsOf("10231", "SendStar").size();
    const fs::path dir = folderFor("lh-stars");
    auto demo = start(dir, "lh-stars", "lh-stars.script");
    ASSERT_TRUE(demo->waitForFile("04-wait.png")) << demo->log();
    auto sends = actionsOf("10231", "SendStar");
    ASSERT_EQ(sends.size(), sendsBefore + 3);
    EXPECT_EQ(starsText(sends[sendsBefore]->objectForKey("q")), "10");
    // None left with today's pool not used up: the wait in whole seconds.
    std::smatch wait;
    const std::string text = testing_support::readTextFile(dir / "04-wait.json");
    ASSERT_TRUE(std::regex_search(text, wait, std::regex("\"([0-9]+)秒后获得下一颗星星\""))) << text;
    EXPECT_LE(std::stoi(wait[1]), 30);
    // The daily cap reached: the next tap says so.
    post("__test/room/stars", R"({"uid": 10231, "todayGain": 10})");
    step("30001", 9002);
    EXPECT_EQ(demo->wait(), 0) << demo->log();
    EXPECT_TRUE(fs::exists(dir / "05-used-up.png"));
}

#ifdef QV_QUENVAR_PATH
// In the app itself: a living phone room's bar carries the wired star button
// with the viewer's stars on its badge.
TEST_F(GiftLandscapeStarsAcceptance, TheAppsPhoneRoomShowsTheStarButtonWithItsBadge) {
    post("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    post("__test/room/stars", R"({"uid": 10101, "stars": 7})");
    const fs::path dir = folderFor("app");
    fs::remove_all(dir / "home");
    ASSERT_TRUE(testing_support::makeSignedInHome(*standIn_, "10101", dir / "home"));
    const fs::path script = dir / "app.script";
    // Discover's phone page (a drag from the recommendations), 手机主播小叶's room.
    std::ofstream(script) << "wait 2\nsettle\nawait \"星光小鹿\" 30\nwait 1\nsettle\n"
                             "drag 330 420 40 420 0.3\nwait 1\nsettle\nawait \"手机主播小叶\" 30\nwait 1\nsettle\n"
                             "tap \"手机主播小叶\"\nwait 3\nsettle\nawait \"7\" 30\nwait 0.5\n"
                             "dump room.json\nscreenshot room.png\n";
    std::string output;
    const int code = testing_support::runDemoProgram(
        QV_QUENVAR_PATH, testing_support::headlessArguments(dir / "home", standIn_->baseUrl(), script, statsAndHosts()),
        dir, output);
    EXPECT_EQ(code, 0) << output;
    const std::string text = testing_support::readTextFile(dir / "room.json");
    const auto star = text.find("\"RMStarView\"");
    ASSERT_NE(star, std::string::npos);
    EXPECT_NE(text.find("\"text\": \"7\"", star), std::string::npos);
}
#endif

} // namespace
