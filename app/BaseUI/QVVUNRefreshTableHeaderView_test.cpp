#include "app/BaseUI/QVVUNRefreshTableHeaderView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "app/Tools/Category/ColorQVAdd.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

using namespace std::chrono_literals;
using ui::testing::Finger;

// The owner of the list: forwards the scroll events and counts refreshes.
class QvHeaderTestOwner : public ui::ScrollViewDelegate, public VUNRefreshTableHeaderDelegate {
public:
    std::shared_ptr<QVVUNRefreshTableHeaderView> header;
    int triggers = 0;
    bool loading = false;
    void scrollViewDidScroll(ui::ScrollView& s) override { header->vunRefreshScrollViewDidScroll(s); }
    void scrollViewDidEndDragging(ui::ScrollView& s, bool) override { header->vunRefreshScrollViewDidEndDragging(s); }
    void vunRefreshTableHeaderDidTriggerRefresh(ui::View&) override {
        ++triggers;
        loading = true;
    }
    std::optional<bool> vunRefreshTableHeaderDataSourceIsLoading(ui::View&) override { return loading; }
};

class QvRefreshHeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::create({0, 0, 375, 667});
        scroll = ui::ScrollView::create({0, 0, 375, 667});
        scroll->setContentSize({375, 2000});
        window->addSubview(scroll);
        owner->header = QVVUNRefreshTableHeaderView::create({0, -667, 375, 667});
        owner->header->setDelegate(owner);
        scroll->addSubview(owner->header);
        owner->header->refreshLastUpdatedDate();
        scroll->setDelegate(owner);
    }
    void dragTo(double y) {
        if (!scroll->isDragging()) {
            scroll->trackingBegan();
            scroll->dragBegan();
        }
        scroll->setContentOffset({0, y});
    }
    void settle() {
        ASSERT_TRUE(Finger::waitUntil(clock, [&] { return !scroll->isDecelerating() && !scroll->isDragging(); }));
        Finger::wait(clock, 30);
    }
    double arrowAngle(bool presented) const {
        const auto& arrow = *header()->arrowLayer();
        auto transform = presented ? arrow.presentationState().transform : arrow.modelState().transform;
        return std::abs(std::atan2(transform.m12, transform.m11));
    }
    QVVUNRefreshTableHeaderView* header() const { return owner->header.get(); }
    std::string status() const { return header()->statusLabel()->text(); }

    base::testing::ScopedDataRoot root;
    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ScrollView> scroll;
    std::shared_ptr<QvHeaderTestOwner> owner = std::make_shared<QvHeaderTestOwner>();
};

TEST_F(QvRefreshHeaderTest, AVisibleGreyPanelWithItsArrowAndNoLastUpdateWithoutADelegateAnswer) {
    EXPECT_FALSE(header()->hidden());
    EXPECT_EQ(ColorQVAdd::hexString(header()->backgroundColor()), "f1f1f1");
    EXPECT_EQ(header()->arrowLayer()->frame(), (gfx::Rect{25, 667 - 65, 30, 55}));
    EXPECT_NE(header()->arrowLayer()->contents(), nullptr);
    EXPECT_EQ(header()->state(), VUNPullRefreshNormal);
    EXPECT_EQ(status(), "继续向下，你懂的");
    EXPECT_EQ(header()->lastUpdatedLabel()->text(), "");
}

TEST_F(QvRefreshHeaderTest, TheArrowTurnsOverPast65InAFifthOfASecondAndBack) {
    dragTo(-65);
    EXPECT_EQ(header()->state(), VUNPullRefreshNormal);
    dragTo(-66);
    EXPECT_EQ(header()->state(), VUNPullRefreshPulling);
    EXPECT_EQ(status(), "累觉不爱...放手吧");
    EXPECT_NEAR(arrowAngle(false), std::numbers::pi, 1e-9);
    clock.advance(90ms);
    const double midway = arrowAngle(true);
    EXPECT_GT(midway, 0.2);
    EXPECT_LT(midway, std::numbers::pi - 0.2);
    clock.advance(100ms);
    EXPECT_NEAR(arrowAngle(true), std::numbers::pi, 1e-6);

    dragTo(-40);
    EXPECT_EQ(header()->state(), VUNPullRefreshNormal);
    EXPECT_NEAR(arrowAngle(false), 0, 1e-9);
    clock.advance(200ms);
    EXPECT_NEAR(arrowAngle(true), 0, 1e-6);
}

TEST_F(QvRefreshHeaderTest, LettingGoFrom50RefreshesEvenBeforeTheTextSaysSo) {
    struct Case {
        double y;
        bool refreshes;
    };
    for (const Case c : {Case{-49.5, false}, Case{-50, true}, Case{-58, true}}) {
        owner = std::make_shared<QvHeaderTestOwner>();
        SetUp();
        dragTo(c.y);
        EXPECT_EQ(status(), "继续向下，你懂的") << c.y;
        scroll->dragEnded({0, 0});
        EXPECT_EQ(owner->triggers, c.refreshes ? 1 : 0) << c.y;
        EXPECT_EQ(header()->state(), c.refreshes ? VUNPullRefreshLoading : VUNPullRefreshNormal) << c.y;
        if (c.refreshes) {
            EXPECT_EQ(status(), "人艰不拆，嫑急");
            EXPECT_TRUE(header()->arrowLayer()->hidden());
        }
    }
}

TEST_F(QvRefreshHeaderTest, WhileLoadingTheListIsHeld60PointsOpenThenReturnsAtOnceToIdle) {
    Finger finger(*window, clock);
    finger.down({187, 100});
    finger.moveTo({187, 600}, 30);
    finger.hold(10);
    finger.up();
    ASSERT_EQ(owner->triggers, 1);
    settle();
    EXPECT_NEAR(scroll->contentOffset().y, -60, 0.5);
    EXPECT_EQ(scroll->contentInset().top, 60);

    // A pull while loading changes nothing.
    dragTo(-100);
    scroll->dragEnded({0, 0});
    EXPECT_EQ(owner->triggers, 1);
    settle();

    owner->loading = false;
    header()->vunRefreshScrollViewDataSourceDidFinishedLoading(*scroll);
    EXPECT_EQ(header()->state(), VUNPullRefreshNormal);
    EXPECT_EQ(scroll->contentInset().top, 0);
    EXPECT_FALSE(header()->arrowLayer()->hidden());
    clock.advance(400ms);
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

TEST_F(QvRefreshHeaderTest, APullWhileTheDelegateLoadsNeitherArmsNorTriggers) {
    owner->loading = true;
    dragTo(-120);
    EXPECT_EQ(header()->state(), VUNPullRefreshNormal);
    scroll->dragEnded({0, 0});
    EXPECT_EQ(owner->triggers, 0);
}

}  // namespace
