// The gift panels as a viewer meets them: gift_demo driven by its scripts
// against the stand-in and its checking chat server, and what the servers
// recorded afterwards. The screenshots stay in the test's folder for a look.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "tests/gifts/GiftTesting.h"
#include "tests/support/DemoRun.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/StandIn.h"

namespace {

namespace fs = std::filesystem;

std::string acceptanceText(const base::ObjectPtr& value) {
    if (auto text = base::as<base::String>(value)) return text->utf8();
    auto number = base::as<base::Number>(value);
    return number ? std::to_string(number->longLongValue()) : std::string();
}

class GiftPanelAcceptance : public testing_support::HeadlessAppTest {
protected:
    GiftPanelAcceptance() : HeadlessAppTest("gift-acceptance") {}
    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        // As seeded: 8800 coins and three lollipops.
        post("__test/room/balance", R"({"uid": 10101, "coins": 8800})");
        post("__test/room/pack", R"({"uid": 10101, "gid": "31", "count": 3})");
        post("__test/room/balance", R"({"uid": 10231, "coins": 50000})");
    }
    base::ObjectPtr post(const std::string& path, const std::string& json) {
        return gift_standin::postJson(standIn_->baseUrl(), path, json);
    }
    // Runs a page with its script in a folder of its own; the folder.
    fs::path runPage(const std::string& page) {
        const fs::path dir = folder_.path() / page;
        fs::create_directories(dir / "home");
        std::string output;
        const int code = testing_support::runDemoProgram(
            QV_GIFT_DEMO,
            {"--headless", "--home", (dir / "home").string(), "--api", standIn_->baseUrl(), "--script",
             std::string(QV_GIFT_SCRIPTS) + "/" + page + ".script", "--page", page},
            dir, output);
        EXPECT_EQ(code, 0) << output;
        // QV_KEEP_SHOTS=DIR keeps the screenshots for a look.
        testing_support::keepShots("QV_KEEP_SHOTS", dir, {".png"}, page);
        return dir;
    }
    std::int64_t coinsOf(const std::string& uid) {
        auto state = gift_standin::getJson(standIn_->baseUrl(), "__test/room/state?uid=" + uid);
        return longLongForKey(ModelValueDictionary(state), "coins", -1);
    }

};

TEST_F(GiftPanelAcceptance, AViewerInThePhoneRoomSendsAGiftTenTimesTypesACountAndUsesAPacketItem) {
    const auto before = gift_standin::sentEvents(standIn_->baseUrl(), "PeopleLiveSendGift").size();
    const fs::path dir = runPage("phone");
    for (const char* shot : {"01-panel.png", "02-count-card.png", "03-sent.png", "04-typing.png", "05-packet.png"})
        EXPECT_TRUE(fs::exists(dir / shot)) << shot;
    auto sent = gift_standin::sentEvents(standIn_->baseUrl(), "PeopleLiveSendGift");
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(acceptanceText(sent.back()->objectForKey("g")), "100");
    EXPECT_EQ(acceptanceText(sent.back()->objectForKey("q")), "10");
    EXPECT_EQ(acceptanceText(sent.back()->objectForKey("ti")), "10003");
    // 1000 for the gifts; the lollipop came out of the packet.
    EXPECT_EQ(coinsOf("10101"), 7800);
    auto state = gift_standin::getJson(standIn_->baseUrl(), "__test/room/state?uid=10101");
    auto actions = qv_objectForKey<base::Array>(ModelValueDictionary(state), "actions");
    ASSERT_TRUE(actions);
    bool used = false;
    for (std::size_t i = 0; i < actions->count(); ++i) {
        ModelValueDictionary action(actions->objectAtIndex(i));
        auto path = stringForKey(action, "action");
        if (path && path->utf8() == "v1/pack/use" && acceptanceText(action.get()->objectForKey("gid")) == "31" &&
            acceptanceText(action.get()->objectForKey("aid")) == "10003")
            used = true;
    }
    EXPECT_TRUE(used);
}

TEST_F(GiftPanelAcceptance, TheRoomsOwnAnchorIsToldNoGiftsForTheOwnRoom) {
    const fs::path dir = runPage("own");
    EXPECT_TRUE(fs::exists(dir / "01-own.png"));
}

TEST_F(GiftPanelAcceptance, InTheLiveHouseTheGuideAsksForAnAnchorAndTheGiftGoesToTheOneChosen) {
    const auto before = gift_standin::sentEvents(standIn_->baseUrl(), "SendGift").size();
    const fs::path dir = runPage("multi");
    EXPECT_TRUE(fs::exists(dir / "01-guide.png"));
    EXPECT_TRUE(fs::exists(dir / "02-sent.png"));
    auto sent = gift_standin::sentEvents(standIn_->baseUrl(), "SendGift");
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(acceptanceText(sent.back()->objectForKey("ti")), "10202");
    EXPECT_EQ(acceptanceText(sent.back()->objectForKey("g")), "2");
    EXPECT_EQ(acceptanceText(sent.back()->objectForKey("r")), "30001");
}

#ifdef QV_QUENVAR_PATH
TEST_F(GiftPanelAcceptance, TheAppsShowRoomSendsAGiftFromItsGiftButton) {
    post("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    const auto home = signedInHome("10101", "app");
    const fs::path dir = folder_.path() / "app-run";
    fs::create_directories(dir);
    // Discover's living show room, its gift button (right end of the bottom
    // bar), the first gift (gift "10", 100 coins) once, sent.
    const fs::path script = dir / "app.script";
    std::ofstream(script) << "wait 2\nsettle\ntap \"星光小鹿\"\nwait 3\nsettle\nscreenshot room.png\n"
                             "tap 347 642\nawait \"赠送礼物\" 30\nawait \"100星币\" 30\nwait 1\n"
                             "tap 48 490\nwait 1\nexpect \"x1 (一心一意)\"\nexpect \"余额: 8800\"\n"
                             "screenshot panel.png\ntap \"赠送\"\nawait \"余额: 8700\" 30\nwait 0.5\n"
                             "screenshot sent.png\n";
    const auto before = gift_standin::sentEvents(standIn_->baseUrl(), "SendGift").size();
    std::string output;
    const int code = testing_support::runDemoProgram(
        QV_QUENVAR_PATH,
        testing_support::headlessArguments(home, standIn_->baseUrl(), script, statsAndHosts()), dir, output);
    EXPECT_EQ(code, 0) << output;
    testing_support::keepShots("QV_KEEP_SHOTS", dir, {".png"}, "app");
    auto sent = gift_standin::sentEvents(standIn_->baseUrl(), "SendGift");
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(acceptanceText(sent.back()->objectForKey("g")), "10");
    EXPECT_EQ(acceptanceText(sent.back()->objectForKey("q")), "1");
    EXPECT_EQ(acceptanceText(sent.back()->objectForKey("r")), "20001");
    EXPECT_EQ(coinsOf("10101"), 8700);
}
#endif

} // namespace
