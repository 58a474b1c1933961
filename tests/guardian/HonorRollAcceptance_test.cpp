// The honor roll as people meet it in the headless app against the stand-in
// and its chat server: 看客老王 opens it from the room's more menu, reads the
// seats and the week board, extends his guardianship by three months and
// looks at the active board, where a row opens the user card and its report
// the feedback screen; 观众乙 without coins is sent to recharge and
// asks to be told of a seat in the full room; the anchor cannot buy her own.
// The test posts to the stand-in between the script's steps, paced by the
// screenshots the script writes. QV_KEEP_SHOTS=DIR keeps them for a look.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The room's more button on the information bar, and the sheet's month and commit buttons.
constexpr const char* kMoreButton = "tap 307 42";
constexpr const char* kRobButton = "tap 42 162";
constexpr const char* kReportFlag = "tap 311 506";

class HonorRollAcceptance : public testing_support::HeadlessAppTest {
protected:
    HonorRollAcceptance() : HeadlessAppTest("honor-roll-acceptance") {}

    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        hook("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
        hook("__test/guardian/reset", "{}");
        hook("__test/room/balance", R"({"uid": 10101, "coins": 8800})");
        hook("__test/room/balance", R"({"uid": 10232, "coins": 0})");
    }
    void TearDown() override {
        hook("__test/shell/switches", "{}");
        testing_support::keepFolder("QV_KEEP_SHOTS", folder_.path());
    }

    base::ObjectPtr hook(const std::string& path, const std::string& json) {
        return links_testing::linksPostJson(standIn_->baseUrl(), path, json);
    }
    base::ObjectPtr read(const std::string& path) {
        testing_support::StandInSession session(*standIn_);
        return session.hook(path);
    }
    pid_t startScript(const std::filesystem::path& home, const std::string& name, const std::string& script) {
        return startNamedScript(QV_QUENVAR_PATH, home, name, script, statsAndHosts());
    }
    std::int64_t coinsOf(const std::string& uid) {
        return longLongForKey(ModelValueDictionary(read("__test/room/state?uid=" + uid)), "coins", -1);
    }
    // A guardian's days in a room's list as the stand-in keeps it; -1 when absent.
    std::int64_t daysOf(const std::string& rid, const std::string& uid) {
        auto list = qv_objectForKey<base::Array>(ModelValueDictionary(read("__test/guardian/state?rid=" + rid)), "list");
        for (const auto& entry : list ? *list : base::Array()) {
            ModelValueDictionary g(entry);
            auto u = stringForKey(g, "u");
            if (u && u->utf8() == uid) return longLongForKey(g, "ld", -1);
        }
        return -1;
    }
    // Opens the room from Discover and the honor roll from its more menu.
    static std::string openRoll(const std::string& roomName) {
        return "wait 2\nawait \"" + roomName + "\" 60\ntap \"" + roomName + "\"\nwait 3\nsettle\n" + kMoreButton +
               "\nawait \"排行榜\" 20\nwait 0.5\ntap \"排行榜\"\n";
    }

};

TEST_F(HonorRollAcceptance, AGuardianReadsTheRollExtendsHisSeatAndOpensTheActiveBoard) {
    const auto home = signedInHome("10101", "wang", "看客老王");
    const auto before = daysOf("20001", "10101");
    const pid_t app = startScript(
        home, "wang",
        openRoll("星光小鹿") + "await \"星光小鹿的守护神 2/32\" 30\nawait \"1,234,567星币\" 30\nwait 1\n"
        "screenshot " + shotPath("01-roll.png") + "\n" +
        std::string(kRobButton) + "\nawait \"3月\" 20\nwait 1\ntap \"3月\"\nwait 0.5\n"
        "expect \"金额:0.15万星币(余额:8800星币)\"\nexpect \"延长守护\"\nscreenshot " + shotPath("02-sheet.png") + "\n"
        "tap \"延长守护\"\nawait \"我愿意！\" 10\nwait 0.5\nscreenshot " + shotPath("03-confirm.png") + "\n"
        "tap \"我愿意！\"\nawait \"购买成功\" 30\nscreenshot " + shotPath("04-bought.png") + "\n"
        "wait 3\nsettle\nscreenshot " + shotPath("05-after.png") + "\n"
        "tap \"风云榜\"\nawait \"消费\" 20\nwait 1\ntap \"活跃\"\nawait \"1200活跃值\" 30\nwait 1\n"
        "screenshot " + shotPath("06-active.png") + "\n"
        // The first row's card, then its report flag.
        "tap 200 380\nawait \"去主页\" 20\nwait 1\nexpect \"北京\"\nscreenshot " + shotPath("07-card.png") + "\n" +
        kReportFlag + "\nwait 1\nsettle\nexpect \"举报\"\nexpect-no \"去主页\"\nexpect \"举报人:看客老王\\n被举报用户:观众甲\"\nscreenshot " + shotPath("08-report.png") + "\n");
    ASSERT_GT(app, 0);
    const bool bought = testing_support::awaitFile(shot("05-after.png"), 180s, app);
    const bool active = bought && testing_support::awaitFile(shot("06-active.png"), 60s, app);
    const bool reported = active && testing_support::awaitFile(shot("08-report.png"), 60s, app);
    const int result = finish(app);
    ASSERT_TRUE(bought) << log("wang");
    ASSERT_TRUE(active) << log("wang");
    ASSERT_TRUE(reported) << log("wang");
    EXPECT_EQ(result, 0) << log("wang");
    EXPECT_EQ(coinsOf("10101"), 7300);
    EXPECT_EQ(daysOf("20001", "10101"), before + 90);
}

TEST_F(HonorRollAcceptance, AViewerWithoutCoinsIsSentToRechargeAndAsksForASeatInTheFullRoom) {
    const auto home = signedInHome("10232", "yi", "观众乙");
    const pid_t recharge = startScript(
        home, "yi-recharge",
        openRoll("星光小鹿") + "await \"星光小鹿的守护神 2/32\" 30\nwait 1\n" + kRobButton +
            "\nawait \"3月\" 20\nwait 1\nexpect \"充值\"\nexpect \"金额:0.05万星币(余额不足)\"\n"
            "screenshot " + shotPath("11-short.png") + "\n"
            "tap \"充值\"\nwait 1\nsettle\nexpect \"充值\"\nexpect-no \"七日榜\"\nexpect-no \"购买守护\"\n"
            "screenshot " + shotPath("12-recharge.png") + "\n");
    ASSERT_GT(recharge, 0);
    EXPECT_EQ(finish(recharge), 0) << log("yi-recharge");
    EXPECT_TRUE(fs::exists(shot("12-recharge.png")));

    const pid_t full = startScript(
        home, "yi-full",
        openRoll("夜曲阿城") + "await \"夜曲阿城的守护神 32/32\" 30\nawait \"守护者01\" 30\nwait 1\n"
            "screenshot " + shotPath("13-full.png") + "\n" + kRobButton +
            "\nawait \"通知我\" 20\nwait 1\nexpect \"点击通知我，有名额时会收到通知。\"\n"
            "screenshot " + shotPath("14-notify.png") + "\n"
            "tap \"通知我\"\nawait \"好的，到时候我会通知您\" 20\nscreenshot " + shotPath("15-prompted.png") + "\n");
    ASSERT_GT(full, 0);
    EXPECT_EQ(finish(full), 0) << log("yi-full");
    auto prompts = qv_objectForKey<base::Array>(ModelValueDictionary(read("__test/guardian/state?rid=20002")), "prompts");
    ASSERT_TRUE(prompts);
    ASSERT_EQ(prompts->count(), 1u);
    EXPECT_EQ(longLongForKey(ModelValueDictionary(prompts->objectAtIndex(0)), "uid", 0), 10232);
}

TEST_F(HonorRollAcceptance, TheAnchorCannotBuyHerOwnGuardianship) {
    const auto home = signedInHome("10001", "anchor", "星光小鹿");
    const pid_t app = startScript(
        home, "anchor",
        openRoll("星光小鹿") + "await \"星光小鹿的守护神 2/32\" 30\nwait 1\n" + kRobButton +
            "\nwait 0.3\nexpect \"无法购买自己的守护\"\nexpect-no \"选择购买时长\"\n"
            "screenshot " + shotPath("21-anchor.png") + "\n");
    ASSERT_GT(app, 0);
    EXPECT_EQ(finish(app), 0) << log("anchor");
}

} // namespace
