#include "app/LaunchScreen/QVLRootView.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/base/ScopedVirtualClock.h"

namespace {

using namespace std::chrono_literals;

class QVLRootViewTest : public ::testing::Test {
protected:
    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 10ms) clock.advance(10ms);
    }
    base::ScopedVirtualClock clock;
    std::shared_ptr<QVLRootView> root = QVLRootView::create({0, 0, 375, 667});
};

TEST_F(QVLRootViewTest, TheFirstViewShowsAtOnceAndTheSameViewAgainChangesNothing) {
    auto first = ui::View::create({5, 5, 10, 10});
    root->showView(first);
    EXPECT_EQ(root->displayedView(), first);
    EXPECT_EQ(first->frame(), root->bounds());
    EXPECT_FALSE(first->hasAnimations());
    root->showView(first);
    EXPECT_EQ(root->subviews().size(), 1u);
    EXPECT_FALSE(first->hasAnimations());
}

TEST_F(QVLRootViewTest, ANextViewGoesBelowWhileTheShownOneFadesOverOnePointThreeFiveSeconds) {
    auto first = ui::View::create();
    auto second = ui::View::create();
    root->showView(first);
    root->showView(second);
    ASSERT_EQ(root->subviews().size(), 2u);
    EXPECT_EQ(root->subviews().front(), second);
    EXPECT_EQ(root->displayedView(), first) << "until the fade ends";
    run(1340ms);
    EXPECT_TRUE(first->superview());
    // Gone once the fade's completion has run, within a few frames.
    run(100ms);
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(root->displayedView(), second);
}

TEST_F(QVLRootViewTest, ADelayedShowDoesNothingOnceTheRootViewIsGone) {
    auto view = ui::View::create();
    root->showViewDelay(view, 0.5);
    run(490ms);
    EXPECT_FALSE(view->superview());
    run(20ms);
    EXPECT_EQ(root->displayedView(), view);

    auto other = ui::View::create();
    root->showViewDelay(other, 0.5);
    root.reset();
    run(600ms);
    EXPECT_FALSE(other->superview());
}

} // namespace
