// Envelopes, their display and the grab detail panel, offscreen on the
// virtual clock: the countdown handed to the envelope once a second, the
// envelopes' looks, showing only while the room is connected, the panel's
// layouts, its list and what its dismissal reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/Room/RedPacket/RMGrabResponseModel.h"
#include "app/Room/RedPacket/RMPLURedPackModel.h"
#include "app/Room/RedPacket/RMPondDataModel.h"
#include "app/Room/RedPacket/RMRedEnvelopeDisplayManager.h"
#include "app/Room/RedPacket/RMRedPackManager.h"
#include "app/Room/RedPacket/Views/RMDefaultEnvelopeView.h"
#include "app/Room/RedPacket/Views/RMPLUEnvelopView.h"
#include "app/Room/RedPacket/Views/RMRedEnvelopeDetailView.h"
#include "app/Room/RedPacket/Views/RMRedEnvelopeGrabedInfoView.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/QVModel.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/typeset/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"
#include "tests/redpacket/RedPacketTesting.h"

namespace {

using namespace std::chrono_literals;
using redpacket_testing::OffscreenWindow;
using redpacket_testing::showsText;

class RecordingDisplayDelegate : public RMRedEnvelopeDisplayDelegate {
public:
    void redEnvelopeDisplayManagerDidStartHandleRedEnvelope(RMRedEnvelopeDisplayManager&, const base::ObjectPtr& p) override {
        calls.push_back("start " + RMRedPackManager::redPackIdentifier(p));
    }
    void redEnvelopeDisplayManagerDidFinishHandleRedEnvelope(RMRedEnvelopeDisplayManager&, const base::ObjectPtr& p) override {
        calls.push_back("finish " + RMRedPackManager::redPackIdentifier(p));
    }
    void redEnvelopeDisplayManagerDidGrabAchoRedEnvelope(RMRedEnvelopeDisplayManager&,
                                                        const std::shared_ptr<RMPondDataModel>& pond) override {
        calls.push_back("grab " + RMRedPackManager::redPackIdentifier(pond));
    }
    std::vector<std::string> calls;
};

std::shared_ptr<RMPondDataModel> displayPond(const std::string& rid, double countDown, double expiry) {
    auto pond = std::make_shared<RMPondDataModel>();
    pond->rid = base::String::make(rid);
    pond->currentSlogan = base::String::make("恭喜发财");
    pond->countDownTime = countDown;
    pond->time2Expired = expiry;
    return pond;
}

std::shared_ptr<RMGrabResponseModel> result(const std::string& json) {
    return modelWithJSON<RMGrabResponseModel>(std::string_view(json));
}

class RedEnvelopeDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = ui::View::create({0, 0, 375, 667});
        screen_.window()->addSubview(root_);
        behind_ = ui::View::create({0, 617, 375, 50});
        root_->addSubview(behind_);
        delegate_ = std::make_shared<RecordingDisplayDelegate>();
        display_ = RMRedEnvelopeDisplayManager::create();
        display_->setDelegate(delegate_);
        display_->setEnableDisplay(true);
    }
    std::shared_ptr<RMDefaultEnvelopeView> pondEnvelope() {
        return std::dynamic_pointer_cast<RMDefaultEnvelopeView>(display_->envelopeView());
    }

    base::testing::ScopedDataRoot data_;
    OffscreenWindow screen_;
    std::shared_ptr<ui::View> root_;
    std::shared_ptr<ui::View> behind_;
    std::shared_ptr<RecordingDisplayDelegate> delegate_;
    std::shared_ptr<RMRedEnvelopeDisplayManager> display_;
};

TEST_F(RedEnvelopeDisplayTest, TheCountdownReachesTheEnvelopeOnceASecondTheFirstAtOnce) {
    display_->displayAchoRedEnvelopeWithObject(displayPond("7001", 3, 10), root_, behind_);
    auto envelope = pondEnvelope();
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->superview(), root_);
    const auto& order = root_->subviews();
    auto at = [&order](const std::shared_ptr<ui::View>& view) { return std::find(order.begin(), order.end(), view) - order.begin(); };
    EXPECT_LT(at(display_->backgroundButton()), at(envelope));
    EXPECT_LT(at(envelope), at(behind_)) << "behind the toolbar";
    const struct {
        const char* number;
        const char* left;
    } ticks[] = {{"4", "剩余时间：00:10"}, {"3", "剩余时间：00:09"}, {"2", "剩余时间：00:08"}};
    screen_.clock().advance(1ms);
    for (const auto& tick : ticks) {
        EXPECT_EQ(envelope->grabValidTimeLabel()->text(), tick.number);
        EXPECT_EQ(envelope->validTimeLabel()->text(), tick.left);
        screen_.run(1000ms);
    }
    EXPECT_TRUE(showsText(envelope, "抢红包倒计时"));
    EXPECT_TRUE(showsText(envelope, "恭喜发财"));
    EXPECT_TRUE(display_->isDisplaying());
    EXPECT_EQ(delegate_->calls, std::vector<std::string>{"start 7001"});
}

TEST_F(RedEnvelopeDisplayTest, ThePondEnvelopesLooks) {
    struct Step {
        std::function<void(RMDefaultEnvelopeView&)> act;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
        bool grabShown;
    };
    auto update = [](std::int64_t c, std::int64_t t) {
        return [c, t](RMDefaultEnvelopeView& view) { view.updateGrabHongbaoValidTime(c, t); };
    };
    const std::vector<std::vector<Step>> runs = {
        {{update(4, 10), {"4", "抢红包倒计时"}, {"剩余时间：00:10", "查看领取详情 >"}, false},
         {update(0, 6), {"剩余时间：00:06", "查看领取详情 >"}, {"抢红包倒计时", "0"}, true},
         {update(0, 0), {"红包", "已过期", "查看领取详情 >"}, {"剩余时间：00:00"}, false}},
        // Emptied: holds while time is left, then expires.
        {{[](RMDefaultEnvelopeView& v) { v.setGrabOver(true); }, {"红包", "已抢光"}, {"抢红包倒计时"}, false},
         {update(0, 5), {"红包", "已抢光"}, {"剩余时间：00:05"}, false},
         {update(0, 0), {"红包", "已过期"}, {"已抢光"}, false}},
        // Received: updates change nothing.
        {{[](RMDefaultEnvelopeView& v) { v.setGrabbed(true); }, {"已领取", "查看领取详情 >"}, {"抢红包倒计时", "已过期"}, false},
         {update(3, 10), {"已领取"}, {"3", "剩余时间：00:10"}, false}},
    };
    for (const auto& run : runs) {
        auto envelope = RMDefaultEnvelopeView::create();
        screen_.window()->addSubview(envelope);
        for (const auto& step : run) {
            step.act(*envelope);
            for (const auto& text : step.shown) EXPECT_TRUE(showsText(envelope, text)) << text;
            for (const auto& text : step.hidden) EXPECT_FALSE(showsText(envelope, text)) << text;
            EXPECT_EQ(!envelope->grabButton()->hidden(), step.grabShown);
        }
        envelope->removeFromSuperview();
    }
    EXPECT_EQ(RMDefaultEnvelopeView::restTime2Expired(125), "剩余时间：02:05");
    EXPECT_EQ(RMDefaultEnvelopeView::restTime2Expired(5), "剩余时间：00:05");
}

TEST_F(RedEnvelopeDisplayTest, AGiftItemEnvelopeWithNoTimeLeftShowsExpiredAtOnce) {
    auto packet = std::make_shared<RMPLURedPackModel>();
    packet->rid = base::String::make("8001");
    packet->userNick = base::String::make("手机主播小叶");
    packet->slogan = base::String::make("新年快乐");
    packet->countDownTime = -40;
    packet->time2Expired = 0;
    display_->displayPLURedEnvelopeWithObject(packet, root_, behind_);
    auto envelope = std::dynamic_pointer_cast<RMPLUEnvelopView>(display_->envelopeView());
    ASSERT_TRUE(envelope);
    screen_.clock().advance(1ms);
    for (const char* text : {"手机主播小叶", "给大家送了一个红包", "已过期", "查看领取详情 >"}) EXPECT_TRUE(showsText(envelope, text)) << text;
    EXPECT_TRUE(envelope->grabButton()->hidden());
    EXPECT_FALSE(showsText(envelope, "新年快乐"));
}

TEST_F(RedEnvelopeDisplayTest, EnvelopesShowOnlyWhileTheRoomIsConnected) {
    struct Case {
        bool enable, finish, shows;
    } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}, {false, true, false}};
    for (const auto& c : cases) {
        auto display = RMRedEnvelopeDisplayManager::create();
        display->setEnableDisplay(c.enable);
        display->setFinishDisplay(c.finish);
        display->displayAchoRedEnvelopeWithObject(displayPond("7001", 3, 10), root_, behind_);
        EXPECT_EQ(display->isDisplaying(), c.shows) << c.enable << c.finish;
        EXPECT_EQ(display->envelopeView() != nullptr && display->envelopeView()->superview() != nullptr, c.shows);
        if (display->envelopeView()) display->envelopeView()->removeFromSuperview();
    }
}

TEST_F(RedEnvelopeDisplayTest, LeavingTheRoomRemovesTheEnvelopeAndReportsItOnce) {
    display_->displayAchoRedEnvelopeWithObject(displayPond("7001", 3, 10), root_, behind_);
    auto envelope = display_->envelopeView();
    display_->setEnableDisplay(false);
    EXPECT_FALSE(envelope->superview());
    EXPECT_FALSE(display_->backgroundButton()->superview());
    EXPECT_FALSE(display_->isDisplaying());
    display_->setEnableDisplay(false);
    EXPECT_EQ(delegate_->calls, (std::vector<std::string>{"start 7001", "finish 7001"}));
}

TEST_F(RedEnvelopeDisplayTest, AnExpiredPondShowsNoEnvelope) {
    display_->displayAchoRedEnvelopeWithObject(displayPond("7001", -60, 0), root_, behind_);
    EXPECT_FALSE(display_->isDisplaying());
    EXPECT_TRUE(delegate_->calls.empty());
    // Before any envelope there is nowhere to show a result.
    display_->displayRedPackGrabDetailViewWithObject(result(R"({"r":"7001","c":5})"));
    EXPECT_FALSE(display_->detailView());
}

// The panel reports the packet it showed when it slides out, and nothing
// when it was not on screen.
TEST_F(RedEnvelopeDisplayTest, ThePanelReportsThePacketItShowedAndOnlyWhenShown) {
    display_->displayAchoRedEnvelopeWithObject(displayPond("7001", 3, 10), root_, behind_);
    screen_.run(500ms);
    display_->displayRedPackGrabDetailViewWithObject(result(R"({"r":"8001","c":5,"an":"小叶","tp":2,"tc":10})"));
    screen_.run(500ms);
    auto panel = display_->detailView();
    ASSERT_TRUE(panel && panel->superview());
    EXPECT_TRUE(display_->isDisplaying());
    panel->backButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(delegate_->calls.back(), "start 7001") << "not before it has slid out";
    screen_.run(400ms);
    EXPECT_FALSE(panel->superview());
    EXPECT_EQ(delegate_->calls, (std::vector<std::string>{"start 7001", "finish 8001"}));
    EXPECT_FALSE(display_->isDisplaying());
    // Taking a packet away with no panel on screen reports nothing.
    display_->justCloseCurrentRedEnvelopeWithAnimation(false);
    screen_.run(500ms);
    EXPECT_EQ(delegate_->calls.size(), 2u);
}

TEST_F(RedEnvelopeDisplayTest, ThePanelsHeaderShowsTheViewersResult) {
    struct Case {
        const char* json;
        std::vector<std::string> shown;
        double height;
    } cases[] = {
        {R"({"c":12000,"an":"星光小鹿","tp":3,"tc":30000})", {"好人品！您获得了", "1.2万星币", "星光小鹿发了3个红包，共3万星币"}, 160},
        {R"({"c":20000,"an":"星光小鹿","tp":3,"tc":300})", {"好人品！您获得了", "2万星币"}, 160},
        {R"({"c":9999,"an":"星光小鹿","tp":3,"tc":300})", {"9999星币"}, 160},
        {R"({"c":0,"s":11,"an":"星光小鹿","tp":3,"tc":300})", {"我就静静地看着你们抢...", "我也抢！", "星光小鹿发了3个红包，共300星币"}, 160},
        {R"({"c":0,"s":3})", {"太抢手了，红包已经抢光"}, 135},
        {R"({"c":0,"s":5})", {"很遗憾，已经过期了"}, 135},
        {R"({"c":0,"s":2,"sn":"V3","m":"活跃等级不够"})", {"活跃等级在V3以上才可以抢哦"}, 135},
        {R"({"c":0,"s":2,"m":"分享链接后才能抢红包"})", {"分享链接后才能抢红包"}, 135},
        {R"({"c":0,"s":4,"m":"别的原因"})", {"别的原因"}, 135},
    };
    auto header = RMRedEnvelopeGrabedInfoView::create();
    screen_.window()->addSubview(header);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        header->updateUI(result(c.json));
        for (const auto& text : c.shown) EXPECT_TRUE(showsText(header, text)) << text;
        EXPECT_EQ(height(*header), c.height);
        EXPECT_EQ(top(*header->splitLine()), c.height - 10);
    }
    header->updateUI(result(R"({"c":0,"s":2,"sn":"V3","m":"x"})"));
    auto sentence = header->grabErrorDescLabel()->attributedText();
    ASSERT_TRUE(sentence);
    for (std::size_t i = 0; i < sentence->length(); ++i) {
        const bool level = i == 5 || i == 6;
        EXPECT_EQ(sentence->attributesAt(i)->foregroundColor(), level ? QVColorFromHex(0x8BC44A) : QVColorFromHex(0x828282)) << i;
    }
    header->updateUI(nullptr);
    EXPECT_EQ(height(*header), 135);
    EXPECT_FALSE(showsText(header, "0星币"));
}

TEST_F(RedEnvelopeDisplayTest, TheListCannotBePulledPastItsTop) {
    std::string users;
    for (int i = 1; i <= 50; ++i) {
        users += std::string(i > 1 ? "," : "") + R"({"r":)" + std::to_string(i) + R"(,"n":"观众)" + std::to_string(i) +
                 R"(","c":)" + std::to_string(i) + "}";
    }
    auto panel = RMRedEnvelopeDetailView::create();
    panel->setDetailViewHeight(667 * 3 / 5.0);
    panel->showDetailInView(screen_.window());
    panel->updateUI(result(R"({"c":7,"an":"小鹿","tp":50,"tc":1275,"l":[)" + users + "]}"));
    screen_.run(400ms);
    auto table = panel->tableView();
    EXPECT_EQ(table->numberOfRowsInSection(0), 50);
    EXPECT_DOUBLE_EQ(top(*table), 667 - 667 * 3 / 5.0);
    screen_.window()->layoutIfNeeded();
    EXPECT_TRUE(showsText(panel, "观众1"));
    EXPECT_TRUE(showsText(panel, "1星币"));
    ui::testing::Finger finger(*screen_.window(), screen_.clock());
    finger.flick({187, 420}, {187, 600}, 12);
    screen_.run(500ms);
    EXPECT_EQ(table->contentOffset().y, 0) << "no pull past the top";
    finger.flick({187, 600}, {187, 300}, 12);
    screen_.run(300ms);
    EXPECT_GT(table->contentOffset().y, 0) << "pushing up scrolls";
    // Not on screen: hiding it again changes nothing.
    panel->hideDetailView();
    screen_.run(400ms);
    bool dismissed = false;
    panel->detailDismissBlock = [&dismissed] { dismissed = true; };
    panel->hideDetailView();
    screen_.run(400ms);
    EXPECT_FALSE(dismissed);
}

} // namespace
