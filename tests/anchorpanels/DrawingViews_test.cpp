// The small drawing views and the notice board's dashed outline.

#include <gtest/gtest.h>

#include "app/LiveHouse/Views/NoticeBoardView.h"
#include "app/LiveHouse/Views/PublicImageView.h"
#include "app/LiveHouse/Views/QVBrokenLineView.h"
#include "app/LiveHouse/Views/RoundedHeadView.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ShapeView.h"
#include "tests/anchorpanels/AnchorPanelsTesting.h"

using namespace std::chrono_literals;

TEST(DrawingViews, BrokenLineFrameAndColourRotation) {
    auto line = QVBrokenLineView::initWithPoints({{0, 0}, {100, 0}, {100, 50}});
    EXPECT_EQ(line->frame(), (gfx::Rect{0, 0, 100, 50}));
    EXPECT_FALSE(line->userInteractionEnabled());
    ASSERT_TRUE(line->maskView());
    const auto before = line->colors();
    ASSERT_EQ(before.size(), 4u);
    line->performAnimation();
    const std::vector<gfx::Color> rotated{before[3], before[0], before[1], before[2]};
    EXPECT_EQ(line->colors(), rotated);
    auto empty = QVBrokenLineView::initWithPoints({});
    EXPECT_EQ(empty->frame(), gfx::Rect{});
    EXPECT_TRUE(empty->colors().empty());
    line->setupMulticolor();
    EXPECT_EQ(line->colors().size(), 37u);
}

TEST(DrawingViews, PublicImageStyleAlwaysReadsZero) {
    auto view = PublicImageView::create({0, 0, 40, 40});
    view->setStyle(3);
    EXPECT_EQ(view->style(), 0);
    ASSERT_TRUE(view->albumEdges());
    EXPECT_EQ(view->albumEdges()->superview(), view);
}

TEST(DrawingViews, RoundHeadDropsTheImageOfAnOlderAddress) {
    auto head = std::make_shared<RoundHeadImageView>(gfx::Rect{0, 0, 40, 40});
    head->updateHeadView("http://127.0.0.1:9/a.png");
    head->updateHeadView("http://127.0.0.1:9/b.png");
    auto picture = ImageQVAdd::imageWithColor(gfx::Color::blackColor(), {20, 10});
    head->imageArrived("http://127.0.0.1:9/a.png", picture);
    EXPECT_FALSE(head->image());
    head->imageArrived("http://127.0.0.1:9/b.png", picture);
    ASSERT_TRUE(head->image());
    EXPECT_EQ(head->image()->size().width, head->image()->size().height);
}

class NoticeBoardPixels : public anchor_testing::WindowTest {};

TEST_F(NoticeBoardPixels, DashedOutlineFollowsTheBoard) {
    auto board = NoticeBoardView::create({20, 100, 200, 40});
    window_->addSubview(board);
    board->setFrame({20, 100, 300, 60});
    frames();
    auto shot = board->snapshot(true);
    ASSERT_TRUE(shot);
    const auto& pixels = shot->bitmap();
    const double scale = shot->scale();
    // Along the bottom edge: dashes and gaps, grey (dfdfdf) over clear.
    int inked = 0, clear = 0;
    const int y = static_cast<int>(59.8 * scale);
    for (int x = 0; x < static_cast<int>(300 * scale); ++x) {
        if (pixels.pixel(x, y).alpha > 0.2) ++inked;
        else ++clear;
    }
    EXPECT_GT(inked, 0);
    EXPECT_GT(clear, 0);
    EXPECT_NEAR(static_cast<double>(inked) / (inked + clear), 4.0 / 6.0, 0.2);
    // The inside stays clear.
    EXPECT_LT(pixels.pixel(static_cast<int>(150 * scale), static_cast<int>(30 * scale)).alpha, 0.05);
    board->removeFromSuperview();
}
