// The composer offscreen on the virtual clock, its sends answered by a
// recording peer: what typing may enter, the tips and the send button, the
// tabs converting the coins, the slogan's width and emoji, refusals shown
// with the panel kept, and the panel following the keyboard.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "app/Room/RedPacket/Views/QVRedEnvelopesSendView.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "tests/redpacket/RecordingPeer.h"
#include "tests/redpacket/RedPacketTesting.h"

namespace {

using namespace std::chrono_literals;
using redpacket_testing::OffscreenWindow;
using redpacket_testing::showsText;

class ComposerTest : public ::testing::Test {
protected:
    std::shared_ptr<QVRedEnvelopesSendView> open(std::int64_t balance) {
        auto composer = QVRedEnvelopesSendView::create();
        composer->setTotalCoin(balance);
        composer->showInView(screen_.window());
        screen_.run(400ms);
        return composer;
    }
    // Typed one character at a time, as the keyboard does.
    template <class Input>
    void type(const std::shared_ptr<Input>& input, const std::string& text) {
        input->becomeFirstResponder();
        auto units = base::String::make(text)->utf16();
        for (std::size_t i = 0; i < units.size(); ++i) {
            std::size_t length = (units[i] >= 0xD800 && units[i] <= 0xDBFF) ? 2 : 1;
            input->insertText(base::String::fromUtf16(units.substr(i, length))->utf8());
            i += length - 1;
        }
    }
    void tap(const std::shared_ptr<ui::Button>& button) {
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    }
    std::string hudText(const std::shared_ptr<QVRedEnvelopesSendView>& composer) {
        for (const auto& hud : ui::ProgressHUD::allHUDsForView(*composer)) {
            for (const auto& text : {std::string("总星币数不能小于红包个数"), std::string("被房间踢出")})
                if (showsText(hud, text)) return text;
        }
        return {};
    }

    base::testing::ScopedDataRoot data_;
    OffscreenWindow screen_;
    RecordingPeer peer_;
};

TEST_F(ComposerTest, ATotalBelowThePacketsIsRefusedWithoutARequest) {
    auto composer = open(1000);
    type(composer->countTextField(), "5");
    type(composer->coinTextField(), "3");
    tap(composer->sendButton());
    EXPECT_EQ(hudText(composer), "总星币数不能小于红包个数");
    EXPECT_TRUE(peer_.requests().empty());
    EXPECT_TRUE(composer->gesture()->enabled());
}

TEST_F(ComposerTest, TheTipsAndTheSendButtonFollowTheInput) {
    struct Case {
        std::int64_t balance;
        std::uint64_t tab;
        const char* count;
        const char* coins;
        std::string tips1, tips2;
        bool enabled;
    } cases[] = {
        {90, 1, "5", "20", "红包总额：100星币", "小金库余额：90星币 (余额不足)", false},
        {1000, 0, "51", "300", "小金库余额：1000星币 (红包个数不能超过50)", "", false},
        {1000, 0, "3", "300", "小金库余额：1000星币", "", true},
        {200, 0, "3", "300", "小金库余额：200星币 (余额不足)", "", false},
        {1000, 1, "3", "100", "红包总额：300星币", "小金库余额：1000星币", true},
        {1000, 0, "", "300", "小金库余额：1000星币", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.count) + " × " + c.coins);
        auto composer = open(c.balance);
        composer->setCurrentTabIndex(c.tab);
        type(composer->countTextField(), c.count);
        type(composer->coinTextField(), c.coins);
        EXPECT_EQ(composer->tipsLabel1()->text(), c.tips1);
        EXPECT_EQ(composer->tipsLabel2()->text(), c.tips2);
        EXPECT_EQ(composer->sendButton()->enabled(), c.enabled);
        composer->removeFromSuperview();
    }
}

TEST_F(ComposerTest, NumberFieldsTakeDigitsWithinTheirLength) {
    struct Case {
        std::int64_t balance;
        bool countField;
        const char* typed;
        const char* kept;
    } cases[] = {
        {1000, true, "511", "51"},  // a third digit is refused
        {1000, true, "0", ""},
        {1000, false, "05", "5"},   // no leading zero
        {1000, false, "1a2", "12"},
        {1000, false, "123456", "12345"},
        {0, false, "999", "99"},
        {500, false, "50000", "5000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto composer = open(c.balance);
        auto field = c.countField ? composer->countTextField() : composer->coinTextField();
        type(field, c.typed);
        EXPECT_EQ(field->text(), c.kept);
        composer->removeFromSuperview();
    }
}

TEST_F(ComposerTest, TheTabsConvertTheCoins) {
    struct Case {
        const char* count;
        const char* total;
        const char* perPacket;
        const char* back;
    } cases[] = {{"3", "7", "2", "6"}, {"3", "2", "1", "3"}, {"", "7", "7", "7"}};
    for (const auto& c : cases) {
        auto composer = open(1000);
        type(composer->countTextField(), c.count);
        type(composer->coinTextField(), c.total);
        tap(composer->tabAverageButton());
        EXPECT_EQ(composer->coinTextField()->text(), c.perPacket);
        EXPECT_TRUE(showsText(composer, "每份红包金额"));
        tap(composer->tabRandomButton());
        EXPECT_EQ(composer->coinTextField()->text(), c.back);
        EXPECT_TRUE(showsText(composer, "红包总额"));
        composer->removeFromSuperview();
    }
}

TEST_F(ComposerTest, TheSloganTakesThirtyWideAndNoEmoji) {
    struct Case {
        std::string unit;
        int accepted;
    } cases[] = {{"红", 30}, {"a", 59}};
    for (const auto& c : cases) {
        auto composer = open(1000);
        std::string typed;
        for (int i = 0; i < c.accepted + 1; ++i) typed += c.unit;
        type(composer->descTextView(), typed);
        EXPECT_EQ(base::String::make(composer->descTextView()->text())->length(), static_cast<std::size_t>(c.accepted));
        EXPECT_FALSE(showsText(composer, "恭喜发财，大吉大利")) << "the placeholder goes";
        composer->removeFromSuperview();
    }
    const struct {
        const char* text;
        const char* cleaned;
    } emoji[] = {
        {"好😀a👍🏽b👨‍👩‍👧c", "好abc"},
        {"1️⃣2#", "2#"},
        {"🇨🇳中国❤️", "中国"},
        {"恭喜发财", "恭喜发财"},
    };
    for (const auto& e : emoji) EXPECT_EQ(QVRedEnvelopesSendView::removeAppleEmoji(e.text), e.cleaned) << e.text;
    // Pasted in one piece, every emoji goes at once.
    auto composer = open(1000);
    composer->descTextView()->becomeFirstResponder();
    composer->descTextView()->insertText("好😀a👍🏽b👨‍👩‍👧c");
    EXPECT_EQ(composer->descTextView()->text(), "好abc");
}

TEST_F(ComposerTest, SendingGoesOutAndARefusalKeepsThePanel) {
    struct Case {
        std::uint64_t tab;
        const char* event;
        bool peopleLive;
        std::map<std::string, std::string> sent;
    } cases[] = {
        {0, "AssignRedpack", false, {{"c", "300"}, {"p", "3"}, {"t", "1"}, {"s", "恭喜发财"}}},
        {1, "PeopleLiveAssignRedpack", true, {{"c", "900"}, {"p", "3"}, {"t", "0"}, {"s", "恭喜发财"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        auto composer = open(1000);
        int dismissed = 0;
        composer->RMRoomDismissBlock = [&dismissed] { ++dismissed; };
        if (c.peopleLive) composer->setIsPeopleLive(true);
        composer->setCurrentTabIndex(c.tab);
        type(composer->countTextField(), "3");
        type(composer->coinTextField(), "300");
        type(composer->descTextView(), "恭喜发财");
        tap(composer->sendButton());
        ASSERT_EQ(peer_.pending(c.event), 1u);
        std::map<std::string, std::string> sent;
        for (const auto& key : peer_.requests().back().params->allKeys()) {
            auto name = base::as<base::String>(key)->utf8();
            sent[name] = base::as<base::String>(peer_.requests().back().params->objectForKey(name))->utf8();
        }
        EXPECT_EQ(sent, c.sent);
        EXPECT_FALSE(composer->gesture()->enabled()) << "no swipe while sending";
        ASSERT_TRUE(peer_.answer(c.event, R"({"roomid":20001,"body":{"cd":-11,"m":"被房间踢出"}})"));
        EXPECT_EQ(hudText(composer), "被房间踢出");
        EXPECT_TRUE(composer->gesture()->enabled());
        screen_.run(1500ms);
        EXPECT_TRUE(composer->superview()) << "the panel stays with its input";
        EXPECT_EQ(composer->countTextField()->text(), "3");
        // Sent again, it goes through and the panel closes.
        bool succeeded = false;
        composer->sendHongBaoSuccessBlock = [&succeeded] { succeeded = true; };
        tap(composer->sendButton());
        ASSERT_TRUE(peer_.answer(c.event, R"({"roomid":20001,"body":{"cd":0,"m":""}})"));
        screen_.run(400ms);
        EXPECT_TRUE(succeeded);
        if (c.peopleLive) {
            EXPECT_EQ(dismissed, 1);
        } else {
            EXPECT_FALSE(composer->superview());
        }
        composer->removeFromSuperview();
    }
}

TEST_F(ComposerTest, ThePanelRisesWithTheKeyboard) {
    auto composer = open(1000);
    const double resting = top(*composer->backView());
    EXPECT_EQ(resting, 667 - QVRedEnvelopesSendView::kContentHeight);
    composer->countTextField()->becomeFirstResponder();
    screen_.run(400ms);
    EXPECT_EQ(top(*composer->backView()), resting - ui::Keyboard::kHeight);
    composer->endEditing(true);
    screen_.run(400ms);
    EXPECT_EQ(top(*composer->backView()), resting);
}

} // namespace
