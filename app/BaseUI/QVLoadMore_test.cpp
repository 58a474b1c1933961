#include "app/BaseUI/QVLoadMore.h"

#include <gtest/gtest.h>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"

namespace {

TEST(QVLoadMoreTest, ANewFooterInvitesAPullUntilItsFirstState) {
    auto footer = QVLoadMore::create({0, 0, 375, 44});
    EXPECT_EQ(footer->state(), 0u);
    EXPECT_EQ(footer->label()->text(), "上拉加载更多");
    EXPECT_FALSE(footer->activityIndicatorView()->isAnimating());
    // The spinner is centred on the footer's height.
    EXPECT_DOUBLE_EQ(footer->activityIndicatorView()->frame().midY(), 22);
}

TEST(QVLoadMoreTest, EachStateShowsItsTextAndSpinnerAndOtherValuesChangeNothingOnScreen) {
    struct Case {
        std::uint64_t state;
        const char* text;
        bool spinning;
    };
    auto footer = QVLoadMore::create({0, 0, 375, 44});
    for (const Case c : {Case{1, "加载中...", true}, Case{2, "没有更多内容", false}, Case{1, "加载中...", true},
                         Case{0, "", false}, Case{1, "加载中...", true}}) {
        footer->setState(c.state);
        EXPECT_EQ(footer->label()->text(), c.text) << c.state;
        EXPECT_EQ(footer->activityIndicatorView()->isAnimating(), c.spinning) << c.state;
        EXPECT_EQ(footer->activityIndicatorView()->hidden(), !c.spinning) << c.state;
    }
    footer->setState(3);
    EXPECT_EQ(footer->state(), 3u);
    EXPECT_EQ(footer->label()->text(), "加载中...");
    EXPECT_TRUE(footer->activityIndicatorView()->isAnimating());
}

}  // namespace
