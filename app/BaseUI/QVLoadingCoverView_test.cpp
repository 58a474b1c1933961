#include "app/BaseUI/QVLoadingCoverView.h"

#include <gtest/gtest.h>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"

namespace {

class LoadingCoverTestDelegate : public QVLoadingCoverViewDelegate {
public:
    std::optional<std::string> loadingCoverViewTextAtState(QVLoadingCoverView&, std::uint64_t state) override {
        if (state == 2) return std::string("好了");
        return std::nullopt;
    }
};

TEST(QVLoadingCoverViewTest, StatesShowTheDefaultTextsAndTheSpinnerTurnsOnlyWhileLoading) {
    auto cover = QVLoadingCoverView::create({0, 0, 200, 40});
    EXPECT_EQ(cover->text(), "正在加载...");
    struct Case {
        std::uint64_t state;
        const char* text;
        bool spinning;
    };
    for (const Case c : {Case{1, "正在加载...", true}, Case{2, "加载完成", false}, Case{0, "准备", false},
                         Case{7, "Error", false}}) {
        cover->setState(c.state);
        EXPECT_EQ(cover->text(), c.text) << c.state;
        EXPECT_EQ(cover->indicatorView()->isAnimating(), c.spinning) << c.state;
    }
    cover->setState(2);
    EXPECT_TRUE(cover->isFinish());
    EXPECT_FALSE(cover->isReady());
    EXPECT_FALSE(cover->isLoading());
}

TEST(QVLoadingCoverViewTest, TheSameStateAgainLeavesATextSetDirectly) {
    auto cover = QVLoadingCoverView::create({0, 0, 200, 40});
    cover->setState(1);
    cover->setText("自己的话");
    cover->setState(1);
    EXPECT_EQ(cover->text(), "自己的话");
    EXPECT_EQ(cover->state(), 1u);
}

TEST(QVLoadingCoverViewTest, TheDelegateSpeaksFirstAndWithoutATableStatesShowNothing) {
    auto cover = QVLoadingCoverView::create({0, 0, 200, 40});
    auto delegate = std::make_shared<LoadingCoverTestDelegate>();
    cover->setDelegate(delegate);
    cover->setState(2);
    EXPECT_EQ(cover->text(), "好了");
    cover->setState(1);
    EXPECT_EQ(cover->text(), "正在加载...");
    cover->setTextInStateDictionary(std::nullopt);
    cover->setState(0);
    EXPECT_EQ(cover->text(), "");
}

TEST(QVLoadingCoverViewTest, ShowInViewMovesTheCoverButLeavesItHidden) {
    auto first = ui::View::create({0, 0, 300, 300});
    auto second = ui::View::create({0, 0, 300, 300});
    auto cover = QVLoadingCoverView::create({0, 0, 200, 40});
    cover->hide();  // in no view: nothing
    EXPECT_FALSE(cover->hidden());
    cover->showInView(first);
    cover->hide();
    EXPECT_TRUE(cover->hidden());
    EXPECT_EQ(cover->superview(), first);
    cover->showInView(second);
    EXPECT_EQ(cover->superview(), second);
    EXPECT_TRUE(first->subviews().empty());
    EXPECT_TRUE(cover->hidden());
}

TEST(QVLoadingCoverViewTest, TheTextIsCentredWithTheSpinner8PointsToItsLeft) {
    auto cover = QVLoadingCoverView::create({0, 0, 200, 40});
    cover->setState(1);
    cover->layoutIfNeeded();
    const gfx::Rect text = cover->textLabel()->frame();
    const gfx::Rect spinner = cover->indicatorView()->frame();
    EXPECT_NEAR(text.midX(), 100, 0.01);
    EXPECT_NEAR(text.midY(), 20, 0.01);
    EXPECT_NEAR(spinner.maxX(), text.minX() - 8, 0.01);
    EXPECT_NEAR(spinner.midY(), text.midY(), 0.01);
    // A long text is cut to leave the spinner its room on both sides.
    cover->setText(std::string(60, 'W'));
    cover->setNeedsLayout();  // setText leaves the layout to the next pass
    cover->layoutIfNeeded();
    EXPECT_NEAR(cover->textLabel()->frame().width(), 200 - 2 * (spinner.width() + 8), 0.01);
}

}  // namespace
