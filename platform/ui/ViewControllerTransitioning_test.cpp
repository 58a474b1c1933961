// Custom presentations on the virtual clock: the animator moves the views in
// a container over the presenter, dims its tint, and may be called off.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewControllerTransitioning.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// A sheet that slides its view up from below and back down, dimming the presenter.
class SlidingSheet : public ViewController,
                     public ViewControllerTransitioningDelegate,
                     public ViewControllerAnimatedTransitioning {
public:
    SlidingSheet() {
        setModalPresentationStyle(ModalPresentationStyle::Custom);
        appearanceTrace = [this](const char* call, bool) { calls.emplace_back(call); };
    }
    std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForPresentedController(
        const std::shared_ptr<ViewController>&, const std::shared_ptr<ViewController>&) override {
        return std::dynamic_pointer_cast<SlidingSheet>(self());
    }
    std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForDismissedController(
        const std::shared_ptr<ViewController>&) override {
        return std::dynamic_pointer_cast<SlidingSheet>(self());
    }
    double transitionDuration(const TransitionContext&) const override { return 0.25; }
    void animateTransition(const std::shared_ptr<TransitionContext>& context) override {
        auto presenter = context->isPresenting() ? context->fromViewController() : context->toViewController();
        const auto& container = context->containerView();
        auto sheet = view();
        if (context->isPresenting()) {
            sheet->setFrame(container->bounds());
            container->addSubview(sheet);
            presenter->view()->setTintAdjustmentMode(View::TintAdjustmentMode::Dimmed);
            sheet->setFrame({0, container->bounds().height(), sheet->bounds().width(), sheet->bounds().height()});
            View::animateWithSpring(0.25, 0, 0.75, 0.5, AnimationOptions::None,
                                    [sheet] { sheet->setFrame({0, 0, sheet->bounds().width(), sheet->bounds().height()}); },
                                    [context](bool) { context->completeTransition(!context->transitionWasCancelled()); });
        } else {
            View::animate(0.25, 0, AnimationOptions::None, [sheet, container, presenter] {
                sheet->setFrame({0, container->bounds().height(), sheet->bounds().width(), sheet->bounds().height()});
                presenter->view()->setTintAdjustmentMode(View::TintAdjustmentMode::Automatic);
            }, [context](bool) { context->completeTransition(!context->transitionWasCancelled()); });
        }
    }
    std::vector<std::string> calls;
};

class TransitioningTest : public ::testing::Test {
protected:
    TransitioningTest() {
        window = Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
        window->setRootViewController(root);
        sheet->setTransitioningDelegate(sheet);
    }
    ~TransitioningTest() override { window->setHidden(true); }
    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 16ms) clock.advance(16ms);
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<Window> window;
    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    std::shared_ptr<SlidingSheet> sheet = std::make_shared<SlidingSheet>();
};

TEST_F(TransitioningTest, TheSheetRisesInAContainerOverTheDimmedPresenterAndLeavesWithIt) {
    bool presented = false;
    root->presentViewController(sheet, true, [&] { presented = true; });
    auto container = sheet->view()->superview();
    ASSERT_TRUE(container);
    EXPECT_EQ(container->superview(), window);
    EXPECT_TRUE(root->view()->isTintDimmed());
    EXPECT_EQ(sheet->presentingViewController(), root);
    run(32ms);
    double midway = sheet->view()->presentationState().position.y - 667.0 / 2;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 667);
    EXPECT_FALSE(presented);
    run(400ms);
    EXPECT_TRUE(presented);
    EXPECT_FALSE(root->view()->hidden()) << "the presenter stays on screen under a custom presentation";
    EXPECT_EQ(sheet->view()->frame().minY(), 0);
    EXPECT_EQ(sheet->calls, (std::vector<std::string>{"viewWillAppear", "viewDidAppear"}));

    bool dismissed = false;
    sheet->dismissViewController(true, [&] { dismissed = true; });
    EXPECT_FALSE(dismissed);
    run(400ms);
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(container->superview()) << "the container leaves with the sheet";
    EXPECT_FALSE(sheet->view()->superview());
    EXPECT_FALSE(root->view()->isTintDimmed());
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(sheet->presentingViewController());
}

TEST_F(TransitioningTest, APresentationCalledOffTakesTheSheetAwayAndTheNextOneMayStart) {
    bool presented = false;
    root->presentViewController(sheet, true, [&] { presented = true; });
    run(100ms);
    ASSERT_TRUE(sheet->activeTransition());
    sheet->activeTransition()->cancelTransition();
    run(300ms);
    EXPECT_FALSE(presented) << "a cancelled presentation never reports done";
    EXPECT_FALSE(sheet->view()->superview());
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(sheet->activeTransition());
    EXPECT_EQ(sheet->calls, (std::vector<std::string>{"viewWillAppear", "viewWillDisappear", "viewDidDisappear"}));
    root->presentViewController(sheet, false);
    EXPECT_EQ(root->presentedViewController(), sheet);
    EXPECT_TRUE(sheet->view()->superview());
}

TEST_F(TransitioningTest, ADismissalCalledOffLeavesTheSheetShown) {
    root->presentViewController(sheet, false);
    sheet->calls.clear();
    bool dismissed = false;
    sheet->dismissViewController(true, [&] { dismissed = true; });
    sheet->activeTransition()->cancelTransition();
    run(400ms);
    EXPECT_FALSE(dismissed);
    EXPECT_EQ(root->presentedViewController(), sheet);
    EXPECT_TRUE(sheet->view()->superview());
    EXPECT_EQ(sheet->calls,
              (std::vector<std::string>{"viewWillDisappear", "viewWillAppear", "viewDidAppear"}));
    // A second try goes through.
    sheet->dismissViewController(false);
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(TransitioningTest, ACustomStyleWithoutAnimatorShowsAtOnceInItsContainer) {
    auto plain = std::make_shared<ViewController>();
    plain->setModalPresentationStyle(ModalPresentationStyle::Custom);
    root->presentViewController(plain, true);
    ASSERT_TRUE(plain->view()->superview());
    EXPECT_EQ(plain->view()->superview()->superview(), window);
    EXPECT_EQ(plain->view()->frame(), window->bounds());
    EXPECT_FALSE(root->view()->hidden());
    plain->dismissViewController(true);
    EXPECT_FALSE(plain->view()->superview());
    EXPECT_FALSE(root->presentedViewController());
}

} // namespace
} // namespace ui
