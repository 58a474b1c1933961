#include "app/Tools/Category/UIKitQVAdd.h"

#include <gtest/gtest.h>

#include <chrono>

#include "app/Tools/Category/TableViewQVAdd.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;

TEST(UIKitQVAddTest, AnEnlargedButtonTakesTapsOutsideItsBounds) {
    installButtonEnlargeEdgeHook();
    auto button = ui::Button::create(ui::ButtonType::Custom, {100, 100, 40, 40});
    EXPECT_EQ(enlargedRect(*button), (gfx::Rect{0, 0, 40, 40}));
    EXPECT_FALSE(button->pointInside({-5, -5}));
    setEnlargeEdge(*button, 10);
    EXPECT_EQ(enlargedRect(*button), (gfx::Rect{-10, -10, 60, 60}));
    EXPECT_TRUE(button->pointInside({-5, -5}));
    EXPECT_FALSE(button->pointInside({-11, 0}));
    setEnlargeEdgeWithTopRightBottomLeft(*button, 0, 20, 0, 0);
    EXPECT_TRUE(button->pointInside({55, 20}));
    EXPECT_FALSE(button->pointInside({20, -1}));
}

TEST(UIKitQVAddTest, ScrollingToTheEdgesKeepsTheOtherCoordinateAndDoesNotClamp) {
    struct Case {
        double contentHeight, boundsHeight, bottomInset, expected;
    } cases[] = {{300, 500, 0, -200}, {1000, 500, 0, 500}, {1000, 500, 20, 520}};
    for (const auto& c : cases) {
        auto table = ui::TableView::create({0, 0, 320, c.boundsHeight});
        table->setContentSize({320, c.contentHeight});
        table->setContentInset({0, 0, c.bottomInset, 0});
        scrollToBottomAnimated(*table, false);
        EXPECT_DOUBLE_EQ(table->contentOffset().y, c.expected) << c.contentHeight;
        EXPECT_DOUBLE_EQ(table->contentOffset().x, 0);
    }
    auto scroll = ui::ScrollView::create({0, 0, 320, 500});
    scroll->setContentSize({1000, 800});
    scroll->setContentInset({30, 7, 0, 0});
    scrollToTopAnimated(*scroll, false);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, -30);
    scrollToLeftAnimated(*scroll, false);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, -7);
    scrollToRightAnimated(*scroll, false);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 680);
}

TEST(UIKitQVAddTest, TheHideBarFlagIsNoUntilSet) {
    auto shared = std::make_shared<ui::ViewController>();
    EXPECT_FALSE(hidesNavigationBarWhenPushed(*shared));
    setHidesNavigationBarWhenPushed(*shared, true);
    EXPECT_TRUE(hidesNavigationBarWhenPushed(*shared));
}

TEST(UIKitQVAddTest, EveryNavigationControllerIsPortraitOnlyAndTakesItsTopScreensStatusBar) {
    installNavigationControllerQVAddHooks();
    base::ScopedVirtualClock clock;
    auto window = ui::Window::create({0, 0, 375, 667});
    window->makeKeyAndVisible();
    auto root = std::make_shared<ui::ViewController>();
    auto nav = ui::NavigationController::create(root);
    window->setRootViewController(nav);
    EXPECT_EQ(nav->supportedInterfaceOrientations(), ui::OrientationMask::Portrait);
    EXPECT_FALSE(nav->shouldAutorotate());
    EXPECT_EQ(nav->preferredInterfaceOrientationForPresentation(), ui::InterfaceOrientation::Portrait);
    EXPECT_EQ(nav->childViewControllerForStatusBarStyle(), root);

    // A pop on a stack of one gives nothing and still runs the transition.
    EXPECT_EQ(popViewControllerAnimatedWithTransition(*nav, ui::AnimationOptions::TransitionCurlDown), nullptr);
    EXPECT_TRUE(nav->view()->hasAnimations());
    for (int i = 0; i < 40; ++i) clock.advance(16ms);
    EXPECT_FALSE(nav->view()->hasAnimations());
    auto next = std::make_shared<ui::ViewController>();
    pushViewControllerAnimatedWithTransition(*nav, next, ui::AnimationOptions::TransitionFlipFromLeft);
    EXPECT_EQ(nav->topViewController(), next);
    EXPECT_TRUE(nav->view()->hasAnimations());
    window->setHidden(true);
}

class PlainCell : public ui::TableViewCell {
public:
    using ui::TableViewCell::TableViewCell;
};

TEST(UIKitQVAddTest, CellsAreNamedAfterTheirClassAndLoadFromTheirInterfaceFile) {
    EXPECT_EQ(cellIdentifier<PlainCell>(), "(anonymous namespace)::PlainCell");
    auto cell = loadFromCellStyle<PlainCell>(ui::TableViewCellStyle::Subtitle);
    EXPECT_EQ(cell->reuseIdentifier(), cellIdentifier<PlainCell>());
    EXPECT_EQ(loadFromXib<PlainCell>(), nullptr);  // no file registered
    static ui::InterfaceFileRegistration file(cellIdentifier<PlainCell>(), [](const base::ObjectPtr&) {
        return std::vector<base::ObjectPtr>{ui::View::create(),
                                            std::make_shared<PlainCell>(ui::TableViewCellStyle::Default, "nib")};
    });
    auto loaded = loadFromXib<PlainCell>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->reuseIdentifier(), "nib");

    cell->setFrame({0, 0, 320, 44});
    auto holder = ui::View::create({0, 0, 320, 44});
    createSeparatorOfView(*cell, holder.get(), 0, 15);
    ASSERT_EQ(holder->subviews().size(), 1u);
    EXPECT_EQ(holder->subviews()[0]->frame(), (gfx::Rect{15, 0, 305, 0.5}));
    createSeparatorOfView(*cell, nullptr, 0, 0);
}

} // namespace
