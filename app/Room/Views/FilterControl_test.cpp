#include "app/Room/Views/FilterControl.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

using ui::testing::Finger;

class FilterControlTest : public ::testing::Test {
protected:
    FilterControlTest() {
        window = ui::Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
        root = ui::View::create(window->bounds());
        window->setRootView(root);
    }
    ~FilterControlTest() override { window->setHidden(true); }
    std::shared_ptr<FilterControl> place(std::shared_ptr<FilterControl> control) {
        root->addSubview(control);
        control->addHandler(ui::ControlEvent::ValueChanged, [this](ui::Control&) { ++valueChanges; });
        window->layoutIfNeeded();
        return control;
    }
    gfx::Point inWindow(const FilterControl& control, gfx::Point p) { return control.convertPointToView(p, nullptr); }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> root;
    int valueChanges = 0;
    const std::vector<std::string> fiveTitles{"1", "10", "66", "99", "520"};
};

TEST_F(FilterControlTest, StopsSpreadBetweenTheMarginsAndTheHeightIsAlways70) {
    auto control = FilterControl::initWithFrame({0, 100, 300, 20});
    control->build(fiveTitles);
    EXPECT_EQ(control->frame().height(), 70);
    const double xs[] = {35, 92.5, 150, 207.5, 265};
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(control->getCenterPointForIndex(i).x, xs[i]) << i;
        EXPECT_DOUBLE_EQ(control->getCenterPointForIndex(i).y, 15);
    }
    EXPECT_DOUBLE_EQ(control->oneSlotSize(), 57.25);
    ASSERT_EQ(control->lbls().size(), 5u);
    EXPECT_EQ(control->lbls()[4]->tag(), FilterControl::kLabelTag + 4);
    EXPECT_DOUBLE_EQ(control->lbls()[2]->center().x, 150);
    EXPECT_DOUBLE_EQ(control->lbls()[2]->center().y, 60);
}

TEST_F(FilterControlTest, FewerThanTwoTitlesKeepEveryStopAtTheLeftMargin) {
    for (const auto& titles : {std::vector<std::string>{}, std::vector<std::string>{"1"}}) {
        auto control = FilterControl::initWithFrame({0, 0, 300, 70});
        control->build(titles);
        EXPECT_DOUBLE_EQ(control->getCenterPointForIndex(0).x, 35);
        EXPECT_EQ(control->getSelectedTitleInPoint({250, 30}), 0);
    }
}

TEST_F(FilterControlTest, StopsBeyondTheAvailableOnesCannotBeChosen) {
    auto control = place(FilterControl::initWithFrame({0, 100, 300, 70}));
    control->build(fiveTitles);
    control->setTitlesAvailable(3);
    control->setSelectedIndex(1);
    Finger::wait(clock, 30);
    ASSERT_EQ(control->selectedIndex(), 1);
    const double handleX = control->handler()->center().x;
    // A tap on stop 4: nothing moves.
    Finger finger(*window, clock);
    finger.down(inWindow(*control, {265, 40}));
    finger.up();
    Finger::wait(clock, 30);
    EXPECT_EQ(control->selectedIndex(), 1);
    EXPECT_DOUBLE_EQ(control->handler()->center().x, handleX);
    EXPECT_EQ(control->lbls()[4]->textColor(), gfx::Color::fromRgb(0xC9C9C9));
    EXPECT_EQ(control->lbls()[1]->textColor(), gfx::Color::fromRgb(0x1069B2));
    EXPECT_EQ(control->lbls()[0]->textColor(), gfx::Color::fromRgb(0x6AB2D5));
    // A tap on stop 2 chooses it.
    finger.down(inWindow(*control, {150, 40}));
    finger.up();
    Finger::wait(clock, 30);
    EXPECT_EQ(control->selectedIndex(), 2);
    EXPECT_DOUBLE_EQ(control->handler()->center().x, 150);
    EXPECT_GT(valueChanges, 0);
}

TEST_F(FilterControlTest, DraggingTheHandlePastTheEndStopsItsCentreAtTheLastStop) {
    auto control = place(FilterControl::initWithFrame({0, 100, 300, 70}));
    control->build(fiveTitles);
    control->setTitlesAvailable(5);
    control->setSelectedIndex(0);
    Finger::wait(clock, 30);
    Finger finger(*window, clock);
    finger.down(control->handler()->convertPointToView(control->handler()->bounds().center(), nullptr));
    finger.moveTo(inWindow(*control, {400, 30}), 10);
    EXPECT_DOUBLE_EQ(control->handler()->center().x, 300 - 35);
    EXPECT_EQ(control->selectingIndex(), 4);
    finger.up();
    Finger::wait(clock, 30);
    EXPECT_EQ(control->selectedIndex(), 4);
}

TEST_F(FilterControlTest, AControlMadeWithItsTitlesKeepsNoLabelsToRecolour) {
    auto control = FilterControl::initWithFrameTitles({0, 0, 300, 70}, fiveTitles);
    EXPECT_TRUE(control->lbls().empty());
    EXPECT_EQ(control->handler()->bounds().width(), 65);
    auto label = std::dynamic_pointer_cast<ui::Label>(control->viewWithTag(FilterControl::kLabelTag + 3));
    ASSERT_TRUE(label);
    const auto before = label->textColor();
    control->setTitlesAvailable(2);
    EXPECT_EQ(label->textColor(), before);
}

} // namespace
