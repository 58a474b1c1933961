// The check-in calendar as a user meets it: fansgroup_demo driven by
// checkin.script, then on the group's feed by checkin-feed.script, against
// the stand-in, which the test reads afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Array.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "tests/realtime/RealtimeFixture.h"
#include "tests/support/DemoProcess.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/StandIn.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class CheckInAcceptance : public ::testing::Test {
protected:
    void SetUp() override {
        standIn_ = std::make_unique<testing_support::StandIn>();
        ASSERT_TRUE(standIn_->ok()) << standIn_->failure();
        // The groups count the day the app counts (the stand-in starts its
        // groups past a day's end when launched close to one).
        const auto now = static_cast<long long>(base::Date::now()->timeIntervalSince1970() * 1000);
        realtime_testing::post(*standIn_, "__test/fw/advance", "{\"to\":" + std::to_string(now) + "}");
    }
    void TearDown() override {
        // QV_CHECKIN_SHOTS=DIR keeps the screenshots for a look by eye.
        testing_support::keepShots("QV_CHECKIN_SHOTS", folder_.path());
        standIn_.reset();
    }
    int runDemo(const std::string& script, std::vector<std::string> more) {
        std::vector<std::string> args{"--headless", "--home", (folder_.path() / "home").string(), "--api",
                                      standIn_->baseUrl(), "--script", std::string(QV_CHECKIN_SCRIPTS) + "/" + script};
        args.insert(args.end(), more.begin(), more.end());
        testing_support::DemoProcess demo(QV_FANSGROUP_DEMO, args, folder_.path(), {120s, 240s});
        const int code = demo.wait();
        log_ = demo.log();
        return code;
    }
    std::shared_ptr<base::Dictionary> data(const std::string& path) const {
        auto reply = base::Json::parse(realtime_testing::get(*standIn_, path));
        auto envelope = reply ? base::as<base::Dictionary>(*reply) : nullptr;
        auto response = envelope ? envelope->objectForKeyAs<base::Dictionary>("response") : nullptr;
        return response ? response->objectForKeyAs<base::Dictionary>("data") : nullptr;
    }
    std::size_t checkinsOf(long long uid) const {
        auto all = data("__test/fw/checkins?aid=10001");
        auto list = all ? all->objectForKeyAs<base::Array>("checkins") : nullptr;
        std::size_t count = 0;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto id = entry ? entry->objectForKeyAs<base::Number>("uid") : nullptr;
            if (id && id->longLongValue() == uid) ++count;
        }
        return count;
    }

    std::unique_ptr<testing_support::StandIn> standIn_;
    base::testing::TempFolder folder_;
    std::string log_;
};

TEST_F(CheckInAcceptance, AStrangerFollowsChecksInOnceAndSeesTheLists) {
    ASSERT_EQ(runDemo("checkin.script", {"--page", "checkin", "--aid", "10001", "--user", "10232"}), 0) << log_;
    // The follow and exactly one check-in, though 我要签到 was tapped twice.
    auto relations = data("__test/account/relations?userId=10232");
    auto follows = relations ? relations->objectForKeyAs<base::Array>("follows") : nullptr;
    bool followed = false;
    for (std::size_t i = 0; follows && i < follows->count(); ++i) {
        auto id = base::as<base::Number>(follows->objectAtIndex(i));
        followed = followed || (id && id->longLongValue() == 10001);
    }
    EXPECT_TRUE(followed);
    EXPECT_EQ(checkinsOf(10232), 1u);
    for (const char* shot : {"checkin-calendar.png", "checkin-done.png", "checkin-pinned.png", "checkin-month.png"})
        EXPECT_TRUE(gfx::Bitmap::readPng(folder_.path() / shot)) << shot;

    // Checked in, 观众乙 finds the day's rank row on the group's feed with the
    // day's count and an own row; a tap on that row opens the calendar at
    // the day list's rows with 观众乙's place.
    ASSERT_EQ(runDemo("checkin-feed.script", {"--page", "feed", "--aid", "10001", "--user", "10232"}), 0) << log_;
    EXPECT_EQ(checkinsOf(10232), 1u);
    for (const char* shot : {"checkin-feed.png", "checkin-feed-calendar.png"})
        EXPECT_TRUE(gfx::Bitmap::readPng(folder_.path() / shot)) << shot;
}

} // namespace
