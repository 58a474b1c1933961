// Recharge in the headless app, scripted against the stand-in, as 看客老王:
// from the show room's gift panel to the recharge screen; a store purchase
// credited once; a purchase whose reports all fail, credited after the next
// start's re-post; and on another channel an Alipay payment and a cancelled
// WeChat Pay one. A run killed (SIGKILL) after the store's "purchased" but
// before its report is taken, or after an Alipay payment but before its
// inquiry, leaves its kept record to the next start, which settles it once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <optional>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/LUtility.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/net/HttpClient.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/DemoRun.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/MainLoopWait.h"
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
        // A run a failed check left behind.
        for (pid_t pid : running_) {
            ::kill(pid, SIGKILL);
            finish(pid);
        }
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
    // How many requests the stand-in took under `path` so far.
    std::size_t requests(const std::string& path) {
        net::HttpRequest request;
        request.url = standIn_->baseUrl() + "__test/requests?path=" + path;
        std::optional<net::HttpResponse> reply;
        net::HttpClient::shared().start(std::move(request), [&](net::HttpResponse response) { reply = std::move(response); });
        if (!testing_support::runUntil([&] { return reply.has_value(); }) || reply->failed()) return 0;
        auto parsed = base::Json::parse(reply->body);
        auto body = parsed ? base::as<base::Dictionary>(*parsed) : nullptr;
        auto count = body ? body->objectForKeyAs<base::Number>("count") : nullptr;
        return count ? static_cast<std::size_t>(count->longLongValue()) : 0;
    }
    // The kept records of 10101 in `home`: {store records, order records}; nullopt without a file.
    static std::optional<std::pair<std::size_t, std::size_t>> keptRecords(const fs::path& home) {
        auto text = testing_support::readTextFile(home / "Documents" / "DB" / "10101" / "recharge.records");
        if (text.empty()) return std::nullopt;
        auto parsed = base::Json::parse(text);
        auto root = parsed ? base::as<base::Dictionary>(*parsed) : nullptr;
        auto store = root ? root->objectForKeyAs<base::Dictionary>("store") : nullptr;
        auto orders = root ? root->objectForKeyAs<base::Dictionary>("orders") : nullptr;
        if (!store || !orders) return std::nullopt;
        return std::pair{store->count(), orders->count()};
    }
    // Whether the store transaction `id` is finished at the stand-in.
    bool finished(const std::string& id) {
        testing_support::StandInSession session(*standIn_);
        auto state = base::as<base::Dictionary>(session.hook("__test/recharge/state"));
        auto list = state ? state->objectForKeyAs<base::Array>("transactions") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto at = entry ? stringForKey(entry, "id") : nullptr;
            if (at && at->utf8() == id) return boolForKey(ModelValueDictionary(entry), "finished", false);
        }
        return false;
    }
    // Starts a run that the test ends itself; its process id.
    pid_t startRun(const fs::path& home, const std::string& name, const std::string& script,
                const std::vector<std::string>& extra = {}) {
        auto between = statsAndHosts();
        between.insert(between.end(), extra.begin(), extra.end());
        const pid_t pid = startNamedScript(QV_QUENVAR_PATH, home, name, script, between);
        if (pid > 0) running_.push_back(pid);
        return pid;
    }
    // Waits until `done` held once while `app` runs (false once it ended or
    // after two minutes). What held may pass again: a handed-back purchase
    // writes its record anew until its second report is answered.
    static bool whileRunning(pid_t app, const std::function<bool()>& done) {
        auto ended = [app] {
            siginfo_t info{};
            return ::waitid(P_PID, static_cast<id_t>(app), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == app;
        };
        bool held = false;
        testing_support::runUntil(
            [&] {
                if (!held) held = done();
                return held || ended();
            },
            std::chrono::seconds(120));
        return held;
    }
    // How a run that should still run ended, for a failure's message.
    std::string howItEnded(pid_t app) {
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(app), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != app)
            return "still running";
        return info.si_code == CLD_EXITED ? "exited with " + std::to_string(info.si_status)
                                          : "killed by signal " + std::to_string(info.si_status);
    }
    // Kills a run at once, as the system kills an app; true when it died of that signal.
    bool killNow(pid_t app) {
        std::erase(running_, app);
        if (::kill(app, SIGKILL) != 0) return false;
        int status = 0;
        if (::waitpid(app, &status, 0) != app) return false;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    // The script line a run that the test ends itself waits on.
    static std::string heldUntilKilled() { return "# the test ends this run\nawait \"（本次运行由测试结束）\" 240\n"; }

    // Discover's show room, its gift button, then the panel's "充值".
    static std::string toRecharge() {
        return "wait 2\nsettle\ntap \"星光小鹿\"\nwait 3\nsettle\ntap 347 642\nawait \"赠送礼物\" 30\nwait 1\n"
               "tap \"充值\"\n";
    }
    std::string output_;
    std::vector<pid_t> running_;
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
TEST_F(RechargeAcceptance, AStorePurchaseKilledBeforeItsReportIsReportedAtTheNextStartOnce) {
    const auto home = signedInHome("10101", "killed-store");
    const auto before = credits().size();
    const auto reports = requests("v1/iap/recharge");
    // The report is held at the stand-in; the app is killed once it arrived.
    post("__test/fault", R"({"path":"v1/iap/recharge","mode":"delay","ms":600000,"count":1})");
    pid_t app = startRun(home, "buy", toRecharge() + "await \"4200星币\" 30\nwait 1\ntap \"4200星币\"\n" + heldUntilKilled());
    ASSERT_GT(app, 0);
    ASSERT_TRUE(whileRunning(app, [&] { return requests("v1/iap/recharge") > reports; })) << howItEnded(app) << "\n" << log("buy");
    const auto kept = keptRecords(home);
    ASSERT_TRUE(kept) << "the record is written before the report";
    EXPECT_EQ(kept->first, 1u);
    ASSERT_TRUE(killNow(app));
    EXPECT_EQ(credits().size(), before) << "the held report was not taken";
    // The next start reports it again (the store hands the unfinished
    // transaction back, and the kept record is re-posted after connecting).
    app = startRun(home, "again", "wait 2\nsettle\n" + heldUntilKilled());
    ASSERT_GT(app, 0);
    ASSERT_TRUE(whileRunning(app, [&] { return credits().size() > before; })) << howItEnded(app) << "\n" << log("again");
    const std::string transaction = credits().back().ref;
    ASSERT_TRUE(whileRunning(app, [&] {
        auto left = keptRecords(home);
        return left && left->first == 0 && finished(transaction);
    })) << howItEnded(app) << "\n" << log("again");
    ASSERT_TRUE(killNow(app));
    EXPECT_GT(requests("v1/iap/recharge"), reports + 1) << "reported again";
    auto all = credits();
    ASSERT_EQ(all.size(), before + 1);
    EXPECT_EQ(all.back().source, "store");
    EXPECT_EQ(all.back().coins, 4200);
}

TEST_F(RechargeAcceptance, AnAlipayPaymentKilledBeforeItsInquiryIsAskedAfterAtTheNextStart) {
    const auto home = signedInHome("10101", "killed-alipay");
    const auto before = credits().size();
    const long long balance = coins();
    const auto inquiries = requests("v1/trade/inquiry");
    post("__test/sim/next", R"({"platform":"alipay","outcome":"success"})");
    // The inquiry after the payment is held at the stand-in; the app is killed once it arrived.
    post("__test/fault", R"({"path":"v1/trade/inquiry","mode":"delay","ms":600000,"count":1})");
    const std::vector<std::string> channel{"--channel", "3724101"};
    pid_t app = startRun(home, "pay",
                      toRecharge() + "await \"6000星币\" 30\nwait 1\ntap \"6000星币\"\nawait \"选择支付平台\" 10\n"
                                     "tap \"支付宝\"\n" + heldUntilKilled(),
                      channel);
    ASSERT_GT(app, 0);
    ASSERT_TRUE(whileRunning(app, [&] { return requests("v1/trade/inquiry") > inquiries; })) << howItEnded(app) << "\n" << log("pay");
    const auto kept = keptRecords(home);
    ASSERT_TRUE(kept) << "the order is kept before it goes to Alipay";
    EXPECT_EQ(kept->second, 1u);
    ASSERT_TRUE(killNow(app));
    ASSERT_EQ(credits().size(), before + 1) << "paid in Alipay: the trade is credited";
    // The next start asks after the kept order: paid, so its record goes.
    app = startRun(home, "again", "wait 2\nsettle\n" + heldUntilKilled(), channel);
    ASSERT_GT(app, 0);
    ASSERT_TRUE(whileRunning(app, [&] {
        auto left = keptRecords(home);
        return left && left->second == 0;
    })) << howItEnded(app) << "\n" << log("again");
    ASSERT_TRUE(killNow(app));
    EXPECT_GT(requests("v1/trade/inquiry"), inquiries + 1) << "asked after again";
    auto all = credits();
    ASSERT_EQ(all.size(), before + 1) << "credited once";
    EXPECT_EQ(all.back().source, "alipay");
    EXPECT_EQ(all.back().coins, 6000);
    // The balance shows the coins once.
    EXPECT_EQ(coins(), balance + 6000);
    const int code = run(home, "balance",
                         toRecharge() + "await \"" + LUtility::changeNumberFormat(balance + 6000) + "星币\" 30\nwait 0.5\n"
                                        "screenshot balance.png\n",
                         channel);
    EXPECT_EQ(code, 0) << output_;
}
#endif

} // namespace
