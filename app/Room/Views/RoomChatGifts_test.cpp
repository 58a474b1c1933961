// The single-anchor room's gift strip, its rows and combo badge, and the horn
// band, on the virtual clock with seeded random numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Views/QVRMComboLabel.h"
#include "app/Room/Views/QVRMComboStarView.h"
#include "app/Room/Views/QVRMComboView.h"
#include "app/Room/Views/RMChatDanmakuCell.h"
#include "app/Room/Views/RMChatDanmakuView.h"
#include "app/Room/Views/RMChatGiftLayout.h"
#include "app/Room/Views/RMChatGiftView.h"
#include "app/Room/Views/RMChatGiftViewCell.h"
#include "app/Room/Views/testing/RoomChatTesting.h"
#include "platform/base/Timer.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/RandomSource.h"
#include "platform/ui/Window.h"

namespace room_chat_testing {
namespace {

using namespace std::chrono_literals;

std::string giftBody(const std::string& userId, int gift, int count = 1, int combo = 0, int level = 0) {
    return R"({"i":")" + userId + R"(","n":"送礼人)" + userId + R"(","g":")" + std::to_string(gift) +
           R"(","q":)" + std::to_string(count) + R"(,"cn":)" + std::to_string(combo) + R"(,"cl":)" +
           std::to_string(level) + "}";
}

std::string hudText(const ui::View& view) {
    if (auto label = dynamic_cast<const ui::Label*>(&view); label && !label->text().empty()) return label->text();
    for (const auto& sub : view.subviews())
        if (auto text = hudText(*sub); !text.empty()) return text;
    return {};
}

// The text of the HUD over the window, if one shows.
std::optional<std::string> windowHUD(const ui::View& view) {
    auto all = ui::ProgressHUD::allHUDsForView(view);
    if (all.empty() || all.back()->hidden() || all.back()->alpha() == 0) return std::nullopt;
    return hudText(*all.back());
}

class RoomChatGifts : public RoomChatTest {
protected:
    void SetUp() override {
        RoomChatTest::SetUp();
        storeGiftCatalogue();
        strip = RMChatGiftView::create();
        strip->setFrame({0, 300, strip->frame().width(), strip->frame().height()});
        window->addSubview(strip);
        postUserCount(show);
    }
    void TearDown() override {
        strip->removeFromSuperview();
        strip = nullptr;
        RoomChatTest::TearDown();
    }
    void send(const std::string& body, const std::shared_ptr<RoomObject>& where = nullptr) {
        post(message(kRMMessageSendGift, where ? where : show, body));
    }
    std::vector<std::string> shownIds() const {
        std::vector<std::string> ids;
        for (const auto& cell : strip->currentCells()) ids.push_back(cell->layout()->ID);
        return ids;
    }

    std::shared_ptr<RoomObject> show = room("20001", 0, "10001");
    std::shared_ptr<RMChatGiftView> strip;
};

TEST_F(RoomChatGifts, TenGiftsShowTwoAtATimeSpacedAndEachForItsTime) {
    for (int gift = 1; gift <= 10; ++gift) send(giftBody("501", gift));
    struct Seen {
        double in = -1, out = -1;
        std::uint64_t row = 0;
    };
    std::map<std::string, Seen> seen;
    double lastOut = -1;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        run(16ms);
        const double now = ui::currentMediaTime();
        std::vector<std::string> ids = shownIds();
        EXPECT_LE(ids.size(), 2u);
        for (const auto& cell : strip->currentCells()) {
            auto& entry = seen[cell->layout()->ID];
            if (entry.in < 0) {
                entry.in = now;
                entry.row = cell->row;
                // A row comes only more than 0.4 s after rows last left.
                if (lastOut >= 0) {
                    EXPECT_GT(now - lastOut, 0.4 - 0.02) << cell->layout()->ID;
                }
            }
        }
        for (auto& [id, entry] : seen) {
            if (entry.in >= 0 && entry.out < 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) {
                entry.out = now;
                lastOut = now;
            }
        }
    }
    ASSERT_EQ(seen.size(), 10u);
    for (const auto& [id, entry] : seen) {
        ASSERT_GT(entry.out, 0) << id;
        EXPECT_NEAR(entry.out - entry.in, 3.3, 0.06) << id;
    }
    // The first row takes the lower place, the next the upper.
    EXPECT_EQ(seen["5011"].row, 0u);
    EXPECT_EQ(seen["5012"].row, 1u);
}

TEST_F(RoomChatGifts, ACombosNextStepUpdatesItsRowAPlainRepeatWaitsForItsOwn) {
    send(giftBody("501", 3, 1, 2, 1));
    run(500ms);
    ASSERT_EQ(shownIds(), (std::vector<std::string>{"5013"}));
    auto row = strip->currentCells().front();
    run(2000ms);
    const double before = row->firstDisplayTime;
    send(giftBody("501", 3, 1, 3, 1));
    run(500ms);
    ASSERT_EQ(strip->currentCells().size(), 1u);
    EXPECT_EQ(strip->currentCells().front(), row);
    EXPECT_EQ(row->layout()->comboNumber, 3u);
    EXPECT_GT(row->firstDisplayTime, before);
    EXPECT_EQ(row->comboView()->numberLabel()->text(), "+3");
    // Not a combo: a second row of the same sender and gift.
    send(giftBody("501", 3));
    run(500ms);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"5013", "5013"}));
}

TEST_F(RoomChatGifts, AMessageForAWaitingRowHoldsTheQueueBehindIt) {
    send(giftBody("501", 1));
    send(giftBody("502", 1));
    send(giftBody("503", 1));
    send(giftBody("503", 1, 1, 2, 1));
    send(giftBody("504", 1));
    run(2000ms);
    // Two rows show; 503's row waits, its combo step holds 504 back.
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"5011", "5021"}));
    ASSERT_EQ(strip->layoutStack().size(), 1u);
    EXPECT_EQ(strip->layoutStack().front()->ID, "5031");
    ASSERT_EQ(strip->msgArray().size(), 2u);
    auto held = base::as<RMMessageBaseObject>(strip->msgArray().front()->object);
    EXPECT_EQ(held->userID->utf8(), "503");
    EXPECT_EQ(held->comboNumber, 2);
    // Once 503's row shows, the step merges into it and 504 follows.
    run(6000ms);
    ASSERT_FALSE(strip->currentCells().empty());
    EXPECT_TRUE(strip->msgArray().empty());
    EXPECT_TRUE(strip->layoutStack().empty());
}

TEST_F(RoomChatGifts, HugeCombosAndCountsUseTheWanFormAndStayInTheRow) {
    struct Case {
        std::string combo, count, badge, shownCount;
    } cases[] = {
        {"9999", "9999", "+9999", "X9999"},
        {"12345", "15000", "+1.2万", "X1.5万"},
        {"2147483647", "2147483647", "+9999万+", "X9999万+"},
        {"9223372036854775807", "2147483647", "+9999万+", "X9999万+"},
    };
    for (const auto& c : cases) {
        auto cell = RMChatGiftViewCell::create();
        window->addSubview(cell);
        cell->setLayout(RMChatGiftLayout::layoutWithMsg(message(
            kRMMessageSendGift, show,
            R"({"i":"501","n":"送礼人","g":"4","q":)" + c.count + R"(,"cn":)" + c.combo + R"(,"cl":4})")));
        run(1000ms);
        const auto& badge = cell->comboView();
        ASSERT_FALSE(badge->hidden()) << c.combo;
        EXPECT_EQ(badge->numberLabel()->text(), c.badge);
        EXPECT_EQ(cell->countLabel()->text(), c.shownCount);
        // The badge ends within the screen.
        EXPECT_LE(badge->convertRectToView(badge->bounds(), nullptr).maxX(), 375) << c.combo;
        cell->removeFromSuperview();
    }
}

TEST_F(RoomChatGifts, ABurstKeepsTheNewestGiftsWaitingAndMergesACombosSteps) {
    for (int i = 0; i < 500; ++i) send(giftBody(std::to_string(1000 + i), 1));
    ASSERT_EQ(strip->msgArray().size(), RMChatGiftView::kMaxWaiting);
    EXPECT_EQ(base::as<RMMessageBaseObject>(strip->msgArray().back()->object)->userID->utf8(), "1499");
    // A combo running through the full queue waits once, at its newest step.
    for (int step = 2; step <= 50; ++step) send(giftBody("777", 2, 1, step, 1));
    std::vector<long long> waiting;
    for (const auto& message : strip->msgArray()) {
        auto gift = base::as<RMMessageBaseObject>(message->object);
        if (gift->userID->utf8() == "777") waiting.push_back(gift->comboNumber);
    }
    EXPECT_EQ(waiting, std::vector<long long>{50});
    EXPECT_EQ(strip->msgArray().size(), RMChatGiftView::kMaxWaiting);
    // What waits drains at the strip's pace and ends.
    run(40000ms);
    EXPECT_TRUE(strip->msgArray().empty());
    EXPECT_TRUE(strip->layoutStack().empty());
}

TEST_F(RoomChatGifts, GiftsStopWithTheStripAndWithAStopNotice) {
    strip->setEnableGiftDisplay(false);
    send(giftBody("501", 1));
    EXPECT_TRUE(strip->msgArray().empty());
    strip->setEnableGiftDisplay(true);
    send(giftBody("501", 1));
    send(giftBody("502", 1));
    post(message(kRMMessageFlashInfo, show, R"({"m":"stop"})"));
    EXPECT_TRUE(strip->msgArray().empty());
    EXPECT_FALSE(strip->timer());
    // A closed room's strip works through nothing: its timer ends with it.
    send(giftBody("503", 1));
    std::weak_ptr<base::Timer> timer = strip->timer();
    ASSERT_TRUE(timer.lock());
    strip->removeFromSuperview();
    strip = nullptr;
    run(1000ms);
    EXPECT_FALSE(timer.lock() && timer.lock()->isValid());
    strip = RMChatGiftView::create();
}

TEST_F(RoomChatGifts, CountsRiseToTheirTotalInFourTenthsOfASecond) {
    auto cell = RMChatGiftViewCell::create();
    window->addSubview(cell);
    cell->setLayout(RMChatGiftLayout::layoutWithMsg(message(kRMMessageSendGift, show, giftBody("501", 2, 10))));
    clock.advance(20ms);
    EXPECT_EQ(cell->countLabel()->text(), "X2");
    clock.advance(180ms);
    EXPECT_NE(cell->countLabel()->text(), "X10");
    clock.advance(200ms);
    EXPECT_EQ(cell->countLabel()->text(), "X10");
    EXPECT_FALSE(cell->countTimer()->isValid());
    cell->setLayout(RMChatGiftLayout::layoutWithMsg(message(kRMMessageSendGift, show, giftBody("501", 2, 1))));
    EXPECT_EQ(cell->countLabel()->text(), "X1");
}

TEST_F(RoomChatGifts, BadgesByNumberLevelAndRoom) {
    auto phone = room("20004", 8, "10004");
    struct Case {
        std::shared_ptr<RoomObject> where;
        int combo, level;
        bool badge;
        double width;
        std::uint64_t stars;
        std::optional<gfx::Color> color;
    };
    const Case cases[] = {
        {show, 99, 1, true, 55, 1, gfx::Color::fromRgb(0x50CA1A)},
        {show, 100, 2, true, 70, 2, gfx::Color::fromRgb(0xFF9C00)},
        {show, 1000, 4, true, 85, 4, gfx::Color::fromRgb(0xFE3844)},
        {show, 2, 0, false, 55, 0, std::nullopt},
        {show, 1, 3, false, 55, 0, std::nullopt},
        {phone, 2, 0, true, 55, 0, gfx::Color::fromRgb(0xFD505E)},
        {phone, 5, 3, true, 55, 0, gfx::Color::fromRgb(0xFD505E)},
    };
    for (const auto& c : cases) {
        auto cell = RMChatGiftViewCell::create();
        window->addSubview(cell);
        cell->setLayout(RMChatGiftLayout::layoutWithMsg(
            message(kRMMessageSendGift, c.where, giftBody("501", 4, 1, c.combo, c.level))));
        const auto& badge = cell->comboView();
        EXPECT_EQ(!badge->hidden(), c.badge) << c.combo << " " << c.level;
        if (c.badge) {
            EXPECT_DOUBLE_EQ(badge->frame().width(), c.width) << c.combo;
            EXPECT_EQ(badge->level(), c.stars);
            EXPECT_EQ(badge->color(), c.color);
            for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(!badge->starView()->starLayer(i)->hidden(), i < c.stars) << i;
            EXPECT_EQ(badge->numberLabel()->text(), "+" + std::to_string(c.combo));
        }
        cell->removeFromSuperview();
    }
}

TEST_F(RoomChatGifts, OnesOwnCombosHintAtStarsThreeTimesAtMost) {
    signInAs("10101");
    std::vector<std::string> hints;
    for (int combo = 2; combo <= 6; ++combo) {
        RMChatGiftLayout::layoutWithMsg(message(kRMMessageSendGift, show, giftBody("10101", 5, 1, combo, 1)));
        run(1500ms);
        EXPECT_FALSE(windowHUD(*window));
        run(200ms);
        if (auto hud = windowHUD(*window)) hints.push_back(*hud);
        run(2500ms);
    }
    EXPECT_EQ(hints, std::vector<std::string>(3, RMChatGiftLayout::kComboHint));
    EXPECT_EQ(UserGlobalSetting::getUserSendGiftShowComboCount(), 3);
    // Another's combo, or a phone broadcast, never hints.
    UserGlobalSetting::setUserSendGiftShowComboCount(0);
    RMChatGiftLayout::layoutWithMsg(message(kRMMessageSendGift, show, giftBody("501", 5, 1, 2, 1)));
    RMChatGiftLayout::layoutWithMsg(message(kRMMessageSendGift, room("20004", 8, "10004"), giftBody("10101", 5, 1, 2, 1)));
    run(2000ms);
    EXPECT_FALSE(windowHUD(*window));
}

TEST(RoomChatComboLabel, TheOutlineLiesUnderTheFill) {
    auto label = QVRMComboLabel::create({0, 0, 120, 60});
    label->setFont(typeset::Font::boldSystemFont(40));
    label->setText("+8");
    label->setTextBorderColor(gfx::Color::fromRgb(0x0000FF));
    auto image = label->snapshot(true);
    ASSERT_TRUE(image);
    const gfx::Bitmap& bitmap = image->bitmap();
    int outline = 0, fill = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const gfx::Color pixel = bitmap.pixel(x, y);
            if (pixel.alpha < 0.99) continue;
            if (pixel.blue > 0.9 && pixel.green < 0.1) ++outline;
            if (pixel.green > 0.7 && pixel.blue < 0.2) ++fill;
        }
    }
    // Both show: the outline around the glyphs, the fill inside them.
    EXPECT_GT(outline, 100);
    EXPECT_GT(fill, 100);
}

// ---- the horn band

class RoomChatHorns : public RoomChatTest {
protected:
    void SetUp() override {
        RoomChatTest::SetUp();
        ui::RandomSource::seed(7);
        band = RMChatDanmakuView::create();
        window->addSubview(band);
        band->setEnabledReciveMessage(true);
    }
    void TearDown() override {
        band->removeFromSuperview();
        band = nullptr;
        RoomChatTest::TearDown();
    }
    void horn(const std::string& text) {
        post(message(kRMMessageHorn, show, R"({"i":"501","n":"喇叭手","m":")" + text + R"("})"));
    }
    std::size_t flying(std::size_t lane) const { return band->currentCells()[lane].size(); }

    std::shared_ptr<RoomObject> show = room("20001", 0, "10001");
    std::shared_ptr<RMChatDanmakuView> band;
};

TEST_F(RoomChatHorns, LanesFillLowerFirstOneATickAndAThirdWaitsForATail) {
    horn("不算数");
    postUserCount(show);
    EXPECT_TRUE(band->layoutStack().empty());
    for (const char* text : {"第一", "第二", "第三"}) horn(text);
    ASSERT_EQ(band->layoutStack().size(), 3u);
    const auto tick = std::chrono::nanoseconds(33'333'334);
    clock.advance(tick);
    EXPECT_EQ(flying(0), 1u);
    EXPECT_EQ(flying(1), 0u);
    EXPECT_DOUBLE_EQ(band->currentCells()[0][0]->frame().maxY(), band->bounds().height());
    clock.advance(tick);
    EXPECT_EQ(flying(1), 1u);
    EXPECT_DOUBLE_EQ(band->currentCells()[1][0]->frame().minY(), 0);
    // The third starts the first tick after a tail has been in for over 0.2 s.
    const double tail = std::min(band->currentCells()[0][0]->tailDisplayTime, band->currentCells()[1][0]->tailDisplayTime);
    while (band->layoutStack().size() == 1 && ui::currentMediaTime() < tail + 1) clock.advance(tick);
    EXPECT_TRUE(band->layoutStack().empty());
    EXPECT_GT(ui::currentMediaTime() - tail, 0.2);
    EXPECT_LT(ui::currentMediaTime() - tail, 0.2 + 0.034);
}

TEST_F(RoomChatHorns, AnAnchorsHornIsVioletAndAnEmptyOneNeverFlies) {
    postUserCount(show);
    post(message(kRMMessageHorn, show, R"({"i":"501","n":"甲","m":""})"));
    EXPECT_TRUE(band->layoutStack().empty());
    post(message(kRMMessageHorn, show, R"({"i":"10001","n":"主播","m":"谢谢大家"})"));
    ASSERT_EQ(band->layoutStack().size(), 1u);
    // Off, what waits still flies, and then it flies away.
    band->setEnabledReciveMessage(false);
    horn("听不见");
    EXPECT_EQ(band->layoutStack().size(), 1u);
    run(100ms);
    ASSERT_EQ(flying(0), 1u);
    run(10000ms);
    EXPECT_EQ(flying(0), 0u);
    EXPECT_TRUE(band->subviews().empty());
}

} // namespace
} // namespace room_chat_testing
