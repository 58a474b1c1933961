// The user cards in the headless app, scripted against the stand-in
// (tests/usercards/*.script): 一级管理员 taps 看客老王's name in show room
// 20001, bans him for ten minutes from his card and sees the refetched menu;
// 观众甲 sees no more button on the same card and follows him; in live house
// 30001 观众甲 opens the artists carousel on 鼓手大熊 from the audience page's
// grid and the older card of 观众乙 from its contribution card. The test
// posts to the stand-in between the script's steps, paced by the
// screenshots the script writes, and checks the shots' pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Rect.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/ShotPixels.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;

// How many pixels of a shot's area (points) are close to `color`.
int cardsPixelsLike(const gfx::Bitmap& shot, gfx::Color color, gfx::Rect area, double tolerance = 0.04) {
    return testing_support::pixelsLike(shot, color, area, tolerance);
}

class UserCardsAcceptance : public testing_support::HeadlessAppTest {
protected:
    pid_t startScript(const std::filesystem::path& home, const std::string& scriptName, const std::string& link) {
        return startScriptFile(QV_QUENVAR_PATH, home, std::filesystem::path(QV_USERCARDS_SCRIPTS) / scriptName,
                               {"--launch-url", link});
    }
    void control(const std::string& path, const std::string& json) {
        links_testing::linksPostJson(standIn_->baseUrl(), path, json);
    }
    // 看客老王 enters room 20001 through the chat peer and speaks.
    void wangSpeaks(const std::string& line) {
        control("__test/chat/peer", R"({"roomId":"20001","userId":10101,"events":[)"
                                    R"({"afterMs":1500,"event":"Chat","data":{"m":")" + line +
                                        R"(","ai":"10001","r":"20001"}}]})");
    }
    std::int64_t banOf(const std::string& uid) {
        testing_support::StandInSession session(*standIn_);
        auto state = session.hook("__test/room/state?uid=" + uid + "&rid=20001");
        auto status = qv_objectForKey<base::Dictionary>(ModelValueDictionary(state), "status");
        return status ? longLongForKey(ModelValueDictionary(status), "ban", -1) : -1;
    }
    bool follows(const std::string& uid, std::int64_t target) {
        testing_support::StandInSession session(*standIn_);
        auto list = qv_objectForKey<base::Array>(
            ModelValueDictionary(session.hook("__test/account/relations?userId=" + uid)), "follows");
        for (std::size_t i = 0; list && i < list->count(); ++i)
            if (list->objectAtIndex(i) && std::atoll(list->objectAtIndex(i)->description().c_str()) == target) return true;
        return false;
    }

    // Keeps the screenshots for a look by eye when QV_USERCARDS_SHOTS names a folder.
    void TearDown() override {
        control("__test/chat/peer/stop", "{}");
        testing_support::keepShots("QV_USERCARDS_SHOTS", folder_.path(), {".png", ".json", ".log"});
    }

};

TEST_F(UserCardsAcceptance, AnAdministratorBansFromTheCardAndAViewerFollowsThenOpensTheLiveHouseCards) {
    ASSERT_TRUE(standIn_->ready());
    control("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    control("__test/room/status", R"({"rid":"20001","uid":"10101","ban":0})");

    // 一级管理员 in 20001.
    const auto admin = signedInHome("10211", "admin");
    const pid_t first = startScript(admin, "admin.script", "qv://room/20001?rt=0");
    ASSERT_GT(first, 0);
    bool ok = testing_support::awaitFile(shot("admin-open.png"), 120s);
    if (ok) wangSpeaks("大家好");
    ok = ok && testing_support::awaitFile(shot("admin-ban.png"), 120s);
    // The ban reached the server; then the script looks at the menu again.
    ok = ok && testing_support::runUntil([&] { return banOf("10101") == 1; }, 30s);
    if (ok) control("__test/chat/emit", R"({"roomId":"20001","event":"usercount","data":{"roomid":20001,"usercount":1600}})");
    ok = ok && testing_support::awaitFile(shot("admin-unban.png"), 60s);
    control("__test/chat/peer/stop", "{}");
    const int firstResult = finish(first);
    ASSERT_TRUE(ok) << log("admin.script");
    EXPECT_EQ(firstResult, 0) << log("admin.script");
    control("__test/room/status", R"({"rid":"20001","uid":"10101","ban":0})");

    // 观众甲 in 20001, then in live house 30001.
    const auto viewer = signedInHome("10231", "viewer");
    const pid_t second = startScript(viewer, "viewer.script", "qv://room/20001?rt=0");
    ASSERT_GT(second, 0);
    ok = testing_support::awaitFile(shot("viewer-open.png"), 120s);
    if (ok) wangSpeaks("晚上好");
    ok = ok && testing_support::awaitFile(shot("viewer-followed.png"), 120s);
    ok = ok && testing_support::runUntil([&] { return follows("10231", 10101); }, 30s);
    control("__test/chat/peer/stop", "{}");
    const int secondResult = finish(second);
    ASSERT_TRUE(ok) << log("viewer.script");
    EXPECT_EQ(secondResult, 0) << log("viewer.script");

    const pid_t third = startScript(viewer, "livehouse.script", "qv://room/30001?rt=3");
    ASSERT_GT(third, 0);
    const int thirdResult = finish(third);
    EXPECT_EQ(thirdResult, 0) << log("livehouse.script");

    // The administrator's card has its more button; the viewer's has none.
    const gfx::Color dots = gfx::Color::fromRgb(0x9E9EA6);
    auto adminCard = gfx::Bitmap::readPng(shot("admin-card.png"));
    auto viewerCard = gfx::Bitmap::readPng(shot("viewer-card.png"));
    ASSERT_TRUE(adminCard.ok() && viewerCard.ok());
    EXPECT_GT(cardsPixelsLike(*adminCard, dots, {15, 491, 22, 22}, 0.08), 10);
    EXPECT_EQ(cardsPixelsLike(*viewerCard, dots, {15, 491, 22, 22}, 0.08), 0);
    // The older card of an ordinary user in a live house: style 2, no attachment.
    std::ifstream olderTree(shot("lh-older.json"));
    const std::string tree{std::istreambuf_iterator<char>(olderTree), std::istreambuf_iterator<char>()};
    EXPECT_NE(tree.find("\"QVUserCardsView\""), std::string::npos);
    EXPECT_EQ(tree.find("_QVUserCardAttachmentView"), std::string::npos);
    // The card's white panel stands at the bottom of each card shot.
    for (const char* name : {"admin-card.png", "viewer-card.png"}) {
        auto card = gfx::Bitmap::readPng(shot(name));
        ASSERT_TRUE(card.ok()) << name;
        EXPECT_GT(cardsPixelsLike(*card, gfx::Color::whiteColor(), {10, 520, 355, 120}), 40000) << name;
    }
    // The carousel's middle card is white over the dimmed room; once it
    // closes, the audience page's anchors' grid shows undimmed (white round
    // the faces).
    auto carousel = gfx::Bitmap::readPng(shot("lh-carousel.png"));
    ASSERT_TRUE(carousel.ok());
    EXPECT_GT(cardsPixelsLike(*carousel, gfx::Color::whiteColor(), {80, 200, 215, 200}), 60000);
    EXPECT_LT(cardsPixelsLike(*carousel, gfx::Color::whiteColor(), {10, 530, 355, 120}), 20000);
    auto closed = gfx::Bitmap::readPng(shot("lh-closed.png"));
    ASSERT_TRUE(closed.ok());
    EXPECT_GT(cardsPixelsLike(*closed, gfx::Color::whiteColor(), {10, 530, 355, 120}), 100000);
    // The older card is a white panel in the middle of the screen.
    auto older = gfx::Bitmap::readPng(shot("lh-older.png"));
    ASSERT_TRUE(older.ok());
    EXPECT_GT(cardsPixelsLike(*older, gfx::Color::whiteColor(), {60, 280, 255, 60}), 20000);
}

} // namespace
