#include "platform/ui/View.h"

#include <gtest/gtest.h>
#include <numbers>

#include "platform/ui/Window.h"

namespace ui {
namespace {

void expectNear(gfx::Point actual, gfx::Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

class ViewTreeTest : public ::testing::Test {
protected:
    // window 100x200
    //  └ panel (10,20 80x100), bounds scrolled by (0,5)
    //     ├ left (0,0 40x40)
    //     └ right (30,10 40x40), overlaps left and is in front
    void SetUp() override {
        window = Window::create({0, 0, 100, 200});
        panel = View::create({10, 20, 80, 100});
        panel->setBounds({0, 5, 80, 100});
        left = View::create({0, 0, 40, 40});
        right = View::create({30, 10, 40, 40});
        window->addSubview(panel);
        panel->addSubview(left);
        panel->addSubview(right);
    }

public:
    std::shared_ptr<Window> window;
    std::shared_ptr<View> panel, left, right;
};

TEST_F(ViewTreeTest, FrameCenterAndBoundsAgree) {
    EXPECT_EQ(right->frame(), (gfx::Rect{30, 10, 40, 40}));
    EXPECT_EQ(right->center(), (gfx::Point{50, 30}));
    EXPECT_EQ(right->bounds(), (gfx::Rect{0, 0, 40, 40}));
    right->setCenter({0, 0});
    EXPECT_EQ(right->frame(), (gfx::Rect{-20, -20, 40, 40}));
    right->setTransform(gfx::AffineTransform::scale(2, 2));
    EXPECT_EQ(right->frame(), (gfx::Rect{-40, -40, 80, 80}));
    EXPECT_EQ(right->bounds().size, (gfx::Size{40, 40}));
}

TEST_F(ViewTreeTest, HitTestFindsTheFrontMostDeepestView) {
    const struct {
        const char* name;
        gfx::Point point;  // window coordinates
        std::shared_ptr<View> ViewTreeTest::*expected;
    } cases[] = {
        {"only left", {15, 20}, &ViewTreeTest::left},
        {"overlap goes to the front view", {45, 30}, &ViewTreeTest::right},
        {"panel outside children", {20, 110}, &ViewTreeTest::panel},
        {"window outside panel", {5, 5}, nullptr},
    };
    for (const auto& c : cases) {
        auto hit = window->hitTest(c.point);
        auto expected = c.expected ? this->*c.expected : std::static_pointer_cast<View>(window);
        EXPECT_EQ(hit, expected) << c.name;
    }
    EXPECT_EQ(window->hitTest({-1, 10}), nullptr);
}

TEST_F(ViewTreeTest, HitTestSkipsHiddenFadedAndNonInteractiveViews) {
    const gfx::Point overlap{45, 30};
    right->setHidden(true);
    EXPECT_EQ(window->hitTest(overlap), left);
    right->setHidden(false);
    right->setAlpha(0);
    EXPECT_EQ(window->hitTest(overlap), left);
    right->setAlpha(1);
    right->setUserInteractionEnabled(false);
    EXPECT_EQ(window->hitTest(overlap), left);
    panel->setUserInteractionEnabled(false);  // takes its whole subtree with it
    EXPECT_EQ(window->hitTest(overlap), window);
}

TEST_F(ViewTreeTest, SubviewsOutsideTheirSuperviewCannotBeHit) {
    auto outside = View::create({70, 0, 50, 20});  // sticks out of panel to the right
    panel->addSubview(outside);
    EXPECT_EQ(window->hitTest({85, 20}), outside);
    EXPECT_EQ(window->hitTest({95, 20}), window);
}

TEST_F(ViewTreeTest, ConvertsPointsBetweenViews) {
    // right's origin: window (10 + 30, 20 + 10 - 5)
    expectNear(right->convertPointToView({0, 0}, nullptr), {40, 25});
    expectNear(right->convertPointFromView({40, 25}, nullptr), {0, 0});
    expectNear(right->convertPointToView({0, 0}, left.get()), {30, 10});
    expectNear(left->convertPointToView({30, 10}, right.get()), {0, 0});
    EXPECT_EQ(right->convertRectToView({0, 0, 10, 10}, nullptr), (gfx::Rect{40, 25, 10, 10}));
    EXPECT_EQ(right->convertRectFromView({40, 25, 10, 10}, nullptr), (gfx::Rect{0, 0, 10, 10}));

    // A quarter turn about right's centre: its top-left corner goes to the top right.
    right->setTransform(gfx::AffineTransform::rotation(std::numbers::pi / 2));
    expectNear(right->convertPointToView({0, 0}, panel.get()), {70, 10});
    expectNear(right->convertPointFromView({70, 10}, panel.get()), {0, 0});
    auto hit = window->hitTest(panel->convertPointToView({69, 11}, nullptr));
    EXPECT_EQ(hit, right);
}

TEST_F(ViewTreeTest, HierarchyOperations) {
    EXPECT_EQ(right->superview(), panel);
    EXPECT_EQ(right->window(), window);
    EXPECT_TRUE(right->isDescendantOfView(window.get()));
    EXPECT_EQ(right->nextResponder(), panel);

    panel->bringSubviewToFront(left);
    EXPECT_EQ(panel->subviews().back(), left);
    EXPECT_EQ(window->hitTest({45, 30}), left);
    panel->sendSubviewToBack(left);
    EXPECT_EQ(panel->subviews().front(), left);

    // Moving a view takes it out of its old superview.
    window->addSubview(left);
    EXPECT_EQ(panel->subviews().size(), 1u);
    EXPECT_EQ(left->superview(), window);

    // No cycles: a view cannot become its own descendant.
    right->addSubview(panel);
    EXPECT_EQ(panel->superview(), window);

    right->setTag(7);
    EXPECT_EQ(window->viewWithTag(7), right);
    right->removeFromSuperview();
    EXPECT_EQ(right->superview(), nullptr);
    EXPECT_EQ(right->window(), nullptr);
    EXPECT_EQ(window->viewWithTag(7), nullptr);
}

class EventRecordingView : public View {
public:
    using View::View;
    void layoutSubviews() override {
        ++layouts;
        if (!subviews().empty()) subviews().front()->setFrame({0, 0, bounds().size.width / 2, bounds().size.height});
    }
    void didMoveToWindow() override { windowMoves.push_back(window() != nullptr); }
    int layouts = 0;
    std::vector<bool> windowMoves;
};

TEST(ViewTest, LayoutRunsWhenAskedOrResized) {
    auto window = Window::create({0, 0, 100, 100});
    auto view = std::make_shared<EventRecordingView>(gfx::Rect{0, 0, 50, 50});
    auto child = View::create();
    view->addSubview(child);
    window->addSubview(view);
    EXPECT_TRUE(window->layoutPending());
    window->layoutTree();
    EXPECT_EQ(view->layouts, 1);
    EXPECT_EQ(child->frame(), (gfx::Rect{0, 0, 25, 50}));
    EXPECT_FALSE(window->layoutPending());

    window->layoutTree();
    EXPECT_EQ(view->layouts, 1);  // nothing asked

    view->setCenter({60, 60});  // moving does not lay out
    window->layoutTree();
    EXPECT_EQ(view->layouts, 1);

    view->setFrame({0, 0, 80, 40});  // resizing does
    EXPECT_TRUE(window->layoutPending());
    window->layoutTree();
    EXPECT_EQ(view->layouts, 2);
    EXPECT_EQ(child->frame(), (gfx::Rect{0, 0, 40, 40}));

    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 3);
}

TEST(ViewTest, MovingInAndOutOfAWindowIsReported) {
    auto window = Window::create({0, 0, 100, 100});
    auto container = View::create();
    auto view = std::make_shared<EventRecordingView>();
    container->addSubview(view);
    EXPECT_TRUE(view->windowMoves.empty());
    window->addSubview(container);
    container->removeFromSuperview();
    EXPECT_EQ(view->windowMoves, (std::vector<bool>{true, false}));
}

TEST(ViewTest, WindowRootViewFillsIt) {
    auto window = Window::create({0, 0, 375, 667});
    auto root = View::create();
    window->setRootView(root);
    EXPECT_EQ(root->frame(), window->bounds());
    window->setFrame({0, 0, 320, 480});
    window->layoutTree();
    EXPECT_EQ(root->frame(), (gfx::Rect{0, 0, 320, 480}));
    auto other = View::create();
    window->setRootView(other);
    EXPECT_EQ(root->superview(), nullptr);
    EXPECT_EQ(window->subviews().front(), other);
}

} // namespace
} // namespace ui
