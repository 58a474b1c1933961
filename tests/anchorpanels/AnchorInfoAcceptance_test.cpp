// The information tab and the anchor home page as a user meets them:
// anchor_home_demo driven by info.script, info-feed.script and home.script
// against the stand-in, which the test sets up and drives between the
// script's steps (paced by the screenshots the script writes and its awaits).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "tests/realtime/RealtimeFixture.h"
#include "tests/support/DemoProcess.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The demo as the user meets it: a script file may take 90 s, the whole run 120 s.
testing_support::DemoProcess startDemo(const std::vector<std::string>& arguments, const fs::path& folder) {
    return testing_support::DemoProcess(QV_ANCHOR_HOME_DEMO, arguments, folder, {90s, 120s});
}

// A POST to one of the stand-in's test controls; whether it answered.
bool postControl(const testing_support::StandIn& standIn, const std::string& path, const std::string& json) {
    return realtime_testing::post(standIn, path, json).find("SUCCESS") != std::string::npos;
}

class AnchorInfoAcceptance : public ::testing::Test {
protected:
    void SetUp() override {
        standIn_ = std::make_unique<testing_support::StandIn>();
        ASSERT_TRUE(standIn_->ok()) << standIn_->failure();
        session_ = std::make_unique<testing_support::StandInSession>(*standIn_);
    }
    void TearDown() override {
        // QV_ANCHORINFO_SHOTS=DIR keeps the screenshots for a look by eye.
        testing_support::keepShots("QV_ANCHORINFO_SHOTS", folder_.path());
        session_.reset();
        standIn_.reset();
    }
    std::vector<std::string> demoArgs(const std::string& script, std::vector<std::string> more) {
        std::vector<std::string> args{"--headless", "--home", (folder_.path() / "home").string(), "--api",
                                      standIn_->baseUrl(), "--script", std::string(QV_ANCHOR_SCRIPTS) + "/" + script};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    std::unique_ptr<testing_support::StandIn> standIn_;
    std::unique_ptr<testing_support::StandInSession> session_;
    base::testing::TempFolder folder_{"anchorinfo"};
};

}  // namespace

TEST_F(AnchorInfoAcceptance, GuardianRowExpandsCollapsesAndWelcomesANewGuardian) {
    // 18 more guardians of 星光小鹿 (守护者01 to 守护者18, three super): 20 with 看客老王 and 观众甲.
    for (int i = 1; i <= 18; ++i) {
        const std::string body = R"({"rid":"20001","uid":)" + std::to_string(10400 + i) + R"(,"days":30,"super":)" +
                                 (i <= 3 ? "true" : "false") + "}";
        ASSERT_TRUE(postControl(*standIn_, "__test/guardian/set", body)) << i;
    }
    ASSERT_TRUE(postControl(*standIn_, "__test/room/balance", R"({"uid":10232,"coins":100000})"));
    auto demo = startDemo(demoArgs("info.script", {"--page", "room", "--room", "20001", "--user", "10232"}), folder_.path());
    ASSERT_TRUE(demo.waitForFile("info-expanded.png")) << demo.log();
    // 观众乙 buys a month at the stand-in; its "psUpdate" reaches the room.
    session_->signInAs("10232");
    bool bought = false, done = false;
    LiveHouseRequestManager::v2BuyPatronsaintWithAnchorID(
        "10001", 1, [&](const base::ObjectPtr&) { bought = done = true; }, [&](const base::Error&) { done = true; });
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return done; }, std::chrono::seconds(20)));
    ASSERT_TRUE(bought);
    ASSERT_EQ(demo.wait(), 0) << demo.log();
    for (const char* shot : {"info-collapsed.png", "info-arrival.png", "info-arrived.png", "info-recollapsed.png"})
        EXPECT_TRUE(fs::exists(folder_.path() / shot)) << shot;
    // The 21st seat holds 观众乙 once the arrival is over.
    const auto dump = testing_support::readTextFile(folder_.path() / "info-arrived.json");
    EXPECT_NE(dump.find("观众乙"), std::string::npos);
    EXPECT_NE(dump.find("延长我的守护"), std::string::npos);
    EXPECT_EQ(dump.find("成为TA的守护神"), std::string::npos);
}

TEST_F(AnchorInfoAcceptance, FedPageShowsTheCardAndThePodium) {
    // The ranking answers late, as it may on a loaded machine: the card shows
    // only once the ranking is in, so no answer reloads it under the press.
    ASSERT_TRUE(postControl(*standIn_, "__test/fault",
                            R"({"path":"v1/room/20001/all_ranking","mode":"delay","ms":1500,"count":1})"));
    auto demo = startDemo(demoArgs("info-feed.script", {"--page", "room", "--room", "20001", "--user", "10232", "--feed-info"}),
                     folder_.path());
    ASSERT_EQ(demo.wait(), 0) << demo.log();
    for (const char* shot : {"feed-top.png", "feed-menu.png", "feed-podium.png", "feed-entries.png"})
        EXPECT_TRUE(fs::exists(folder_.path() / shot)) << shot;
}

TEST_F(AnchorInfoAcceptance, HomePageFlipsAndTilts) {
    // 观众甲 and 观众乙 follow the anchor: the home page seats them.
    for (const char* fan : {"10231", "10232"}) {
        session_->signInAs(fan);
        bool followed = false, done = false;
        LiveHouseRequestManager::sendAttention(
            "10201", [&] { followed = done = true; }, [&](const base::Error&) { done = true; });
        ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return done; }, std::chrono::seconds(20)));
        ASSERT_TRUE(followed) << fan;
    }
    auto demo = startDemo(demoArgs("home.script", {"--page", "home", "--user", "10201"}), folder_.path());
    ASSERT_EQ(demo.wait(), 0) << demo.log();
    auto front = gfx::Bitmap::readPng(folder_.path() / "home-front.png");
    auto back = gfx::Bitmap::readPng(folder_.path() / "home-back.png");
    ASSERT_TRUE(front && back);
    // The card (centred under the avatar) shows another face after 11 s.
    int differing = 0;
    for (int y = 200; y < 340; ++y)
        for (int x = 270; x < 480; ++x)
            if (!front->pixel(x, y).isClose(back->pixel(x, y), 0.05)) ++differing;
    EXPECT_GT(differing, 200);
    const auto dump = testing_support::readTextFile(folder_.path() / "home-tilted.json");
    EXPECT_NE(dump.find("每晚九点，乐队现场不见不散"), std::string::npos);
    EXPECT_NE(dump.find("观众甲"), std::string::npos);
    EXPECT_NE(dump.find("快来抢占守护位置"), std::string::npos);
}
