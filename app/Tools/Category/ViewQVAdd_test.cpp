#include "app/Tools/Category/ViewQVAdd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/Tools/Category/LayerQVAdd.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;

class ViewQVAddTest : public ::testing::Test {
protected:
    ViewQVAddTest() {
        window = ui::Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
        root = ui::View::create(window->bounds());
        window->setRootView(root);
    }
    ~ViewQVAddTest() override { window->setHidden(true); }
    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 10ms) clock.advance(10ms);
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> root;
};

TEST_F(ViewQVAddTest, EdgeSettersMoveTheFrameAndKeepTheSize) {
    auto view = ui::View::create({5, 6, 30, 40});
    setRight(*view, 100);
    EXPECT_EQ(view->frame(), (gfx::Rect{70, 6, 30, 40}));
    setBottom(*view, 100);
    EXPECT_EQ(view->frame(), (gfx::Rect{70, 60, 30, 40}));
    setCenterX(*view, 10);
    EXPECT_DOUBLE_EQ(left(*view), -5);
    setWidth(*view, 50);
    EXPECT_EQ(origin(*view), (gfx::Point{-5, 60}));
    // The layer's centre comes from the frame.
    LayerQVAdd::setCenterY(*view, 200);
    EXPECT_DOUBLE_EQ(top(*view), 180);
}

TEST_F(ViewQVAddTest, TheTextHudReplacesTheLastOneAndHidesAfterOnePointTwoSeconds) {
    showTimedHUD(root, false, "第一条");
    showTimedHUD(root, false, "第二条");
    auto huds = ui::ProgressHUD::allHUDsForView(*root);
    ASSERT_EQ(huds.size(), 1u);  // the first went at once (not animated)
    auto label = std::dynamic_pointer_cast<ui::Label>(huds[0]->customView());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "第二条");
    EXPECT_DOUBLE_EQ(huds[0]->margin(), 10);
    run(1190ms);
    EXPECT_EQ(ui::ProgressHUD::allHUDsForView(*root).size(), 1u);
    run(20ms);
    EXPECT_TRUE(ui::ProgressHUD::allHUDsForView(*root).empty());

    showTimedHUD(root, false, "第三条");
    showTimedHUD(root, false, "");  // an empty text only removes
    EXPECT_TRUE(ui::ProgressHUD::allHUDsForView(*root).empty());
    EXPECT_EQ(showTimedHUDAndHideAfter(root, false, "", 1), nullptr);
    auto boxed = showTimedHUDAndHideAfter(root, false, "盒子", 1);
    ASSERT_TRUE(boxed);
    EXPECT_DOUBLE_EQ(boxed->yOffset(), 0);  // the screen is taller than 480 points
    showChrysanthemumHUD(root, false, 100, 200);
    auto spinner = ui::ProgressHUD::allHUDsForView(*root);
    ASSERT_EQ(spinner.size(), 1u);
    EXPECT_EQ(spinner[0]->frame(), (gfx::Rect{0, 100, 375, 200}));
    removeAllHUDViews(*root, false);
    EXPECT_TRUE(ui::ProgressHUD::allHUDsForView(*root).empty());
}

TEST_F(ViewQVAddTest, EdgeStripsAreDistinctAndLieOutsideAtTheBottomAndRight) {
    auto view = ui::View::create({0, 0, 100, 50});
    makeInsetShadowWithRadiusColorDirections(*view, 4, gfx::Color::blackColor(), {"bottom", "bottom", "right", "up"});
    ASSERT_EQ(view->subviews().size(), 1u);
    auto strips = view->subviews()[0];
    EXPECT_EQ(strips->tag(), kInsetShadowViewTag);
    ASSERT_EQ(strips->subviews().size(), 2u);
    // Each inserted at index 0: the last one named comes first.
    EXPECT_EQ(strips->subviews()[0]->frame(), (gfx::Rect{100, 0, 4, 50}));
    EXPECT_EQ(strips->subviews()[1]->frame(), (gfx::Rect{0, 50, 100, 4}));
    auto other = ui::View::create({0, 0, 10, 10});
    makeInsetShadowWithRadiusColorDirections(*other, 4, gfx::Color::blackColor(), {"middle"});
    ASSERT_EQ(other->subviews().size(), 1u);
    EXPECT_TRUE(other->subviews()[0]->subviews().empty());
}

TEST_F(ViewQVAddTest, VisibleAlphaMultipliesUpToTheWindow) {
    auto parent = ui::View::create({0, 0, 100, 100});
    parent->setAlpha(0.5);
    auto child = ui::View::create({0, 0, 10, 10});
    child->setAlpha(0.5);
    parent->addSubview(child);
    EXPECT_DOUBLE_EQ(visibleAlpha(*child), 0);  // no window
    root->addSubview(parent);
    EXPECT_DOUBLE_EQ(visibleAlpha(*child), 0.25);
    parent->setHidden(true);
    EXPECT_DOUBLE_EQ(visibleAlpha(*child), 0);
    EXPECT_DOUBLE_EQ(visibleAlpha(*window), 1);
}

TEST_F(ViewQVAddTest, TheControllerLookupWalksTheChainAndFallsBackToTheNormalWindowsRoot) {
    auto controller = std::make_shared<ui::ViewController>();
    window->setRootViewController(controller);
    auto inner = ui::View::create({0, 0, 10, 10});
    controller->view()->addSubview(inner);
    EXPECT_EQ(viewController(*inner), controller);
    EXPECT_EQ(viewControllerWithNeedViewOrViewController(*inner), controller);
    // Asked for a class nobody in the chain has: the root of the normal-level window,
    // even while an alert-level window is key.
    auto alertWindow = ui::Window::create({0, 0, 375, 667});
    alertWindow->setWindowLevel(ui::Window::kLevelAlert);
    alertWindow->makeKeyAndVisible();
    auto loose = ui::View::create();
    alertWindow->addSubview(loose);
    auto found = viewControllerWithNeedViewOrViewController<ui::Window>(*loose);
    EXPECT_EQ(found, alertWindow);
    struct Nothing : ui::Responder {};
    EXPECT_EQ(viewControllerWithNeedViewOrViewController<Nothing>(*loose), controller);
    alertWindow->setHidden(true);
}

TEST_F(ViewQVAddTest, ConversionCrossesWindowsThroughTheScreen) {
    auto other = ui::Window::create({0, 100, 375, 300});
    other->makeKeyAndVisible();
    auto a = ui::View::create({10, 20, 50, 50});
    root->addSubview(a);
    auto b = ui::View::create({5, 5, 50, 50});
    other->addSubview(b);
    EXPECT_EQ(convertPointToViewOrWindow(*a, {0, 0}, b.get()), (gfx::Point{5, -85}));
    EXPECT_EQ(convertPointFromViewOrWindow(*b, {0, 0}, a.get()), (gfx::Point{5, -85}));
    EXPECT_EQ(convertRectToViewOrWindow(*a, {0, 0, 10, 10}, b.get()), (gfx::Rect{5, -85, 10, 10}));
    EXPECT_EQ(convertPointToViewOrWindow(*other, {1, 2}, nullptr), (gfx::Point{1, 102}));
    // In one window it is the plain conversion.
    EXPECT_EQ(convertPointToViewOrWindow(*a, {0, 0}, root.get()), (gfx::Point{10, 20}));
    other->setHidden(true);
}

TEST_F(ViewQVAddTest, ThePdfSnapshotIsOnePageOfTheBounds) {
    auto view = ui::View::create({0, 0, 120, 80});
    view->setBackgroundColor(gfx::Color::fromRgb(0x336699));
    auto pdf = snapshotPDF(*view);
    ASSERT_TRUE(pdf);
    std::string text(pdf->begin(), pdf->end());
    EXPECT_EQ(text.substr(0, 5), "%PDF-");
    EXPECT_NE(text.find("/Count 1"), std::string::npos);
    EXPECT_NE(text.find("/MediaBox [ 0 0 120 80 ]"), std::string::npos);
    auto image = snapshotImage(*view);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (gfx::Size{120, 80}));
}

TEST_F(ViewQVAddTest, FadeAnimationNeedsADurationAndReplacesItself) {
    auto view = ui::View::create({0, 0, 10, 10});
    root->addSubview(view);
    LayerQVAdd::addFadeAnimationWithDuration(*view, 0, 0);
    EXPECT_FALSE(view->hasAnimations());
    LayerQVAdd::addFadeAnimationWithDuration(*view, 0.3, 1);
    LayerQVAdd::addFadeAnimationWithDuration(*view, 0.3, 7);
    EXPECT_EQ(view->animationKeys().size(), 1u);
    LayerQVAdd::removePreviousFadeAnimation(*view);
    EXPECT_FALSE(view->hasAnimations());
    LayerQVAdd::setTransformDepth(*view, -1.0 / 500);
    EXPECT_DOUBLE_EQ(LayerQVAdd::transformDepth(*view), -1.0 / 500);
    LayerQVAdd::setTransformTranslationZ(*view, 4);
    EXPECT_DOUBLE_EQ(LayerQVAdd::transformTranslationZ(*view), 4);
}

TEST_F(ViewQVAddTest, TheOnScreenTestNeedsASuperviewAndSomeOfTheScreen) {
    auto view = ui::View::create({10, 10, 50, 50});
    EXPECT_FALSE(isDisplayedInScreen(*view));
    root->addSubview(view);
    EXPECT_TRUE(isDisplayedInScreen(*view));
    view->setHidden(true);
    EXPECT_FALSE(isDisplayedInScreen(*view));
}

} // namespace
