// The load-more footer under the audience list.
#include <gtest/gtest.h>

#include <memory>

#include "app/Room/Audience/LoadMoreTableFooterView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace {

class RecordingFooterDelegate : public LoadMoreTableFooterDelegate {
public:
    bool loading = false;
    bool loadingAfterTrigger = false;  // the list turns out complete when asked to load
    int triggers = 0;
    void loadMoreTableFooterDidTriggerLoadMore(LoadMoreTableFooterView&) override {
        ++triggers;
        if (loadingAfterTrigger) loading = true;
    }
    bool loadMoreTableFooterDataSourceIsLoading(LoadMoreTableFooterView&) override { return loading; }
};

class LoadMoreFooterTest : public ::testing::Test {
protected:
    void SetUp() override {
        scroll = std::make_shared<ui::ScrollView>(gfx::Rect{0, 0, 375, 400});
        scroll->setContentSize({375, 500});
        footer = LoadMoreTableFooterView::create(gfx::Rect{0, 500, 375, 400});
        footer->setDelegate(delegate);
        scroll->addSubview(footer);
    }
    void dragTo(double y) {
        if (!scroll->isDragging()) {
            scroll->trackingBegan();
            scroll->dragBegan();
        }
        scroll->setContentOffset({0, y});
        footer->loadMoreScrollViewDidScroll(*scroll);
    }

    std::shared_ptr<ui::ScrollView> scroll;
    std::shared_ptr<LoadMoreTableFooterView> footer;
    std::shared_ptr<RecordingFooterDelegate> delegate = std::make_shared<RecordingFooterDelegate>();
};

TEST_F(LoadMoreFooterTest, ThePastTheEndThresholdIsFivePointsBeyondTheLastScreen) {
    struct Case {
        double offset;
        bool beyond;
    };
    for (const Case& c : {Case{105, false}, Case{105.5, true}, Case{0, false}}) {
        scroll->setContentOffset({0, c.offset});
        EXPECT_EQ(LoadMoreTableFooterView::isBeyondEnd(*scroll), c.beyond) << c.offset;
    }
}

TEST_F(LoadMoreFooterTest, DraggingFlipsBetweenNormalAndPullingOnlyAboveTheTop) {
    EXPECT_EQ(footer->state(), LoadMoreTableFooterView::kNormal);
    EXPECT_EQ(footer->statusLabel()->text(), "上拉加载更多");
    dragTo(110);
    EXPECT_EQ(footer->state(), LoadMoreTableFooterView::kPulling);
    dragTo(0);  // back above the end, but not below the top: stays pulling
    EXPECT_EQ(footer->state(), LoadMoreTableFooterView::kPulling);
    dragTo(50);
    EXPECT_EQ(footer->state(), LoadMoreTableFooterView::kNormal);
    delegate->loading = true;
    dragTo(110);
    EXPECT_EQ(footer->state(), LoadMoreTableFooterView::kNormal);
}

TEST_F(LoadMoreFooterTest, ReleasePastTheEndLoadsWithABottomInset) {
    dragTo(110);
    footer->loadMoreScrollViewDidEndDragging(*scroll);
    EXPECT_EQ(delegate->triggers, 1);
    EXPECT_EQ(footer->state(), LoadMoreTableFooterView::kLoading);
    EXPECT_EQ(footer->statusLabel()->text(), "正在读取用户列表...");
    EXPECT_TRUE(footer->arrowImage()->hidden());
    EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, 50);
    footer->loadMoreScrollViewDataSourceDidFinishedLoading(*scroll);
    EXPECT_EQ(footer->state(), LoadMoreTableFooterView::kNormal);
    EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, 0);
    EXPECT_FALSE(footer->arrowImage()->hidden());
}

TEST_F(LoadMoreFooterTest, ReleaseWhileLoadingOrShortOfTheEndDoesNothing) {
    struct Case {
        double offset;
        bool loading;
    };
    for (const Case& c : {Case{110, true}, Case{105, false}}) {
        delegate->loading = c.loading;
        scroll->setContentOffset({0, c.offset});
        footer->loadMoreScrollViewDidEndDragging(*scroll);
        EXPECT_EQ(delegate->triggers, 0) << c.offset;
        EXPECT_EQ(footer->state(), LoadMoreTableFooterView::kNormal) << c.offset;
        EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, 0) << c.offset;
    }
}

TEST_F(LoadMoreFooterTest, ACompleteListFoundByTheTriggerFinishesWithoutInset) {
    delegate->loadingAfterTrigger = true;
    scroll->setContentOffset({0, 105.5});
    footer->loadMoreScrollViewDidEndDragging(*scroll);
    EXPECT_EQ(delegate->triggers, 1);
    EXPECT_EQ(footer->state(), LoadMoreTableFooterView::kFinished);
    EXPECT_EQ(footer->statusLabel()->text(), "已全部加载完毕");
    EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, 0);
}

} // namespace
