#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "app/Emoticons/EmotionLabel.h"
#include "app/Emoticons/MatchParser.h"
#include "app/Room/Gift/QVBigGiftNotifyInfo.h"
#include "app/Room/Views/BaseDanmukuView.h"
#include "app/Room/Views/DanmakuInfo.h"
#include "app/Room/Views/DanmakuRandom.h"
#include "app/Room/Views/QVCommenDanmukuInfo.h"
#include "app/Room/Views/QVDanmakuContentView.h"
#include "app/Room/Views/QVDanmakuController.h"
#include "app/Room/Views/QVDanmakuView.h"
#include "app/Room/Views/QVNotificationContentView.h"
#include "app/Room/Views/QVNotifyDanmukuInfo.h"
#include "app/Room/Views/QVNotifyDanmukuView.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/Number.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/gfx/ColorObject.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextLine.h"
#include "platform/ui/Label.h"

namespace {

using namespace std::chrono_literals;
constexpr double kNever = std::numeric_limits<double>::max();

// Five lanes in a 300-point-wide view, records set by hand.
class LanesTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_shared<BaseDanmukuView>(gfx::Rect{0, 0, 300, 125});
        view->setMaxcount(5);
        for (int lane = 0; lane < 5; ++lane) {
            auto record = std::make_shared<DanmakuInfo>();
            record->danmakuPos = lane;
            view->danmukuInfoArray().push_back(record);
        }
    }
    // A lane whose item started `ago` seconds before the new one at `speed`, `width` wide.
    void occupy(int lane, double ago, double speed, double width) {
        auto& record = *view->danmukuInfoArray()[lane];
        record.startTime = 100 - ago;
        record.speed = speed;
        record.danmakuWidth = width;
        record.animationTime = 10;
    }
    static DanmakuInfo item(double speed) {
        DanmakuInfo info;
        info.startTime = 100;
        info.speed = speed;
        info.danmakuWidth = 50;
        info.animationTime = 5;
        return info;
    }
    std::shared_ptr<BaseDanmukuView> view;
};

TEST_F(LanesTest, ConflictDistanceFollowsTheItemAhead) {
    struct Case {
        double ago, aheadSpeed, aheadWidth, speed;
        double distance;
    };
    const Case cases[] = {
        {1, 100, 150, 100, -1},             // the one ahead still covers the entry
        {2, 100, 150, 80, kNever},          // slower: never catches up
        {2, 100, 150, 100, kNever},         // as fast: never either
        {2, 100, 150, 150, 50.0 / 50 * 150},  // gap 50 closed at 50 pt/s while flying 150 pt/s
    };
    for (const auto& c : cases) {
        occupy(0, c.ago, c.aheadSpeed, c.aheadWidth);
        EXPECT_DOUBLE_EQ(view->findConflictOffsetX(item(c.speed), *view->danmukuInfoArray()[0]), c.distance) << c.ago;
    }
    // A lane that has carried nothing since the reset is free.
    EXPECT_EQ(view->findConflictOffsetX(item(100), DanmakuInfo{}), kNever);
}

TEST_F(LanesTest, FromLaneTwoLanesAreTriedTwoOneThreeZeroFour) {
    // Every lane allows the same short flight (ties keep the lane seen first);
    // blocking the lanes one by one in the order shows the order.
    for (int lane = 0; lane < 5; ++lane) occupy(lane, 2, 100, 150);
    const DanmakuInfo newItem = item(150);  // 150 points before meeting the tail: under the width
    const std::vector<int> order{2, 1, 3, 0, 4};
    for (std::size_t blocked = 0; blocked < order.size(); ++blocked) {
        EXPECT_EQ(view->findPos(2, newItem), order[blocked]) << blocked << " blocked";
        occupy(order[blocked], 1, 100, 150);  // entry covered: −1
    }
    // Every lane blocked: the start lane, blocked as it is.
    EXPECT_EQ(view->findPos(2, newItem), 2);
    // A free lane wins at once over a longer partial flight.
    occupy(4, 2, 100, 150);
    view->danmukuInfoArray()[3]->danmakuWidth = -1;
    EXPECT_EQ(view->findPos(2, newItem), 3);
}

TEST_F(LanesTest, ALaneRemembersTheItemThatLeavesLast) {
    occupy(1, 0, 100, 80);  // ends at 110
    auto early = item(120);  // ends at 105
    view->updateLaneRecord(1, early);
    EXPECT_DOUBLE_EQ(view->danmukuInfoArray()[1]->danmakuWidth, 80);
    auto late = item(120);
    late.animationTime = 20;  // ends at 120
    view->updateLaneRecord(1, late);
    EXPECT_DOUBLE_EQ(view->danmukuInfoArray()[1]->speed, 120);
    EXPECT_EQ(view->danmukuInfoArray()[1]->danmakuPos, 1);
    EXPECT_DOUBLE_EQ(view->danmukuInfoArray()[1]->startTime, 100);
}

TEST(DanmakuLayerTest, CapsFollowTheModelComparedByNumbers) {
    struct Case {
        const char* model;
        std::int64_t cap;
    };
    const Case cases[] = {{"iPhone3,3", 100}, {"iPhone4,1", 300}, {"iPhone5,2", 500}, {"iPhone6,1", 800},
                          {"iPhone7,2", 800}, {"iPhone10,1", 800}, {"iPod1,1", 100}, {"iPod3,1", 300},
                          {"iPod5,1", 800}, {"iPad1,1", 100}, {"iPad2,5", 300}, {"iPad4,1", 800},
                          {"x86_64", 200}};
    for (const auto& c : cases) EXPECT_EQ(QVDanmakuController::maxDanmukuCountForModel(c.model), c.cap) << c.model;
}

TEST(DanmakuLayerTest, BandsAndLanesFollowTheFrameAndMode) {
    base::ScopedVirtualClock clock;
    auto controller = QVDanmakuController::create();
    controller->setViewFrame({0, 0, 375, 211}, false);
    EXPECT_EQ(controller->danmukuContentView()->frame(), (gfx::Rect{0, 46, 375, 165}));
    EXPECT_EQ(controller->bigGiftContentView()->frame(), (gfx::Rect{0, 0, 375, 30}));
    EXPECT_EQ(controller->hornContentView()->frame(), (gfx::Rect{0, 151, 375, 60}));
    EXPECT_EQ(controller->bigGiftContentView()->maxcount(), 1);
    EXPECT_EQ(controller->hornContentView()->maxcount(), 2);
    EXPECT_EQ(controller->danmukuContentView()->maxDanmukuCount(), QVDanmakuController::getMaxDanmukuCount());
    EXPECT_NE(controller->displayLink(), nullptr);

    controller->setViewFrame({0, 0, 667, 375}, true);
    EXPECT_EQ(controller->hornContentView()->frame(), (gfx::Rect{0, 283, 667, 92}));
    EXPECT_EQ(controller->bigGiftContentView()->maxcount(), 1);
    EXPECT_EQ(controller->hornContentView()->maxcount(), 2);
    EXPECT_DOUBLE_EQ(controller->hornContentView()->danmukuViewHeight(), 35);

    auto lanes = QVDanmakuContentView::create({0, 0, 200, 300});
    EXPECT_EQ(lanes->maxcount(), 12);
    EXPECT_EQ(lanes->danmukuInfoArray().size(), 12u);
}

TEST(DanmakuLayerTest, AGiftEffectDimsTheThreeBandsInAFifthOfASecond) {
    base::ScopedVirtualClock clock;
    auto controller = QVDanmakuController::create();
    controller->setViewFrame({0, 0, 375, 211}, false);
    controller->startNotificationCheck();
    controller->startNotificationCheck();  // a second start does nothing
    const std::vector<std::shared_ptr<ui::View>> bands{controller->danmukuContentView(),
                                                       controller->bigGiftContentView(),
                                                       controller->hornContentView()};
    for (bool on : {true, false}) {
        base::NotificationCenter::defaultCenter().post(kDisplayGiftEffectNotification, base::Number::make(on));
        const double target = on ? 0.5 : 1.0;
        clock.advance(100ms);
        for (const auto& band : bands) {
            EXPECT_DOUBLE_EQ(band->alpha(), target);
            const double shown = band->presentationState().opacity;
            EXPECT_GT(shown, 0.5);
            EXPECT_LT(shown, 1.0);
        }
        clock.advance(110ms);
        for (const auto& band : bands) EXPECT_DOUBLE_EQ(band->presentationState().opacity, target);
    }
    controller->stopNotificationCheck();
    controller->stopNotificationCheck();
    EXPECT_EQ(controller->displayLink(), nullptr);
    base::NotificationCenter::defaultCenter().post(kDisplayGiftEffectNotification, base::Number::make(true));
    clock.advance(300ms);
    EXPECT_DOUBLE_EQ(controller->hornContentView()->presentationState().opacity, 1.0);
}

TEST(DanmakuLayerTest, ASpecialItemReadsNameColonMessageInOrangeOutlined) {
    auto view = QVDanmakuView::create({0, 0, 100, 25}, gfx::Color::fromRgb(0xCCCCCC));
    struct Case {
        bool special;
        const char* shown;
        gfx::Color color;
    };
    const Case cases[] = {{true, "阿木[微笑]：好听[微笑]", gfx::Color::fromRgb(0xF39700)},
                          {false, "好听", gfx::Color::whiteColor()}};
    for (const auto& c : cases) {
        QVCommenDanmukuInfo info;
        info.isSpecial = c.special;
        info.userName = "阿木[微笑]";
        info.message = "好听[微笑]";
        view->setDanmuKuInfo(info);
        auto text = view->match()->attrString();
        ASSERT_NE(text, nullptr);
        // The name keeps its code as text; the message's code became one picture.
        if (c.special) {
            EXPECT_EQ(text->string().rfind("阿木[微笑]：好听", 0), 0u) << text->string();
            EXPECT_EQ(view->match()->images().size(), 1u);
        } else {
            EXPECT_EQ(text->string().rfind("好听", 0), 0u);
        }
        auto attributes = text->attributesAt(0);
        ASSERT_TRUE(attributes);
        EXPECT_EQ(attributes->foregroundColor(), c.color);
        EXPECT_DOUBLE_EQ(attributes->number(typeset::attr::kStrokeWidth).value_or(0), -1.5);
        auto outline = attributes->get<gfx::ColorObject>(typeset::attr::kStrokeColor);
        ASSERT_NE(outline, nullptr);
        EXPECT_EQ(outline->color(), gfx::Color::fromRgb(0x070002));
        EXPECT_DOUBLE_EQ(view->frame().width(), view->match()->miniWidth());
        EXPECT_EQ(view->messageLabel()->textColor(), c.color);
    }
}

TEST(DanmakuLayerTest, ClosedLanesStillPlaceItemsHiddenAndEmptyLinesAreIgnored) {
    base::ScopedVirtualClock clock;
    DanmakuRandom::seed(7);
    auto controller = QVDanmakuController::create();
    controller->setViewFrame({0, 0, 667, 375}, true);
    controller->setOpenDanmuku(false);
    auto line = std::make_shared<QVCommenDanmukuInfo>();
    line->message = "你好";
    controller->addCommonMessage(line);
    controller->addCommonMessage(std::make_shared<QVCommenDanmukuInfo>());
    controller->addHornMessage("观众甲: 喇叭");
    EXPECT_EQ(controller->danmukuContentView()->inuseArray().size(), 1u);
    EXPECT_TRUE(controller->danmukuContentView()->hidden());
    clock.advance(20ms);
    EXPECT_EQ(controller->hornContentView()->inuseArray().size(), 1u);
    EXPECT_FALSE(controller->hornContentView()->hidden());
    // The item flies to its own width beyond the left edge, then goes back to the pool.
    auto item = controller->danmukuContentView()->inuseArray().front();
    EXPECT_TRUE(item->hasAnimations());
    EXPECT_GT(item->presentationState().position.x, 667.0);
    clock.advance(20s);
    EXPECT_EQ(controller->danmukuContentView()->inuseArray().size(), 0u);
    EXPECT_EQ(controller->danmukuContentView()->unuseArray().size(), 1u);
    EXPECT_DOUBLE_EQ(item->frame().minX(), -item->frame().width());
}

TEST(DanmakuLayerTest, ALaneViewWithoutLanesDropsLines) {
    auto lanes = QVDanmakuContentView::create({0, 0, 300, 10});
    auto line = std::make_shared<QVCommenDanmukuInfo>();
    line->message = "你好";
    lanes->addCommonDanmukuInfo(line);
    lanes->addMessage("你好");
    EXPECT_TRUE(lanes->inuseArray().empty());
    EXPECT_TRUE(lanes->subviews().empty());
}

// A flood waits for free lanes (the newest kept) and a few fly each frame;
// a long line is cut, so it leaves its lane in seconds.
TEST(DanmakuLayerTest, AFloodWaitsForFreeLanesAndLongLinesAreCut) {
    base::ScopedVirtualClock clock;
    DanmakuRandom::seed(5);
    auto lanes = QVDanmakuContentView::create({0, 0, 667, 325});
    lanes->setMaxDanmukuCount(800);
    const auto laneCount = static_cast<std::size_t>(lanes->maxcount());
    ASSERT_EQ(laneCount, 13u);
    std::string huge;
    for (int i = 0; i < 5000; ++i) huge += "长";
    struct Case {
        std::string last;
        std::size_t longestShown;
    } cases[] = {{"第9999句", 20}, {huge, static_cast<std::size_t>(ToolsHelper::kShownDanmakuWidth) + 1}};
    for (const auto& c : cases) {
        for (int i = 0; i < 9999; ++i) {
            auto line = std::make_shared<QVCommenDanmukuInfo>();
            line->message = "第" + std::to_string(i) + "句";
            lanes->addCommonDanmukuInfo(line);
        }
        auto last = std::make_shared<QVCommenDanmukuInfo>();
        last->message = c.last;
        lanes->addCommonDanmukuInfo(last);
        // A lane takes one line at a time; the rest wait, boundedly.
        EXPECT_LE(lanes->inuseArray().size(), laneCount);
        EXPECT_LE(lanes->waitingCount(), QVDanmakuContentView::kMaxWaiting);
        bool lastFlew = false;
        std::size_t most = 0, longest = 0;
        for (int frame = 0; frame < 60 * 60 && !(lastFlew && lanes->inuseArray().empty()); ++frame) {
            clock.advance(16ms);
            lanes->check();
            most = std::max(most, lanes->inuseArray().size());
            for (const auto& view : lanes->inuseArray()) {
                const std::string text = std::static_pointer_cast<QVDanmakuView>(view)->messageLabel()->text();
                longest = std::max(longest, typeset::toUtf16(text).size());
                if (text == c.last || (c.last.size() > 100 && text.size() > 100)) lastFlew = true;
            }
        }
        EXPECT_TRUE(lastFlew) << c.last.size();
        EXPECT_TRUE(lanes->inuseArray().empty()) << "every line left within a minute";
        EXPECT_EQ(lanes->waitingCount(), 0u);
        EXPECT_LE(most, laneCount * QVDanmakuContentView::kItemsPerLane);
        EXPECT_LE(longest, c.longestShown);
    }
}

// ---- banners ----

std::shared_ptr<QVBigGiftNotifyInfo> bigGift(const char* from, const char* to, const char* text, std::uint64_t type) {
    auto info = std::make_shared<QVBigGiftNotifyInfo>();
    info->fromUserName = base::String::make(from);
    info->targetUserName = base::String::make(to);
    info->descText = base::String::make(text);
    info->type = type;
    return info;
}

TEST(BannerTest, BannersAreWiderThanTheirTextByTheirIcons) {
    const std::string text = "观众甲: 大家好";
    const QVBigGiftNotifyInfo gift = *bigGift("观众甲", "阿木", "观众甲送给阿木: 玫瑰 x99", 0);
    struct Case {
        bool fullScreen;
        double horn, big;
        double fontSize;
    };
    for (const Case& c : {Case{true, 60, 46, 15}, Case{false, 50, 32, 12}}) {
        auto font = typeset::Font::boldSystemFont(c.fontSize);
        EXPECT_DOUBLE_EQ(QVNotifyDanmukuView::calculateHornWidth(text, c.fullScreen),
                         c.horn + typeset::TextLine(text, font).width());
        EXPECT_DOUBLE_EQ(QVNotifyDanmukuView::calculateWidth(gift, c.fullScreen),
                         c.big + typeset::TextLine(gift.descText->utf8(), font).width());
    }
}

TEST(BannerTest, NamesOfABigGiftAreColouredWhereTheRoomsTextsPutThem) {
    struct Case {
        std::uint64_t type;
        const char* text;
        base::Range from, to;
    };
    const Case cases[] = {
        {0, "甲乙送给阿木: 玫瑰 x2", {0, 2}, {4, 2}},
        {2, "恭喜:甲乙在阿木的频道爆出玫瑰100倍奖励", {3, 2}, {6, 2}},
    };
    for (const auto& c : cases) {
        auto view = QVNotifyDanmukuView::create({0, 0, 300, 35}, true);
        view->reset(false);
        view->setBigGiftNotifyInfo(*bigGift("甲乙", "阿木", c.text, c.type));
        auto text = view->descLabel()->attributedText();
        ASSERT_NE(text, nullptr);
        for (std::size_t i = 0; i < text->length(); ++i) {
            const bool name = (i >= c.from.location && i < c.from.location + c.from.length) ||
                              (i >= c.to.location && i < c.to.location + c.to.length);
            EXPECT_EQ(text->attributesAt(i)->foregroundColor(),
                      name ? gfx::Color::fromRgb(0x82EFEF) : gfx::Color::whiteColor())
                << c.type << " at " << i;
        }
    }
}

class HornBandTest : public ::testing::Test {
protected:
    void SetUp() override {
        DanmakuRandom::seed(3);
        band = QVNotificationContentView::create();
        band->setFrame({0, 151, 375, 60});
        band->setIsFullScreen(false);
    }
    base::ScopedVirtualClock clock;
    std::shared_ptr<QVNotificationContentView> band;
};

TEST_F(HornBandTest, HornsTakeFreeLanesOnePerFrameAndAThirdWaits) {
    for (const char* text : {"甲: 一", "乙: 二", "丙: 三"}) band->addHornMessage(text);
    band->check();
    ASSERT_EQ(band->inuseArray().size(), 1u);
    const double firstTop = band->inuseArray()[0]->frame().minY();
    band->check();
    ASSERT_EQ(band->inuseArray().size(), 2u);
    // The two lanes, each banner centred in its own.
    EXPECT_NE(band->inuseArray()[1]->frame().minY(), firstTop);
    for (const auto& view : band->inuseArray()) EXPECT_DOUBLE_EQ(std::fmod(view->frame().minY() - 2.5, 30), 0);
    band->check();
    EXPECT_EQ(band->inuseArray().size(), 2u);
    EXPECT_EQ(band->waitArray().size(), 1u);
    // Once a tail has run far enough ahead, the third goes.
    for (int i = 0; i < 600 && !band->waitArray().empty(); ++i) {
        clock.advance(16ms);
        band->check();
    }
    EXPECT_TRUE(band->waitArray().empty());
}

TEST_F(HornBandTest, ARotationKeepsWaitingHornsWhichThenFly) {
    for (const char* text : {"甲: 一", "乙: 二", "丙: 三", "丁: 四"}) band->addHornMessage(text);
    band->check();
    band->check();
    ASSERT_EQ(band->waitArray().size(), 2u);
    band->setFrame({0, 283, 667, 92});
    band->setIsFullScreen(true);
    // Flying banners and their views went; the waiting ones stay, sized anew.
    EXPECT_TRUE(band->inuseArray().empty());
    EXPECT_TRUE(band->subviews().empty());
    ASSERT_EQ(band->waitArray().size(), 2u);
    EXPECT_DOUBLE_EQ(band->waitArray()[0]->danmakuWidth, QVNotifyDanmukuView::calculateHornWidth("丙: 三", true));
    band->check();
    band->check();
    EXPECT_TRUE(band->waitArray().empty());
    ASSERT_EQ(band->inuseArray().size(), 2u);
    EXPECT_DOUBLE_EQ(band->inuseArray()[0]->frame().height(), 35);
}

TEST(BannerTest, ABandWithoutLanesKeepsItsBannersWaiting) {
    auto band = QVNotificationContentView::create();
    band->setFrame({0, 0, 375, 20});
    band->setIsFullScreen(false);
    EXPECT_EQ(band->maxcount(), 0);
    band->addMessage(bigGift("甲", "乙", "甲送给乙: 玫瑰", 1));
    band->check();
    EXPECT_EQ(band->waitArray().size(), 1u);
    EXPECT_TRUE(band->subviews().empty());
}

} // namespace
