#include "app/Room/Views/QVSponsorGuidePopView.h"

#include <gtest/gtest.h>

#include "app/BaseUI/BaseViewController.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

using ui::testing::Finger;

class GuidePop : public ::testing::Test {
protected:
    GuidePop() {
        window = ui::Window::create({0, 0, 320, 568});
        window->makeKeyAndVisible();
        container = ui::View::create(window->bounds());
        window->setRootView(container);
    }
    ~GuidePop() override { window->setHidden(true); }
    std::shared_ptr<QVSponsorGuidePopView> bubble(std::int64_t type, gfx::Size content = {100, 30}) {
        return QVSponsorGuidePopView::initWithContentView(ui::View::create({0, 0, content.width, content.height}), type);
    }
    void run() { Finger::wait(clock, 30); }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> container;
};

TEST_F(GuidePop, OneBubbleAtATimeInTheWholeProcess) {
    auto first = bubble(0);
    auto second = bubble(0);
    first->popFromRect({100, 300, 40, 40}, container, false);
    second->popFromRect({100, 300, 40, 40}, container, false);
    EXPECT_TRUE(first->popoverVisiable());
    EXPECT_FALSE(second->popoverVisiable());
    first->dismissWithAnimated(false);
    second->popFromRect({100, 300, 40, 40}, container, false);
    EXPECT_TRUE(second->popoverVisiable());
    second->dismissWithAnimated(false);
    EXPECT_FALSE(QVSponsorGuidePopView::isAnyGuideShown());
}

TEST_F(GuidePop, ABubbleDestroyedWhileShownSilencesNoLaterGuide) {
    {
        auto gone = bubble(1);
        gone->popFromRect({100, 300, 40, 40}, container, false);
        ASSERT_TRUE(QVSponsorGuidePopView::isAnyGuideShown());
        gone->removeViews();
    }
    EXPECT_FALSE(QVSponsorGuidePopView::isAnyGuideShown());
    auto next = bubble(1);
    next->popFromRect({100, 300, 40, 40}, container, false);
    EXPECT_TRUE(next->popoverVisiable());
    next->dismissWithAnimated(false);
}

TEST_F(GuidePop, WithoutRoomAboveTheBubbleGoesBelowWithItsArrowOnTop) {
    auto pop = bubble(0);
    pop->popFromRect({110, 20, 100, 30}, container, false);
    EXPECT_EQ(pop->bounds().size, (gfx::Size{136, 66}));
    EXPECT_EQ(pop->arrowDirection(), 1u);
    EXPECT_DOUBLE_EQ(pop->frame().minY(), 50 - 18 + 6);
    pop->dismissWithAnimated(false);

    pop->popFromRect({110, 300, 100, 30}, container, false);
    EXPECT_EQ(pop->arrowDirection(), 0u);
    EXPECT_DOUBLE_EQ(pop->frame().maxY(), 300 + 18 - 6);
    pop->dismissWithAnimated(false);
}

TEST_F(GuidePop, TheArrowStaysAtLeast38FromTheBubblesSides) {
    auto pop = bubble(0);
    pop->popFromRect({0, 300, 10, 20}, container, false);  // target centre x 5
    EXPECT_DOUBLE_EQ(pop->frame().minX(), 5 - 38);
    EXPECT_DOUBLE_EQ(pop->arrowOrigin(), 38);
    pop->dismissWithAnimated(false);
    pop->popFromRect({310, 300, 10, 20}, container, false);  // centre x 315
    EXPECT_DOUBLE_EQ(pop->frame().maxX(), 315 + 38);
    EXPECT_DOUBLE_EQ(pop->arrowOrigin(), pop->bounds().width() - 38);
    pop->dismissWithAnimated(false);
}

TEST_F(GuidePop, OnlyTheDimmingKindClosesWhenAScreenGoesAway) {
    for (std::int64_t type : {0, 1}) {
        auto pop = bubble(type);
        pop->popFromRect({100, 300, 40, 40}, container, false);
        base::NotificationCenter::defaultCenter().post(kViewControllerDismissNotification);
        run();
        EXPECT_EQ(pop->popoverVisiable(), type == 1) << type;
        pop->dismissWithAnimated(false);
    }
}

TEST_F(GuidePop, ATapOnTheTargetThroughTheBackdropClosesItAndSaysSo) {
    int posted = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        kPopViewClickFromRectNotification, nullptr, [&](const base::Notification&) { ++posted; });
    auto pop = bubble(0);
    pop->popFromRect({100, 300, 40, 40}, container, true);
    run();
    Finger finger(*window, clock);
    finger.down({120, 320});
    finger.up();
    run();
    EXPECT_FALSE(pop->popoverVisiable());
    EXPECT_FALSE(pop->superview());
    EXPECT_EQ(posted, 1);
}

} // namespace
