#include "app/Tools/Views/QVPopContainerView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

using namespace std::chrono_literals;

class QVPopContainerViewTest : public ::testing::Test {
protected:
    QVPopContainerViewTest() {
        window = ui::Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
        parent = ui::View::create(window->bounds());
        window->setRootView(parent);
    }
    ~QVPopContainerViewTest() override { window->setHidden(true); }
    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 10ms) clock.advance(10ms);
    }
    void tap(gfx::Point at) {
        ui::testing::Finger finger(*window, clock);
        finger.down(at);
        finger.up();
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> parent;
    std::shared_ptr<QVPopContainerView> container = QVPopContainerView::create();
    std::vector<std::string> log;
};

TEST_F(QVPopContainerViewTest, APopUpSlidesUpOverADimmedBackgroundCoveringTheParent) {
    auto panel = ui::View::create({0, 0, 375, 200});
    container->showPopView(panel, parent, [&] { log.push_back("closed"); });
    EXPECT_EQ(container->frame(), parent->bounds());
    EXPECT_EQ(container->contentView(), panel);
    run(300ms);
    EXPECT_EQ(panel->frame(), (gfx::Rect{0, 467, 375, 200}));
    EXPECT_EQ(container->backgroundColor(), gfx::Color::fromWhite(0, 0.7));

    // The same pop-up again: neither run nor replaced.
    container->showPopView(panel, parent, [&] { log.push_back("replacement"); });
    container->close(false);
    EXPECT_EQ(log, (std::vector<std::string>{"closed"}));
    EXPECT_FALSE(container->superview());
    EXPECT_FALSE(panel->superview());
}

TEST_F(QVPopContainerViewTest, ASecondPopUpClosesTheFirstAtOnceBeforeItSlidesIn) {
    auto first = ui::View::create({0, 0, 375, 200});
    auto second = ui::View::create({0, 0, 375, 300});
    container->showPopView(first, parent, [&] { log.push_back("first closed"); });
    run(300ms);
    container->showPopView(second, parent, [&] { log.push_back("second closed"); });
    EXPECT_EQ(log, (std::vector<std::string>{"first closed"}));
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(container->contentView(), second);
    EXPECT_EQ(container->superview(), parent);
    run(300ms);
    EXPECT_EQ(second->frame().origin.y, 367);
}

TEST_F(QVPopContainerViewTest, ATapOnThePopUpKeepsItAndATapAboveClosesItThenRunsTheTapBlock) {
    auto panel = ui::View::create({0, 0, 375, 200});
    container->setTapCloseBlock([&] { log.push_back("tap close"); });
    container->showPopView(panel, parent, [&] { log.push_back("closed"); });
    run(300ms);
    tap({100, 600});
    run(300ms);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(container->contentView(), panel);

    tap({100, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"closed", "tap close"}));
    run(300ms);
    EXPECT_FALSE(container->superview());
    EXPECT_FALSE(container->contentView());
}

TEST_F(QVPopContainerViewTest, ClosingWithoutAnimationDuringTheSlideInRemovesBothAtOnce) {
    auto panel = ui::View::create({0, 0, 375, 200});
    container->showPopView(panel, parent, {});
    run(100ms);
    container->close(false);
    EXPECT_FALSE(panel->superview());
    EXPECT_FALSE(container->superview());
    run(300ms);
    EXPECT_FALSE(container->superview());
}

} // namespace
