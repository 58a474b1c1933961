#include "app/Tools/Views/QVScreenView.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

using namespace std::chrono_literals;

class QVScreenViewTest : public ::testing::Test {
protected:
    QVScreenViewTest() {
        window = ui::Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
        root = ui::View::create(window->bounds());
        window->setRootView(root);
    }
    ~QVScreenViewTest() override { window->setHidden(true); }
    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 10ms) clock.advance(10ms);
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> root;
};

TEST_F(QVScreenViewTest, ATouchAboveTheContentSlidesTheOverlayAwayAndOneInsideDoesNothing) {
    struct Case {
        double contentHeight;
        gfx::Point touch;
        bool closes;
    };
    const Case cases[] = {
        {200, {100, 100}, true},   // above the menu
        {200, {100, 600}, false},  // on the menu
        {0, {100, 660}, true},     // no content area: any touch
        {667, {100, 1}, false},    // all content: never by touch
    };
    for (const auto& c : cases) {
        auto overlay = QVScreenView::create(window->bounds());
        overlay->setContentHeight(c.contentHeight);
        root->addSubview(overlay);
        ui::testing::Finger finger(*window, clock);
        finger.down(c.touch);
        finger.up();
        run(400ms);
        EXPECT_EQ(overlay->superview() == nullptr, false) << "slides for 0.8 s, height " << c.contentHeight;
        run(500ms);
        EXPECT_EQ(overlay->superview() == nullptr, c.closes) << "height " << c.contentHeight;
        overlay->removeFromSuperview();
    }
}

} // namespace
