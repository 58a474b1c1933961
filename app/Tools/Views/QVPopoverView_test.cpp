#include "app/Tools/Views/QVPopoverView.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/base/NotificationCenter.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

using namespace std::chrono_literals;

class QVPopoverViewTest : public ::testing::Test {
protected:
    QVPopoverViewTest() {
        window = ui::Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
        root = ui::View::create(window->bounds());
        window->setRootView(root);
    }
    ~QVPopoverViewTest() override {
        // Leave no pop-over shown for the next test.
        QVPopoverView::dismissAll();
        run(300ms);
        window->setHidden(true);
    }
    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 10ms) clock.advance(10ms);
    }
    static std::shared_ptr<QVPopoverView> popover(double width = 100, double height = 40) {
        return QVPopoverView::initWithContentView(ui::View::create({0, 0, width, height}));
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> root;
};

TEST_F(QVPopoverViewTest, PlacesItselfAboveOrBelowTheSpotAndKeepsTheArrowInsideItsSides) {
    struct Case {
        const char* name;
        double containerWidth;
        gfx::Rect spot;
        unsigned direction;
        gfx::Rect frame;
        double arrowOrigin;
    };
    // A 100 x 40 content makes a 136 x 76 pop-over.
    const Case cases[] = {
        {"room above: stands on the spot's top", 375, {150, 300, 40, 20}, 0, {119.5, 236, 136, 76}, 50.5},
        {"at the very room needed (top = height - 3)", 375, {150, 73, 40, 20}, 0, {119.5, 9, 136, 76}, 50.5},
        {"too near the top: hangs below", 375, {150, 72, 40, 20}, 1, {119.5, 80, 136, 76}, 50.5},
        {"10 points from a wide container's left edge", 1000, {0, 300, 20, 20}, 0, {-28, 236, 136, 76}, 38},
        {"near the right edge", 375, {355, 300, 20, 20}, 0, {267, 236, 136, 76}, 98},
    };
    for (const auto& c : cases) {
        auto container = ui::View::create({0, 0, c.containerWidth, 667});
        auto view = popover();
        view->preparePopFromRect(c.spot, *container);
        EXPECT_EQ(view->arrowDirection(), c.direction) << c.name;
        EXPECT_EQ(view->frame(), c.frame) << c.name;
        EXPECT_DOUBLE_EQ(view->arrowOrigin(), c.arrowOrigin) << c.name;
    }
}

TEST_F(QVPopoverViewTest, OnlyOneShowsAtATimeAndADismissOfAnotherLeavesItShown) {
    auto first = popover();
    auto second = popover();
    first->popFromRect({150, 300, 40, 20}, root, false);
    EXPECT_TRUE(first->popoverVisiable());
    EXPECT_TRUE(first->backView()->isDescendantOfView(root.get()));
    EXPECT_EQ(first->contentView()->frame().origin, (gfx::Point{18, 18}));

    second->popFromRect({150, 300, 40, 20}, root, false);
    EXPECT_FALSE(second->popoverVisiable());
    EXPECT_FALSE(second->superview());
    // Dismissing the one not shown changes nothing.
    second->dismiss();
    EXPECT_TRUE(QVPopoverView::isAnyPopoverShowing());
    EXPECT_TRUE(first->popoverVisiable());

    first->dismissWithAnimated(false);
    EXPECT_FALSE(first->backView()->superview());
    EXPECT_FALSE(first->contentView()->superview());
    second->popFromRect({150, 300, 40, 20}, root, false);
    EXPECT_TRUE(second->popoverVisiable());
    // The first shows again later, with its content re-added.
    second->dismissWithAnimated(false);
    first->popFromRect({150, 300, 40, 20}, root, false);
    EXPECT_EQ(first->contentView()->superview().get(), first.get());
}

// A pop-over left shown in a window that went away (a room closed before its
// guide's time was up) does not keep every later pop-over from showing.
TEST_F(QVPopoverViewTest, OneLeftShownInAWindowThatWentAwayBlocksNoOther) {
    auto gone = popover();
    {
        auto otherWindow = ui::Window::create({0, 0, 375, 667});
        otherWindow->makeKeyAndVisible();
        auto otherRoot = ui::View::create(otherWindow->bounds());
        otherWindow->setRootView(otherRoot);
        gone->popFromRect({150, 300, 40, 20}, otherRoot, false);
        ASSERT_TRUE(gone->popoverVisiable());
        otherWindow->setHidden(true);
        otherWindow->setRootView(nullptr);
    }
    EXPECT_FALSE(QVPopoverView::isAnyPopoverShowing());
    auto next = popover();
    next->popFromRect({150, 300, 40, 20}, root, false);
    EXPECT_TRUE(next->popoverVisiable());
    // The late dismissal of the one left behind leaves the new one shown.
    gone->dismissWithAnimated(false);
    EXPECT_TRUE(QVPopoverView::isAnyPopoverShowing());
    EXPECT_TRUE(next->popoverVisiable());
}

TEST_F(QVPopoverViewTest, ASwipeInsideTheBubbleKeepsItAndASwipeOutsideOrATapAnywhereClosesIt) {
    auto view = popover(200, 100);
    view->popFromRect({150, 400, 40, 20}, root, false);
    gfx::Rect bubble = view->convertRectToView(view->bounds().insetBy(18, 18), nullptr);
    ui::testing::Finger finger(*window, clock);

    finger.flick({bubble.midX() - 40, bubble.midY()}, {bubble.midX() + 40, bubble.midY()}, 4);
    run(300ms);
    EXPECT_TRUE(view->popoverVisiable()) << "a swipe inside the bubble";

    finger.flick({100, 600}, {100, 500}, 4);
    run(300ms);
    EXPECT_FALSE(view->popoverVisiable()) << "a swipe over the back view";

    view->popFromRect({150, 400, 40, 20}, root, false);
    finger.down({bubble.midX(), bubble.midY()});
    finger.up();
    run(400ms);
    EXPECT_FALSE(view->popoverVisiable()) << "a tap inside the bubble";
}

TEST_F(QVPopoverViewTest, PoppingFromAViewPointsAtItInItsWindow) {
    auto anchor = ui::View::create({100, 20, 40, 40});
    auto holder = ui::View::create({0, 200, 375, 100});
    holder->addSubview(anchor);
    root->addSubview(holder);
    auto view = popover();
    view->popFromView(anchor);
    ASSERT_TRUE(view->popoverVisiable());
    EXPECT_EQ(view->backView()->superview(), window);
    EXPECT_EQ(view->arrowDirection(), 0u);
    EXPECT_DOUBLE_EQ(view->frame().maxY(), 220 + 12) << "the arrow's tip on the anchor's top";
    EXPECT_DOUBLE_EQ(view->frame().minX() + view->arrowOrigin(), 120);
}

TEST_F(QVPopoverViewTest, ABaseScreenDisappearingOrDismissAllClosesTheShownOne) {
    auto view = popover();
    view->popFromRect({150, 300, 40, 20}, root, false);
    base::NotificationCenter::defaultCenter().post(kQVViewControllerDismissNotification);
    EXPECT_FALSE(view->popoverVisiable());
    run(200ms);
    EXPECT_FALSE(view->backView()->superview());

    view->popFromRect({150, 300, 40, 20}, root, false);
    QVPopoverView::dismissAll();
    EXPECT_FALSE(view->popoverVisiable());
    EXPECT_FALSE(QVPopoverView::isAnyPopoverShowing());
}

TEST_F(QVPopoverViewTest, ClosingShrinksToItsEndValuesOverItsTime) {
    struct Case {
        bool shrink;
        double scale;
        double alpha;
        std::chrono::milliseconds duration;
    };
    for (const Case& c : {Case{true, 0.01, 0.5, 200ms}, Case{false, 0.9, 0, 100ms}}) {
        auto view = popover();
        view->setShrinkEffectEnabled(c.shrink);
        view->popFromRect({150, 300, 40, 20}, root, true);
        run(100ms);
        EXPECT_DOUBLE_EQ(view->alpha(), 1);
        view->dismiss();
        EXPECT_DOUBLE_EQ(view->alpha(), c.alpha);
        EXPECT_DOUBLE_EQ(view->transform().a, c.scale);
        EXPECT_FALSE(view->backView()->userInteractionEnabled());
        run(c.duration - 30ms);
        EXPECT_TRUE(view->superview()) << "still closing, shrink " << c.shrink;
        run(60ms);
        EXPECT_FALSE(view->superview()) << "closed, shrink " << c.shrink;
        EXPECT_TRUE(view->transform().isIdentity());
    }
}

} // namespace
