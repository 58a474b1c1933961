#include "app/Room/Views/CountCards.h"

#include <gtest/gtest.h>

#include "app/BaseUI/BaseViewController.h"
#include "app/Room/Gift/GiftSegmentInfo.h"
#include "app/Room/Views/CountCardPopView.h"
#include "app/Room/Views/CountCells.h"
#include "app/Room/Views/CountChoiceLists.h"
#include "app/Room/Views/QVPresentPopView.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

using ui::testing::Finger;

std::vector<base::ObjectPtr> choices(std::size_t n) {
    std::vector<base::ObjectPtr> list;
    for (std::size_t i = 1; i < n; ++i) list.push_back(GiftSegmentInfo::initWithName("名" + std::to_string(i), i));
    list.push_back(GiftSegmentInfo::initWithName("自定义", -1));
    return list;
}

struct RecordingCardOwner : PresentCountCardViewDelegate, QVPresentPopViewDelegate {
    std::vector<std::int64_t> chosen;
    int dismissed = 0;
    void didSelectCountCardCell(const std::shared_ptr<GiftSegmentInfo>& choice) override {
        chosen.push_back(choice->number);
    }
    void dismissPop() override { ++dismissed; }
};

class CountCardTest : public ::testing::Test {
protected:
    CountCardTest() {
        window = ui::Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
        host = ui::View::create(window->bounds());
        window->setRootView(host);
    }
    ~CountCardTest() override { window->setHidden(true); }
    void run() { Finger::wait(clock, 20); }
    void tap(gfx::Point at) {
        window->layoutIfNeeded();
        Finger finger(*window, clock);
        finger.down(at);
        finger.up();
        run();
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> host;
    std::shared_ptr<RecordingCardOwner> owner = std::make_shared<RecordingCardOwner>();
};

TEST_F(CountCardTest, HeightsAreWholeRowsOfThreePlusTheDescription) {
    const struct {
        std::size_t choices;
        bool desc;
        double height;
    } cases[] = {{2, false, 70}, {5, false, 140}, {5, true, 175}, {7, false, 210}, {7, true, 245}, {8, false, 210}};
    for (const auto& c : cases) EXPECT_EQ(QVCountCardView::heightFor(c.choices, c.desc), c.height) << c.choices;
}

TEST_F(CountCardTest, SevenChoicesMakeThreeRowsWithTheGridAcrossTheWholeCard) {
    auto card = QVCountCardView::initWithFrame({0, 0, 375, 245}, true);
    card->setSegmentInfoArray(choices(7));
    const auto& lines = card->gridLines();
    ASSERT_EQ(lines.size(), 4u + 2u);
    EXPECT_DOUBLE_EQ(lines[0]->frame().minY(), 35 - 0.25);
    EXPECT_DOUBLE_EQ(lines[3]->frame().minY(), 245 - 0.25);
    EXPECT_DOUBLE_EQ(lines[3]->frame().width(), 375);
    EXPECT_DOUBLE_EQ(lines[4]->frame().minX(), 125 - 0.25);
    EXPECT_DOUBLE_EQ(lines[5]->frame().height(), 210);
}

TEST_F(CountCardTest, TheTypingChoiceShowsOnlyItsNameAndOthersTheirCountOverTheName) {
    CountCell cell;
    cell.setData(GiftSegmentInfo::initWithName("自定义", -1));
    cell.layoutIfNeeded();
    EXPECT_EQ(cell.counLabel()->text(), "自定义");
    EXPECT_EQ(cell.nameLabel()->text(), "");
    EXPECT_DOUBLE_EQ(cell.counLabel()->center().y, 35);
    cell.setData(GiftSegmentInfo::initWithName("一心一意", 1));
    cell.layoutIfNeeded();
    EXPECT_EQ(cell.counLabel()->text(), "1个");
    EXPECT_EQ(cell.nameLabel()->text(), "一心一意");
    EXPECT_DOUBLE_EQ(cell.counLabel()->frame().minY(), 17);

    PresentCountCell badge;
    auto chosen = GiftSegmentInfo::initWithName("十全十美", 10);
    chosen->isSelected = true;
    badge.setData(chosen);
    EXPECT_EQ(badge.roundBaseView()->backgroundColor(), gfx::Color::fromRgb(0x2991C2));
    EXPECT_EQ(badge.roundBaseView()->alpha(), 1);
    badge.setData(GiftSegmentInfo::initWithName("一心一意", 1));
    EXPECT_EQ(badge.roundBaseView()->backgroundColor(), gfx::Color::fromRgb(0x0BABD1));
    EXPECT_DOUBLE_EQ(badge.roundBaseView()->alpha(), 0.8);
}

TEST_F(CountCardTest, AnEmptyDescriptionStillMakesAHeader) {
    auto card = QVCountCardView::initWithFrame({0, 0, 375, 105}, true);
    card->setDesc("");
    auto list = card->collectionCardView();
    ASSERT_TRUE(list->packetDescText());
    EXPECT_EQ(list->referenceSizeForHeaderInSection(*list, 0)->height, 35);
}

TEST_F(CountCardTest, ATapOnTheCardChoosesAndATapOutsideClosesAndTellsOnce) {
    auto card = QVCountCardView::initWithFrame({0, 0, 375, QVCountCardView::heightFor(4, false)}, false);
    card->setDelegate(owner);
    card->setSegmentInfoArray(choices(4));
    auto pop = CountCardPopView::initWithContentView(card);
    pop->setDelegate(owner);
    pop->popFromRect({0, 623, 375, 44}, host, true);
    run();
    EXPECT_DOUBLE_EQ(pop->frame().maxY(), 623);
    tap(card->convertPointToView({60, 35}, nullptr));
    EXPECT_EQ(owner->chosen, (std::vector<std::int64_t>{1}));
    EXPECT_EQ(card->currentSegmentInfo()->number, 1);
    EXPECT_TRUE(pop->superview());
    tap({180, 100});
    EXPECT_EQ(owner->dismissed, 1);
    EXPECT_FALSE(pop->superview());
    EXPECT_FALSE(pop->backView()->superview());
}

TEST_F(CountCardTest, LeavingTheScreenClosesWithoutTellingTheDelegate) {
    auto card = QVCountCardView::initWithFrame({0, 0, 375, 70}, false);
    auto pop = CountCardPopView::initWithContentView(card);
    pop->setDelegate(owner);
    pop->popFromRect({0, 623, 375, 44}, host, true);
    run();
    base::NotificationCenter::defaultCenter().post(kViewControllerDismissNotification);
    run();
    EXPECT_FALSE(pop->superview());
    EXPECT_EQ(owner->dismissed, 0);
}

TEST_F(CountCardTest, TheBubbleRestsItsArrowTipTwoPointsAboveTheRectangle) {
    auto content = ui::View::create({0, 0, 200, 100});
    auto pop = QVPresentPopView::initWithContentView(content);
    pop->setBubbleColor(gfx::Color::whiteColor());
    pop->popFromRect({0, 600, 375, 44}, host, false);
    EXPECT_DOUBLE_EQ(pop->frame().maxY(), 598);
    EXPECT_DOUBLE_EQ(pop->frame().minY(), 600 - 8 - 100);
    EXPECT_DOUBLE_EQ(pop->frame().minX(), (375 - 200) / 2.0);
    tap({20, 20});
    EXPECT_FALSE(pop->superview());
}

} // namespace
