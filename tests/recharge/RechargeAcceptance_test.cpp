// Recharge in the headless app, scripted against the stand-in, as 看客老王:
// from the show room's gift panel to the recharge screen; a store purchase
// credited once; a purchase whose reports all fail, credited after the next
// start's re-post; and on another channel an Alipay payment and a cancelled
// WeChat Pay one.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/DemoRun.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

namespace fs = std::filesystem;

struct AcceptanceCredit {
    std::string source;
    std::string ref;
    long long coins = 0;
};

class RechargeAcceptance : public testing_support::HeadlessAppTest {
protected:
    RechargeAcceptance() : HeadlessAppTest("recharge-acceptance") {}
    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        post("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
        post("__test/room/balance", R"({"uid": 10101, "coins": 8800})");
        post("__test/fault/clear", "{}");
    }
    void TearDown() override {
        post("__test/fault/clear", "{}");
        post("__test/shell/switches", "{}");
    }
    void post(const std::string& path, const std::string& json) { links_testing::linksPostJson(standIn_->baseUrl(), path, json); }
    std::vector<AcceptanceCredit> credits() {
        testing_support::StandInSession session(*standIn_);
        auto state = base::as<base::Dictionary>(session.hook("__test/recharge/state"));
        auto list = state ? state->objectForKeyAs<base::Array>("credits") : nullptr;
        std::vector<AcceptanceCredit> out;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            if (longLongForKey(ModelValueDictionary(entry), "user", 0) != 10101) continue;
            auto source = stringForKey(entry, "source");
            auto ref = stringForKey(entry, source && source->utf8() == "store" ? "transaction" : "trade");
            out.push_back({source ? source->utf8() : "", ref ? ref->utf8() : "", longLongForKey(ModelValueDictionary(entry), "coins", 0)});
        }
        return out;
    }
    long long coins() {
        testing_support::StandInSession session(*standIn_);
        auto state = base::as<base::Dictionary>(session.hook("__test/room/state?uid=10101"));
        return longLongForKey(ModelValueDictionary(state), "coins", -1);
    }
    // Runs one script on `home` in its own folder; the exit code.
    int run(const fs::path& home, const std::string& name, const std::string& script, const std::vector<std::string>& extra = {}) {
        const fs::path dir = folder_.path() / name;
        fs::create_directories(dir);
        std::ofstream(dir / "run.script") << script;
        auto between = statsAndHosts();
        between.insert(between.end(), extra.begin(), extra.end());
        int code = testing_support::runDemoProgram(
            QV_QUENVAR_PATH, testing_support::headlessArguments(home, standIn_->baseUrl(), dir / "run.script", between), dir,
            output_);
        testing_support::keepShots("QV_KEEP_SHOTS", dir, {".png"}, name);
        return code;
    }
    // Discover's show room, its gift button, then the panel's "充值".
    static std::string toRecharge() {
        return "wait 2\nsettle\ntap \"星光小鹿\"\nwait 3\nsettle\ntap 347 642\nawait \"赠送礼物\" 30\nwait 1\n"
               "tap \"充值\"\n";
    }
    std::string output_;
};

#ifdef QV_QUENVAR_PATH
TEST_F(RechargeAcceptance, StorePurchasesAreCreditedOnceAlsoAfterARestart) {
    const auto home = signedInHome("10101", "app");
    const auto before = credits().size();
    const long long start = coins();
    // The first run buys the 6-yuan product.
    int code = run(home, "first",
                   toRecharge() + "await \"4200星币\" 30\nwait 1\nsettle\nscreenshot list.png\ntap \"4200星币\"\n"
                                  "await \"4200星币充值成功\" 60\nwait 0.5\nscreenshot bought.png\n");
    ASSERT_EQ(code, 0) << output_;
    auto all = credits();
    ASSERT_EQ(all.size(), before + 1);
    EXPECT_EQ(all.back().source, "store");
    EXPECT_EQ(all.back().coins, 4200);
    EXPECT_EQ(coins(), start + 4200);
    // The second buys again while every report is dropped: it ends as pending.
    post("__test/fault", R"({"path":"v1/iap/recharge","mode":"drop"})");
    code = run(home, "second",
               toRecharge() + "await \"4200星币\" 30\nwait 1\ntap \"4200星币\"\nawait \"充值处理中\" 90\nwait 0.5\n"
                              "screenshot pending.png\n");
    ASSERT_EQ(code, 0) << output_;
    EXPECT_EQ(credits().size(), before + 1);
    post("__test/fault/clear", "{}");
    // The next start re-posts the kept record 3 s after connecting (and the
    // store hands the unfinished transaction back): credited once; the
    // recharge screen opens as usual.
    code = run(home, "third", toRecharge() + "await \"4200星币\" 30\nwait 1\nsettle\nscreenshot later.png\n");
    ASSERT_EQ(code, 0) << output_;
    all = credits();
    ASSERT_EQ(all.size(), before + 2) << output_;
    EXPECT_EQ(all.back().coins, 4200);
    std::set<std::string> refs;
    for (std::size_t i = before; i < all.size(); ++i) refs.insert(all[i].ref);
    EXPECT_EQ(refs.size(), 2u) << "each transaction once";
    EXPECT_EQ(coins(), start + 8400);
}

TEST_F(RechargeAcceptance, AnotherChannelPaysByAlipayAndACancelledWeChatPayCreditsNothing) {
    const auto home = signedInHome("10101", "channel");
    const auto before = credits().size();
    const long long start = coins();
    post("__test/sim/next", R"({"platform":"alipay","outcome":"success"})");
    post("__test/sim/next", R"({"platform":"wechat-pay","outcome":"cancel"})");
    const int code = run(home, "packages",
                         toRecharge() + "await \"6000星币\" 30\nwait 1\nsettle\nscreenshot packages.png\n"
                                        "tap \"6000星币\"\nawait \"选择支付平台\" 10\nwait 0.5\nscreenshot chooser.png\n"
                                        "tap \"支付宝\"\nawait \"6000星币充值成功\" 60\nwait 0.5\nscreenshot alipay.png\n"
                                        "tap \"确定\"\nwait 1\nsettle\ntap \"6000星币\"\nawait \"选择支付平台\" 10\n"
                                        "tap \"微信支付\"\nwait 5\nsettle\nexpect-no \"充值成功\"\nexpect-no \"充值失败!\"\n"
                                        "screenshot wechat.png\n",
                         {"--channel", "3724101"});
    ASSERT_EQ(code, 0) << output_;
    auto all = credits();
    ASSERT_EQ(all.size(), before + 1);
    EXPECT_EQ(all.back().source, "alipay");
    EXPECT_EQ(all.back().coins, 6000);
    EXPECT_EQ(coins(), start + 6000);
}
#endif

} // namespace
