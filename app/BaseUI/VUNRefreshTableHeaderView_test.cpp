#include "app/BaseUI/VUNRefreshTableHeaderView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/BaseUI/BaseVUNRefreshView.h"
#include "app/BaseUI/RefreshHeaderParts.h"
#include "platform/base/Date.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

using namespace std::chrono_literals;
using ui::testing::Finger;

// A list panel that counts its loads.
class VunTestPanel : public BaseVUNRefreshView {
public:
    using BaseVUNRefreshView::BaseVUNRefreshView;
    int loads = 0;
    void refreshAction() override { ++loads; }
};

// A delegate that answers only what a test sets.
class VunTestDelegate : public VUNRefreshTableHeaderDelegate {
public:
    int triggers = 0;
    std::optional<bool> loading;
    std::optional<std::shared_ptr<base::Date>> lastUpdated;
    void vunRefreshTableHeaderDidTriggerRefresh(ui::View&) override { ++triggers; }
    std::optional<bool> vunRefreshTableHeaderDataSourceIsLoading(ui::View&) override { return loading; }
    std::optional<std::shared_ptr<base::Date>> vunRefreshTableHeaderDataSourceLastUpdated(ui::View&) override {
        return lastUpdated;
    }
};

// A 375 × 667 list under a 64-point bar: it rests at y = −64.
class VunRefreshHeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::create({0, 0, 375, 667});
        scroll = ui::ScrollView::create({0, 0, 375, 667});
        scroll->setContentSize({375, 2000});
        scroll->setContentInset({64, 0, 0, 0});
        scroll->setContentOffset({0, -64});
        window->addSubview(scroll);
        panel = std::make_shared<VunTestPanel>(gfx::Rect{0, 0, 375, 667});
        window->insertSubview(panel, 0);
        panel->setupRefresh(scroll);
        scroll->setDelegate(panel);
        header = panel->refreshHeaderView();
    }

    // Moves the content as a finger drag would (without the rubber band), so
    // thresholds can be met to the point.
    void dragTo(double y) {
        if (!scroll->isDragging()) {
            scroll->trackingBegan();
            scroll->dragBegan();
        }
        scroll->setContentOffset({0, y});
    }
    void letGo() { scroll->dragEnded({0, 0}); }
    void settle() {
        ASSERT_TRUE(Finger::waitUntil(clock, [&] { return !scroll->isDecelerating() && !scroll->isDragging(); }));
        Finger::wait(clock, 30);
    }
    std::string status() const { return header->statusLabel()->text(); }

    base::testing::ScopedDataRoot root;
    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ScrollView> scroll;
    std::shared_ptr<VunTestPanel> panel;
    std::shared_ptr<VUNRefreshTableHeaderView> header;
};

TEST_F(VunRefreshHeaderTest, SitsAboveTheListHiddenAndIdleWithTheSettingsOfThePanel) {
    EXPECT_EQ(header->frame(), (gfx::Rect{0, -667, 375, 667}));
    EXPECT_EQ(header->superview(), scroll);
    EXPECT_TRUE(header->hidden());
    EXPECT_EQ(header->state(), VUNPullRefreshNormal);
    EXPECT_EQ(header->offsetToRefresh(), 60);
    EXPECT_EQ(header->scrollViewOriginalInset().top, 64);
    EXPECT_EQ(status(), "继续向下，你懂的");
    EXPECT_EQ(header->statusLabel()->frame(), (gfx::Rect{0, 667 - 48, 375, 20}));
    EXPECT_EQ(header->lastUpdatedLabel()->frame(), (gfx::Rect{0, 667 - 30, 375, 20}));
    EXPECT_EQ(header->activityView()->frame(), (gfx::Rect{25, 667 - 38, 20, 20}));
    // A header made by itself has the default trigger distance.
    EXPECT_EQ(VUNRefreshTableHeaderView::create({0, -100, 375, 100})->offsetToRefresh(), 65);
}

TEST_F(VunRefreshHeaderTest, UnderAnInsetOf64ThePullIsMeasuredFromMinus64) {
    struct Step {
        double y;
        int state;
        const char* text;
    };
    // D = 60 and T = 64: pulling past y = −124 arms the refresh, coming back above disarms it.
    const Step steps[] = {
        {-80, VUNPullRefreshNormal, "继续向下，你懂的"},
        {-124, VUNPullRefreshNormal, "继续向下，你懂的"},
        {-124.5, VUNPullRefreshPulling, "累觉不爱...放手吧"},
        {-160, VUNPullRefreshPulling, "累觉不爱...放手吧"},
        {-124, VUNPullRefreshPulling, "累觉不爱...放手吧"},
        {-123.5, VUNPullRefreshNormal, "继续向下，你懂的"},
        {-130, VUNPullRefreshPulling, "累觉不爱...放手吧"},
    };
    for (const auto& step : steps) {
        dragTo(step.y);
        EXPECT_EQ(header->state(), step.state) << step.y;
        EXPECT_EQ(status(), step.text) << step.y;
    }
    EXPECT_FALSE(header->hidden());  // shown once pulled below the resting position
    EXPECT_EQ(panel->loads, 0);
}

TEST_F(VunRefreshHeaderTest, LettingGoAtOrBelowMinus124RefreshesAndAboveItDoesNot) {
    struct Case {
        double y;
        bool refreshes;
    };
    for (const Case c : {Case{-123.5, false}, Case{-124, true}, Case{-200, true}}) {
        SetUp();
        dragTo(c.y);
        letGo();
        EXPECT_EQ(panel->loads, c.refreshes ? 1 : 0) << c.y;
        EXPECT_EQ(panel->isRefreshing(), c.refreshes) << c.y;
        EXPECT_EQ(header->state(), c.refreshes ? VUNPullRefreshLoading : VUNPullRefreshNormal) << c.y;
        if (c.refreshes) {
            EXPECT_EQ(status(), "人艰不拆，嫑急");
            EXPECT_TRUE(header->activityView()->isAnimating());
        }
        settle();
        // While loading the list is held open by D below its resting position.
        // (Let go right at the threshold, it rests where the first bounce frame left it.)
        EXPECT_NEAR(scroll->contentOffset().y, c.refreshes ? -124 : -64, 2) << c.y;
        EXPECT_NEAR(scroll->contentInset().top, c.refreshes ? 124 : 64, 2) << c.y;
        EXPECT_EQ(header->hidden(), !c.refreshes) << c.y;
    }
}

TEST_F(VunRefreshHeaderTest, AFingerPullRefreshesAndEndRefreshBringsTheListBackIn03Seconds) {
    Finger finger(*window, clock);
    finger.down({187, 150});
    finger.moveTo({187, 600}, 30);
    finger.hold(10);
    EXPECT_EQ(header->state(), VUNPullRefreshPulling);
    EXPECT_LT(scroll->contentOffset().y, -124);
    finger.up();
    EXPECT_EQ(panel->loads, 1);
    settle();
    EXPECT_NEAR(scroll->contentOffset().y, -124, 0.5);

    // A second pull while loading starts nothing.
    finger.down({187, 150});
    finger.moveTo({187, 500}, 20);
    finger.up();
    settle();
    EXPECT_EQ(panel->loads, 1);
    EXPECT_EQ(header->state(), VUNPullRefreshLoading);

    panel->endRefresh();
    EXPECT_FALSE(panel->isRefreshing());
    clock.advance(150ms);
    const double halfWay = scroll->contentOffset().y;
    EXPECT_GT(halfWay, -124);
    EXPECT_LT(halfWay, -64);
    EXPECT_EQ(header->state(), VUNPullRefreshLoading);  // changes when the list is back
    clock.advance(160ms);
    EXPECT_EQ(scroll->contentOffset().y, -64);
    EXPECT_EQ(scroll->contentInset().top, 64);
    EXPECT_EQ(header->state(), VUNPullRefreshNormal);
    EXPECT_TRUE(header->hidden());
    EXPECT_FALSE(header->activityView()->isAnimating());
}

TEST_F(VunRefreshHeaderTest, APullWhileTheDelegateLoadsNeitherArmsNorTriggers) {
    auto delegate = std::make_shared<VunTestDelegate>();
    delegate->loading = true;
    header->setDelegate(delegate);
    dragTo(-200);
    EXPECT_EQ(header->state(), VUNPullRefreshNormal);
    letGo();
    EXPECT_EQ(delegate->triggers, 0);
    EXPECT_EQ(header->state(), VUNPullRefreshNormal);
}

TEST_F(VunRefreshHeaderTest, ADelegateWithoutAnswersCountsAsIdleAndStillEntersLoading) {
    auto delegate = std::make_shared<VUNRefreshTableHeaderDelegate>();
    header->setDelegate(delegate);
    dragTo(-130);
    EXPECT_EQ(header->state(), VUNPullRefreshPulling);
    letGo();
    EXPECT_EQ(header->state(), VUNPullRefreshLoading);
}

TEST_F(VunRefreshHeaderTest, ForcedRefreshRunsOnlyFromIdle) {
    panel->headerBeginRefreshing();
    EXPECT_EQ(panel->loads, 1);
    EXPECT_TRUE(panel->isRefreshing());
    EXPECT_EQ(header->state(), VUNPullRefreshLoading);
    EXPECT_FALSE(header->hidden());
    EXPECT_EQ(scroll->contentOffset().y, -124);
    EXPECT_EQ(scroll->contentInset().top, 124);

    // During a refresh, or straight at the header in state 0 or 2: nothing.
    panel->headerBeginRefreshing();
    header->vunForcusRefreshScrollView(*scroll);
    EXPECT_EQ(panel->loads, 1);
    panel->endRefresh();
    clock.advance(400ms);
    dragTo(-150);
    ASSERT_EQ(header->state(), VUNPullRefreshPulling);
    header->vunForcusRefreshScrollView(*scroll);
    EXPECT_EQ(panel->loads, 1);
    EXPECT_EQ(header->state(), VUNPullRefreshPulling);
}

TEST_F(VunRefreshHeaderTest, EndRefreshWithoutARefreshStillPutsTheListAtRest) {
    dragTo(-100);
    panel->endRefresh();
    clock.advance(400ms);
    EXPECT_EQ(scroll->contentOffset().y, -64);
    EXPECT_EQ(header->state(), VUNPullRefreshNormal);
    EXPECT_TRUE(header->hidden());
}

TEST_F(VunRefreshHeaderTest, ResetActsOnlyAtOrBelowTheRestingPosition) {
    panel->headerBeginRefreshing();
    header->vunRefreshScrollViewReset(*scroll);
    EXPECT_EQ(scroll->contentOffset().y, -64);
    EXPECT_EQ(scroll->contentInset().top, 64);
    EXPECT_EQ(header->state(), VUNPullRefreshNormal);
    EXPECT_TRUE(header->hidden());

    // Scrolled up into the list, a reset leaves a running refresh alone.
    header->vunForcusRefreshScrollView(*scroll);
    ASSERT_EQ(header->state(), VUNPullRefreshLoading);
    scroll->setContentOffset({0, 300});
    header->vunRefreshScrollViewReset(*scroll);
    EXPECT_EQ(header->state(), VUNPullRefreshLoading);
}

TEST_F(VunRefreshHeaderTest, SetupAgainReplacesTheHeaderAndNilKeepsIt) {
    auto first = panel->refreshHeaderView();
    panel->setupRefresh(scroll);
    EXPECT_NE(panel->refreshHeaderView(), first);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(panel->refreshHeaderView()->superview(), scroll);
    auto second = panel->refreshHeaderView();
    panel->setupRefresh(nullptr);
    EXPECT_EQ(panel->refreshHeaderView(), second);
    EXPECT_EQ(panel->scrollView(), scroll);
}

TEST_F(VunRefreshHeaderTest, LastUpdatedIsWrittenWithShortDateAndTimeAndKeptInTheDefaults) {
    auto& defaults = base::UserDefaults::standard();
    // The panel answers with now: the line and the defaults agree.
    const std::string shown = header->lastUpdatedLabel()->text();
    base::DateFormatter formatter;
    formatter.setDateStyle(base::DateFormatterStyle::Short);
    formatter.setTimeStyle(base::DateFormatterStyle::Short);
    EXPECT_EQ(shown, "最后更新: " + formatter.stringFromDate(*base::Date::now()));
    auto stored = defaults.stringForKey(refresh_header::kLastRefreshDefaultsKey);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->utf8(), shown);

    // A delegate with no date: an empty line and nothing written.
    defaults.removeObjectForKey(refresh_header::kLastRefreshDefaultsKey);
    auto delegate = std::make_shared<VunTestDelegate>();
    header->setDelegate(delegate);
    header->refreshLastUpdatedDate();
    EXPECT_EQ(header->lastUpdatedLabel()->text(), "");
    EXPECT_EQ(defaults.objectForKey(refresh_header::kLastRefreshDefaultsKey), nullptr);
}

TEST_F(VunRefreshHeaderTest, TheErrorPanelsRetryLoadsWithoutMarkingARefresh) {
    panel->requestToReLoadData();
    EXPECT_EQ(panel->loads, 1);
    EXPECT_FALSE(panel->isRefreshing());
}

}  // namespace
