// Red packets in the headless app, scripted against the stand-in, for a
// viewer with pond access: in the show room the toolbar's button opens the
// composer and sends a packet the envelope counts down, the grab shows the
// stand-in's amount and, after two bots, the information bar's button lists
// everyone; in the living phone broadcast a grab asks for a share first and
// goes through after it, and an open envelope expires with the stand-in's
// clock. The test posts to the stand-in between the script's steps, paced by
// the screenshots the script writes and its `await`.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/gfx/Bitmap.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;

// Share of the shot's pixels near the envelope's red, in the middle of the screen.
double redPacketRedShare(const gfx::Bitmap& shot) {
    int red = 0, total = 0;
    for (int y = shot.height() * 35 / 100; y < shot.height() * 60 / 100; y += 4)
        for (int x = shot.width() * 30 / 100; x < shot.width() * 70 / 100; x += 4) {
            const auto c = shot.pixel(x, y);
            red += c.red > 0.7 && c.green < 0.35 && c.blue < 0.35;
            ++total;
        }
    return total ? static_cast<double>(red) / total : 0;
}

class RedPacketAcceptance : public testing_support::HeadlessAppTest {
protected:

    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        post("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
        post("__test/redpack/reset", "{}");
        // The packets' clock runs ahead of the app's, so their times come from the server's.
        // It is held: it moves only when the test moves it, since a loaded machine may take
        // longer than a packet's validity between the script's steps, and the grab would
        // find the packet expired.
        post("__test/redpack/clock", R"({"advanceMs":120000,"hold":true})");
    }
    void TearDown() override { post("__test/shell/switches", "{}"); }

    base::ObjectPtr post(const std::string& path, const std::string& json) {
        return links_testing::linksPostJson(standIn_->baseUrl(), path, json);
    }
    std::shared_ptr<base::Dictionary> redpackState(const std::string& roomId) {
        testing_support::StandInSession session(*standIn_);
        return base::as<base::Dictionary>(session.hook("__test/redpack/state?roomId=" + roomId));
    }
    std::vector<std::string> sentBy(const std::string& event) {
        testing_support::StandInSession session(*standIn_);
        std::vector<std::string> from;
        auto log = qv_objectForKey<base::Array>(ModelValueDictionary(session.hook("__test/chat/state")), "log");
        for (const auto& entry : log ? *log : base::Array()) {
            auto name = stringForKey(ModelValueDictionary(entry), "event");
            auto sender = stringForKey(ModelValueDictionary(entry), "from");
            if (name && name->utf8() == event) from.push_back(sender ? sender->utf8() : "");
        }
        return from;
    }
    pid_t startScript(const std::filesystem::path& home, const std::string& name, const std::string& script,
                      const std::vector<std::string>& extra = {}) {
        return startNamedScript(QV_QUENVAR_PATH, home, name, script, statsAndHosts(), extra);
    }
    void count(const std::string& roomId, int users) {
        post("__test/chat/emit", R"({"roomId":")" + roomId + R"(","event":"usercount","data":{"roomid":)" + roomId +
                                     R"(,"usercount":)" + std::to_string(users) + "}}");
    }
    // The packets of a room as the stand-in keeps them.
    std::vector<std::shared_ptr<base::Dictionary>> packets(const std::string& roomId) {
        std::vector<std::shared_ptr<base::Dictionary>> list;
        auto all = qv_objectForKey<base::Array>(ModelValueDictionary(redpackState(roomId)), "packets");
        for (const auto& entry : all ? *all : base::Array()) list.push_back(base::as<base::Dictionary>(entry));
        return list;
    }

};

std::int64_t dictNumber(const std::shared_ptr<base::Dictionary>& d, const char* key) {
    return longLongForKey(ModelValueDictionary(d), key, -1);
}

TEST_F(RedPacketAcceptance, AViewerSendsCountsDownGrabsAndListsARedPacketInTheShowRoom) {
    const auto home = signedInHome("10101", "viewer");
    // The envelope sits in the middle of the screen; its grab button under its countdown.
    const pid_t app = startScript(
        home, "viewer",
        // No settle: its frames run faster than real time, and the app's clock must
        // stay behind the packets' own.
        // The composer shows the pond as the app last read it: it opens on the count the
        // test sends once the stand-in has answered the room's pond request.
        "wait 2\nawait \"星光小鹿\" 60\ntap \"星光小鹿\"\nawait \"1522\" 60\nwait 1\n"
        "tap 303 642\nawait \"拼手气红包\" 20\nwait 0.5\n"
        "tap \"填写个数\"\ntype \"3\"\ntap \"请填写大于红包个数的整数\"\ntype \"300\"\n"
        "tap \"恭喜发财，大吉大利\"\ntype \"恭喜发财\"\nwait 0.5\nscreenshot " + shotPath("composer.png") + "\n"
        // Each number of the countdown, a second apart, as it shows.
        // (By the second number the composer, whose count field says "3", has gone.)
        "tap \"确认发送\"\nawait \"4\" 30\nwait 0.4\nexpect \"恭喜发财\"\nexpect \"抢红包倒计时\"\n"
        "expect-no \"拼手气红包\"\nscreenshot " + shotPath("count-4.png") + "\n"
        // The countdown ticks on the app's clock: a second of it apart, however
        // slowly a busy machine draws the frames.
        "wait 1\nexpect \"3\"\nscreenshot " + shotPath("count-3.png") + "\n"
        "wait 1\nexpect \"2\"\nscreenshot " + shotPath("count-2.png") + "\n"
        "wait 1\nexpect \"1\"\nscreenshot " + shotPath("count-1.png") + "\n"
        "await \"1600\" 60\nwait 1\nexpect-no \"抢红包倒计时\"\ntap 187 398\nawait \"好人品！您获得了\" 30\nwait 1\n"
        "screenshot " + shotPath("grabbed.png") + "\n"
        "await \"1601\" 60\ntap 187 100\nwait 1\nexpect-no \"好人品！您获得了\"\ntap 267 42\n"
        "await \"观众乙\" 30\nexpect \"观众甲\"\nexpect \"看客老王\"\nwait 1\n"
        "screenshot " + shotPath("list.png") + "\n");
    ASSERT_GT(app, 0);
    // Sent after the reply on the same connection, the count comes to the app after the pond.
    const bool pondRead = testing_support::runUntil([&] { return !sentBy("PondData").empty(); }, 120s);
    if (pondRead) count("20001", 1522);
    bool counted = pondRead && testing_support::awaitFile(shot("count-1.png"), 150s);
    std::vector<std::shared_ptr<base::Dictionary>> sent;
    if (counted) {
        sent = packets("20001");
        post("__test/redpack/clock", R"({"advanceMs":3000})");
        count("20001", 1600);
    }
    const bool grabbed = counted && testing_support::awaitFile(shot("grabbed.png"), 60s);
    if (grabbed) {
        post("__test/redpack/grab", R"({"roomId":"20001","userId":10231})");
        post("__test/redpack/grab", R"({"roomId":"20001","userId":10232})");
        count("20001", 1601);
    }
    const bool listed = grabbed && testing_support::awaitFile(shot("list.png"), 60s);
    const int result = finish(app);
    testing_support::keepFolder("QV_KEEP_SHOTS", folder_.path());
    ASSERT_TRUE(pondRead) << log("viewer");
    ASSERT_TRUE(counted) << log("viewer");
    ASSERT_TRUE(grabbed) << log("viewer");
    ASSERT_TRUE(listed) << log("viewer");
    EXPECT_EQ(result, 0) << log("viewer");

    // What the stand-in recorded of the send.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(dictNumber(sent[0], "coins"), 300);
    EXPECT_EQ(dictNumber(sent[0], "parts"), 3);
    EXPECT_EQ(dictNumber(sent[0], "type"), 1);
    EXPECT_EQ(stringForKey(ModelValueDictionary(sent[0]), "slogan")->utf8(), "恭喜发财");
    auto ponds = qv_objectForKey<base::Dictionary>(ModelValueDictionary(redpackState("20001")), "ponds");
    EXPECT_EQ(longLongForKey(ModelValueDictionary(qv_objectForKey<base::Dictionary>(ModelValueDictionary(ponds), "20001")),
                             "pond", -1), 700);
    auto now = packets("20001");
    ASSERT_EQ(now.size(), 1u);
    auto grabs = qv_objectForKey<base::Array>(ModelValueDictionary(now[0]), "grabs");
    ASSERT_TRUE(grabs);
    ASSERT_EQ(grabs->count(), 3u);
    std::int64_t sum = 0;
    for (const auto& g : *grabs) sum += longLongForKey(ModelValueDictionary(g), "coins", 0);
    EXPECT_EQ(sum, 300) << "the three rows sum to the total";
    EXPECT_EQ(sentBy("GrabRedpack"), std::vector<std::string>{"10101"});

    // The envelope shows in every countdown shot.
    for (const char* name : {"count-4.png", "count-3.png", "count-2.png", "count-1.png"}) {
        auto picture = gfx::Bitmap::readPng(shot(name));
        ASSERT_TRUE(picture.ok()) << name;
        EXPECT_GT(redPacketRedShare(*picture), 0.3) << name;
    }
}

TEST_F(RedPacketAcceptance, APhoneBroadcastGrabAsksForAShareAndAnOpenEnvelopeExpires) {
    const auto home = signedInHome("10231", "phone");
    const pid_t app = startScript(
        home, "phone",
        "wait 2\nawait \"37\" 60\nwait 1\nscreenshot " + shotPath("entered.png") + "\n"
        "await \"抢红包倒计时\" 30\nwait 0.5\nscreenshot " + shotPath("share-envelope.png") + "\n"
        "await \"50\" 60\nwait 4\nscreenshot " + shotPath("before-tap.png") + "\ntap 187 398\nwait 2\nscreenshot " + shotPath("after-tap.png") + "\nawait \"分享本场直播一次,即可领取红包!\" 30\nwait 1\n"
        "screenshot " + shotPath("share-panel.png") + "\ntap 307 513\n"
        "await \"好人品！您获得了\" 60\nwait 1\nscreenshot " + shotPath("shared-grab.png") + "\n"
        "tap 187 100\nwait 1\nscreenshot " + shotPath("closed.png") + "\n"
        "await \"抢红包倒计时\" 60\nwait 1\nscreenshot " + shotPath("open.png") + "\n"
        "await \"已过期\" 60\nexpect \"红包\"\nwait 0.5\nscreenshot " + shotPath("expired.png") + "\n",
        {"--launch-url", "qv://room/20004?rt=8"});
    ASSERT_GT(app, 0);
    bool shown = testing_support::awaitFile(shot("entered.png"), 120s);
    if (shown) post("__test/redpack/assign", R"({"roomId":"20004","coins":30,"parts":3,"type":1,"slogan":"分享领红包"})");
    shown = shown && testing_support::awaitFile(shot("share-envelope.png"), 60s);
    if (shown) {
        post("__test/redpack/clock", R"({"advanceMs":3000})");
        count("20004", 50);
    }
    const bool shared = shown && testing_support::awaitFile(shot("shared-grab.png"), 120s);
    bool expired = false;
    if (shared && testing_support::awaitFile(shot("closed.png"), 30s)) {
        // The first packet's validity ends; the next one opens and ends with the clock.
        post("__test/redpack/clock", R"({"advanceMs":61000})");
        post("__test/redpack/assign", R"({"roomId":"20004","coins":30,"parts":3,"type":1,"slogan":"再来一个"})");
        if (testing_support::awaitFile(shot("open.png"), 60s)) {
            post("__test/redpack/clock", R"({"advanceMs":61000})");
            expired = testing_support::awaitFile(shot("expired.png"), 60s);
        }
    }
    const int result = finish(app);
    testing_support::keepFolder("QV_KEEP_SHOTS", folder_.path());
    ASSERT_TRUE(shown) << log("phone");
    ASSERT_TRUE(shared) << log("phone");
    ASSERT_TRUE(expired) << log("phone");
    EXPECT_EQ(result, 0) << log("phone");
    // Refused with the share asked for, then the report, then the grab that went through.
    EXPECT_EQ(sentBy("PeopleLiveShare"), std::vector<std::string>{"10231"});
    EXPECT_EQ(sentBy("PeopleLiveGrabRedpack"), (std::vector<std::string>{"10231", "10231"}));
    auto all = packets("20004");
    ASSERT_EQ(all.size(), 2u);
    auto grabs = qv_objectForKey<base::Array>(ModelValueDictionary(all[0]), "grabs");
    ASSERT_TRUE(grabs && grabs->count() == 1);
    EXPECT_EQ(stringForKey(ModelValueDictionary(grabs->objectAtIndex(0)), "uid")->utf8(), "10231");
    auto expiredShot = gfx::Bitmap::readPng(shot("expired.png"));
    ASSERT_TRUE(expiredShot.ok());
    EXPECT_GT(redPacketRedShare(*expiredShot), 0.3) << "the expired envelope stays up";
}

} // namespace
