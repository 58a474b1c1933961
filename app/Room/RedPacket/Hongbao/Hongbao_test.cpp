// The live house's community red packet apart from the socket: the packet's
// countdowns, the result codes, the envelope's faces and the detail header.
#include <gtest/gtest.h>

#include "app/LoginGuide/UMShareManager.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/QVCore/QVProfile.h"
#include "app/Room/RedPacket/Hongbao/QVGrabHongbaoResultObj.h"
#include "app/Room/RedPacket/Hongbao/QVHongBaoDescObj.h"
#include "app/Room/RedPacket/Hongbao/QVHongBaoPopoverView.h"
#include "app/Room/RedPacket/Hongbao/QVHongbaoController.h"
#include "app/Room/RedPacket/Hongbao/QVHongbaoDispatchDetailView.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/ui/Label.h"

namespace {

base::ObjectPtr hongbaoJson(std::string_view text) { return base::Json::parse(text).value(); }

TEST(QVHongBaoDescObj, CountdownsStartFromTheMomentTheMessageWasMade) {
    struct Case {
        const char* body;
        std::int64_t grab, expire;
    };
    const Case cases[] = {
        {R"({"id":7001,"c":10,"e":60,"at":1000000,"ct":1004999})", 6, 56},
        // The server's clock behind the assignment: never more than the wait.
        {R"({"id":"7002","c":10,"e":60,"at":1002500,"ct":1000000})", 10, 62},
        {R"({"id":"7003","c":3,"e":60})", 3, 60},
        {R"({"id":"7004","c":3,"e":60,"at":1000000,"ct":1090000})", -87, -30},
    };
    for (const auto& c : cases) {
        auto packet = QVHongBaoDescObj::modelWithJSON(hongbaoJson(c.body));
        ASSERT_TRUE(packet) << c.body;
        EXPECT_EQ(packet->time2Grab, c.grab) << c.body;
        EXPECT_EQ(packet->time2Expired, c.expire) << c.body;
    }
    EXPECT_EQ(QVHongBaoDescObj::modelWithJSON(hongbaoJson(R"({"id":7001})"))->hongBaoId, "7001");
    EXPECT_EQ(QVHongBaoDescObj::modelWithJSON(hongbaoJson("[1]")), nullptr);
}

TEST(QVGrabHongbaoResultObj, ListCodesBecomeGrabCodes) {
    struct Case {
        std::uint64_t list, grab;
    };
    for (const auto& c : {Case{0, 11}, Case{1, 3}, Case{2, 5}, Case{7, 7}}) {
        auto result = QVGrabHongbaoResultObj::modelWithJSON(hongbaoJson(R"({"s":)" + std::to_string(c.list) + "}"));
        ASSERT_TRUE(result);
        result->fixTypeWithGrabedRedpackUserList();
        EXPECT_EQ(result->type, c.grab) << c.list;
    }
    auto full = QVGrabHongbaoResultObj::modelWithJSON(
        hongbaoJson(R"({"s":0,"c":12000,"an":"阿木","tp":5,"tc":100,"l":[{"r":1,"n":"观众甲","c":30},"x"]})"));
    ASSERT_EQ(full->userList.size(), 1u);
    EXPECT_EQ(full->userList[0].userName, "观众甲");
    EXPECT_EQ(full->grabedCoins, 12000);
}

TEST(QVHongBaoPopoverView, FacesFollowTheCountdowns) {
    EXPECT_EQ(QVHongBaoPopoverView::restTime2Expired(75), "剩余时间：01:15");
    EXPECT_EQ(QVHongBaoPopoverView::restTime2Expired(5), "剩余时间：00:05");
    auto envelope = QVHongBaoPopoverView::create();
    struct Case {
        std::int64_t grab, expire;
        bool countdown, coin, ended;
        const char* end;
    };
    const Case cases[] = {
        {3, 60, true, false, false, ""},
        {0, 60, false, true, false, ""},
        {-2, 0, false, false, true, "已过期"},
    };
    for (const auto& c : cases) {
        envelope->updateGrabHongbaoValidTime(c.grab, c.expire);
        EXPECT_EQ(!envelope->qiangHongbaoValidTimeLabel()->hidden(), c.countdown) << c.grab;
        EXPECT_EQ(!envelope->flipView()->hidden(), c.coin) << c.grab;
        EXPECT_EQ(!envelope->hongbaoExpiredLabel()->hidden(), c.ended) << c.grab;
        if (c.ended) {
            EXPECT_EQ(envelope->hongbaoExpiredLabel()->text(), c.end);
        }
    }
    // Emptied: a refresh with time left keeps "已抢光"; one without switches to "已过期".
    envelope->setIsGrabOver(true);
    envelope->updateGrabHongbaoValidTime(0, 30);
    EXPECT_EQ(envelope->hongbaoExpiredLabel()->text(), "已抢光");
    envelope->updateGrabHongbaoValidTime(0, 0);
    EXPECT_EQ(envelope->hongbaoExpiredLabel()->text(), "已过期");
    // While a grab runs the countdowns leave the envelope alone.
    envelope->setIsGrabOver(false);
    envelope->updateGrabHongbaoValidTime(0, 30);
    envelope->startGrabAnimation();
    envelope->updateGrabHongbaoValidTime(0, 0);
    EXPECT_TRUE(envelope->hongbaoExpiredLabel()->hidden());
    envelope->close(false);
    EXPECT_FALSE(envelope->isGrabing());
}

TEST(QVHongbaoGrabedInfoView, TheHeaderSaysWhatTheUserGot) {
    auto header = QVHongbaoGrabedInfoView::create();
    struct Case {
        const char* result;
        double height;
        const char* face;
        const char* text;
    };
    const Case cases[] = {
        {R"({"s":0,"c":12000})", 160, "grabbed", "1.2万星币"},
        {R"({"s":11})", 160, "waiting", ""},
        {R"({"s":5})", 135, "error", "很遗憾，已经过期了"},
        {R"({"s":3})", 135, "error", "太抢手了，红包已经抢光"},
        {R"({"s":2,"sn":"V3"})", 135, "error", "活跃等级在V3以上才可以抢哦"},
        {R"({"s":4,"m":"不能抢自己的红包"})", 135, "error", "不能抢自己的红包"},
    };
    for (const auto& c : cases) {
        auto result = QVGrabHongbaoResultObj::modelWithJSON(hongbaoJson(c.result));
        header->updateUI(*result);
        EXPECT_DOUBLE_EQ(header->frame().size.height, c.height) << c.result;
        const std::string face = c.face;
        EXPECT_EQ(!header->grabedContentView()->hidden(), face == "grabbed") << c.result;
        EXPECT_EQ(!header->hadNotGrabContentView()->hidden(), face == "waiting") << c.result;
        EXPECT_EQ(!header->grabedErrorContentView()->hidden(), face == "error") << c.result;
        if (face == "grabbed") {
            EXPECT_EQ(header->coinsLabel()->text(), c.text);
        }
        if (face == "error") {
            EXPECT_EQ(header->grabErrorDescLabel()->displayedText(), c.text) << c.result;
        }
    }
}

} // namespace

namespace {

class RecordingHost : public QVHongbaoControllerProtocol {
public:
    std::shared_ptr<ui::View> hongBaoDidPopFromView() override { return host; }
    gfx::Point hongBaoShouldPopOriginal() override { return {62.5, 210}; }
    double hongBaoDetailShouldPopHeight() override { return 457; }
    void willDisplayHongbaoDetail() override { ++detailsAnnounced; }
    void hongBaoStatusChanges(bool enabled) override { statuses.push_back(enabled); }
    void hongBaoMiniBtnHidden(bool hidden) override { miniHidden.push_back(hidden); }
    std::shared_ptr<ui::View> host = ui::View::create({0, 0, 375, 667});
    std::vector<bool> statuses;
    std::vector<bool> miniHidden;
    int detailsAnnounced = 0;
};

std::shared_ptr<base::Dictionary> hongbaoData(std::string_view body) {
    return base::as<base::Dictionary>(hongbaoJson(std::string(R"({"roomid":30001,"body":)") + std::string(body) + "}"));
}

// What an announcement does: new packets pop the envelope, the same one only
// resynchronises, grabbed or done ones never pop; each tick counts both down.
TEST(QVHongbaoController, AnnouncementsAndTicks) {
    auto host = std::make_shared<RecordingHost>();
    auto controller = QVHongbaoController::initWithRoomID("30001");
    controller->setDelegate(host);
    struct Case {
        const char* body;
        bool current;  // becomes the current packet
        bool pops;     // the envelope is on screen afterwards
    };
    const Case cases[] = {
        {R"({"id":"1","c":3,"e":60,"ca":1})", false, false},   // the pond says it is being grabbed elsewhere
        {R"({"id":"2","c":3,"e":0})", false, false},           // already expired
        {R"({"id":"3","c":3,"e":60,"ig":true})", true, false}, // grabbed already: no envelope
        {R"({"id":"4","c":3,"e":60})", true, true},
        {R"({"id":"4","c":2,"e":50})", true, true},            // the same packet again: stays open, resynchronised
    };
    for (const auto& c : cases) {
        const auto before = controller->hongBaoDescObj();
        controller->hongbaoInit(hongbaoData(c.body));
        if (c.current) {
            ASSERT_TRUE(controller->hongBaoDescObj()) << c.body;
            EXPECT_NE(controller->hongBaoDescObj(), before) << c.body;
        } else {
            EXPECT_EQ(controller->hongBaoDescObj(), before) << c.body;
        }
        EXPECT_EQ(controller->hongBaoPopView()->superview() != nullptr, c.pops) << c.body;
    }
    EXPECT_EQ(controller->hongBaoDescObj()->time2Expired, 50);
    EXPECT_TRUE(controller->hasHongbaoInGrabing());
    EXPECT_FALSE(host->statuses.back()) << "sending a packet waits while one is grabbed";

    struct Tick {
        std::int64_t grab, expire;
        bool counting;
    };
    for (const auto& t : {Tick{1, 49, true}, Tick{0, 48, true}}) {
        controller->timerFireMethod();
        EXPECT_EQ(controller->hongBaoDescObj()->time2Grab, t.grab);
        EXPECT_EQ(controller->hongBaoDescObj()->time2Expired, t.expire);
        EXPECT_EQ(controller->timerRunning(), t.counting);
    }
    // Expiry on the next tick ends the countdown and hides the small button.
    controller->hongBaoDescObj()->time2Expired = 1;
    controller->timerFireMethod();
    EXPECT_FALSE(controller->timerRunning());
    EXPECT_FALSE(controller->hasHongbaoInGrabing());
    EXPECT_TRUE(host->miniHidden.back());
    EXPECT_TRUE(host->statuses.back());
    EXPECT_EQ(controller->hongBaoPopView()->hongbaoExpiredLabel()->text(), "已过期");
}

// The room's other community messages and the share a grab asked for: the
// pond's balance goes to the host's block, and a taken share grabs again.
TEST(QVHongbaoController, ThePondsBalanceAndTheGrabAfterAShare) {
    auto host = std::make_shared<RecordingHost>();
    auto controller = QVHongbaoController::initWithRoomID("30001");
    controller->setDelegate(host);
    std::vector<std::int64_t> wealth;
    controller->setUpdateQMWealthBlock([&](const std::shared_ptr<const base::Dictionary>& data) {
        auto body = data ? data->objectForKeyAs<base::Dictionary>("body") : nullptr;
        wealth.push_back(body ? longLongForKey(body, "rc") : -1);
    });
    auto& center = base::NotificationCenter::defaultCenter();
    auto community = [&](const char* type, const char* data) {
        auto info = base::Dictionary::make({{"type", base::String::make(type)}, {"data", hongbaoJson(data)}});
        center.post(std::string(kSocketIONewCommunityMessageNotification), nullptr, info);
    };
    community("pond_remain_change", R"({"roomid":30001,"body":{"rc":1200}})");
    community("pond_remain_change", R"({"roomid":30002,"body":{"rc":99}})");  // another room's
    community("pond_remain_change", R"({"roomid":30001,"body":{}})");
    EXPECT_EQ(wealth, (std::vector<std::int64_t>{1200, 0}));

    auto profile = QVProfile::initWithUserID("10231");
    profile->isLogged = true;
    QVProfile::setCurrentProfile(profile);
    controller->hongbaoInit(hongbaoData(R"({"id":"8","c":0,"e":60})"));
    ASSERT_TRUE(controller->hongBaoDescObj());
    EXPECT_FALSE(controller->hongBaoPopView()->isGrabing());
    center.post(kGrabHongBaoAfterShareNotification);
    EXPECT_TRUE(controller->hongBaoPopView()->isGrabing());
    QVProfile::setCurrentProfile(nullptr);
}

} // namespace
