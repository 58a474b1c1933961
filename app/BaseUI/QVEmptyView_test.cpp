#include "app/BaseUI/QVEmptyView.h"

#include <gtest/gtest.h>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

TEST(QVEmptyViewTest, TheCupSitsCentredOverTheTextInAContainerCentredInTheView) {
    auto empty = QVEmptyView::create({0, 0, 375, 500});
    empty->setEmptyTitle("暂无内容");
    empty->layoutIfNeeded();
    const gfx::Rect container = empty->containerView()->frame();
    const gfx::Rect image = empty->imageView()->frame();
    const gfx::Rect title = empty->titleLabel()->frame();
    EXPECT_EQ(empty->titleLabel()->text(), "暂无内容");
    EXPECT_NE(empty->imageView()->image(), nullptr);
    EXPECT_DOUBLE_EQ(container.minX(), 20);
    EXPECT_DOUBLE_EQ(container.width(), 335);
    EXPECT_DOUBLE_EQ(container.height(), 50 + 20 + title.height());
    EXPECT_DOUBLE_EQ(container.midY(), 250);
    EXPECT_DOUBLE_EQ(image.minY(), 0);
    EXPECT_DOUBLE_EQ(image.midX(), 335.0 / 2);
    EXPECT_DOUBLE_EQ(title.maxY(), container.height());
    EXPECT_GT(title.height(), 0);

    // A text too long for one line wraps and the container grows with it.
    empty->setEmptyTitle(std::string(400, 'x'));
    empty->layoutIfNeeded();
    EXPECT_GT(empty->titleLabel()->frame().height(), 2 * title.height());
    EXPECT_DOUBLE_EQ(empty->containerView()->frame().midY(), 250);
}

}  // namespace
