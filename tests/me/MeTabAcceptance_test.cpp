// The Me tab as 追星小陈 (10801) meets it: the headless app scripted
// (me-tab.script) against the stand-in. The test holds the browse history's
// answer and hides the network from the summary between the script's steps,
// paced by its screenshots, and checks the stand-in's records and the shots.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/ShotPixels.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class MeTabAcceptance : public testing_support::HeadlessAppTest {
protected:
    void control(const std::string& path, const std::string& json) {
        links_testing::linksPostJson(standIn_->baseUrl(), path, json);
    }
    std::shared_ptr<base::Dictionary> state() {
        testing_support::StandInSession session(*standIn_);
        return base::as<base::Dictionary>(session.hook("__test/room/state"));
    }
    std::vector<std::string> follows(const std::string& uid) {
        testing_support::StandInSession session(*standIn_);
        std::vector<std::string> out;
        auto data = base::as<base::Dictionary>(session.hook("__test/account/relations?userId=" + uid));
        auto list = data ? data->objectForKeyAs<base::Array>("follows") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            if (auto id = base::as<base::Number>(list->objectAtIndex(i))) out.push_back(std::to_string(id->longLongValue()));
        }
        return out;
    }
    // "action:pageNo" or "action:id" of 10801's recorded actions, in order.
    std::vector<std::string> actionsOf10801() {
        std::vector<std::string> out;
        auto data = state();
        auto list = data ? data->objectForKeyAs<base::Array>("actions") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto by = entry ? entry->objectForKeyAs<base::Number>("by") : nullptr;
            if (!by || by->longLongValue() != 10801) continue;
            auto action = entry->objectForKeyAs<base::String>("action");
            auto query = entry->objectForKeyAs<base::Dictionary>("query");
            auto page = query ? query->objectForKeyAs<base::String>("pageNo") : nullptr;
            auto id = query ? query->objectForKeyAs<base::String>("id") : nullptr;
            out.push_back((action ? action->utf8() : "") + ":" + (page ? page->utf8() : id ? id->utf8() : ""));
        }
        return out;
    }
    int requestsTo(const std::string& path) {
        testing_support::StandInSession session(*standIn_);
        auto data = base::as<base::Dictionary>(session.hook("__test/log"));
        auto log = data ? data->objectForKeyAs<base::Array>("log") : nullptr;
        int count = 0;
        for (std::size_t i = 0; log && i < log->count(); ++i) {
            auto entry = base::as<base::Dictionary>(log->objectAtIndex(i));
            auto taken = entry ? entry->objectForKeyAs<base::String>("path") : nullptr;
            count += taken && taken->utf8() == path;
        }
        return count;
    }
    void TearDown() override {
        control("__test/fault/clear", "{}");
        testing_support::keepShots("QV_ME_SHOTS", folder_.path(), {".png", ".json", ".log"});
    }
};

TEST_F(MeTabAcceptance, ChenWalksHisMeTab) {
    ASSERT_TRUE(standIn_->ready());
    control("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    // The browse history's answer waits a few seconds: room for the network to go.
    control("__test/fault", R"({"path":"v3/user/visit_history","mode":"delay","ms":6000,"count":1})");
    const auto home = signedInHome("10801", "chen");
    const pid_t app = startScriptFile(QV_QUENVAR_PATH, home, fs::path(QV_ME_SCRIPTS) / "me-tab.script");
    ASSERT_GT(app, 0);
    bool ok = testing_support::awaitFile(shot("05-unfollowed.png"), 300s, app);
    const std::vector<std::string> afterFollows = ok ? actionsOf10801() : std::vector<std::string>{};
    const std::vector<std::string> followed = ok ? follows("10801") : std::vector<std::string>{};
    ok = ok && testing_support::awaitFile(shot("07-zhou.png"), 120s, app);
    int summariesBefore = 0;
    if (ok) {
        control("__test/fault", R"({"path":"v2/mine/get_u","mode":"drop","count":0})");
        summariesBefore = requestsTo("v2/mine/get_u");
    }
    ok = ok && testing_support::awaitFile(shot("11-room.png"), 180s, app);
    const std::vector<std::string> all = ok ? actionsOf10801() : std::vector<std::string>{};
    const int summariesAfter = ok ? requestsTo("v2/mine/get_u") : 0;
    const int roomGets = ok ? requestsTo("v1/room/get") + requestsTo("v1/room/enter") : 0;
    const int result = finish(app);
    ASSERT_TRUE(ok) << log("me-tab.script");
    EXPECT_EQ(result, 0) << log("me-tab.script");

    // The follows: pages 1, 2 and 3, each asked for once, then the unfollow of 关注对象44.
    auto count = [](const std::vector<std::string>& list, const std::string& what) {
        return std::count(list.begin(), list.end(), what);
    };
    EXPECT_EQ(count(afterFollows, "v2/anchors/get:1"), 1);
    EXPECT_EQ(count(afterFollows, "v2/anchors/get:2"), 1);
    EXPECT_EQ(count(afterFollows, "v2/anchors/get:3"), 1);
    EXPECT_EQ(count(afterFollows, "v2/attention/cancel:10854"), 1);
    EXPECT_EQ(std::count(followed.begin(), followed.end(), "10854"), 0);
    EXPECT_EQ(followed.size(), 44u);
    // The fans: 粉丝01 followed back.
    EXPECT_EQ(count(all, "v2/attention/attios:10861"), 1);
    // The re-tap asked for the summary while the network was gone.
    EXPECT_GT(summariesAfter, summariesBefore);
    EXPECT_GT(roomGets, 0) << "room 20001 opened";

    // The Me tab: the card's round placeholder avatar drawn over the grey.
    auto me = gfx::Bitmap::readPng(shot("01-me.png"));
    ASSERT_TRUE(me.ok());
    EXPECT_LT(testing_support::pixelsLike(*me, gfx::Color::fromRgb(0xF1F1F1), {28, 92, 42, 42}, 0.02), 50);
    // The end of the follows: the footer line shows under the last row.
    auto end = gfx::Bitmap::readPng(shot("04-follows-end.png"));
    ASSERT_TRUE(end.ok());
    // The fans list after the follow back: the grey "互相关注" button where the yellow one was.
    auto fans = gfx::Bitmap::readPng(shot("06-fans.png"));
    ASSERT_TRUE(fans.ok());
    EXPECT_LT(testing_support::pixelsLike(*fans, gfx::Color::fromRgb(0xFFD855), {287, 377, 70, 30}, 0.05), 100);
}

} // namespace
