#include "app/Tools/Views/QVNavTabbar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/GradientView.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

using namespace std::chrono_literals;

class QVNavTabbarTest : public ::testing::Test {
protected:
    QVNavTabbarTest() {
        window = ui::Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
        root = ui::View::create(window->bounds());
        window->setRootView(root);
    }
    ~QVNavTabbarTest() override { window->setHidden(true); }
    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 10ms) clock.advance(10ms);
    }
    // A bar whose tabs have exactly these widths.
    std::shared_ptr<QVNavTabbar> barWithWidths(const std::vector<double>& widths) {
        auto bar = QVNavTabbar::create({0, 100, 375, 44});
        std::vector<std::string> items(widths.size(), "关注");
        bar->setItems(items);
        double x = 0;
        for (std::size_t i = 0; i < widths.size(); ++i) {
            bar->buttons()[i]->setFrame({x, 0, widths[i], 44});
            x += widths[i];
        }
        // The row as wide as its tabs.
        bar->scrollView()->setContentSize({x, 44});
        bar->setFrame({0, 100, x, 44});
        root->addSubview(bar);
        return bar;
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> root;
};

TEST_F(QVNavTabbarTest, TwoShortTitlesAreCentredAsAGroupWithTheIndicatorUnderTheFirst) {
    auto bar = QVNavTabbar::create({0, 0, 375, 44});
    bar->setItems({"热门", "关注"});
    double content = bar->scrollView()->contentSize().width;
    ASSERT_LT(content, 375);
    EXPECT_EQ(bar->scrollContainer()->frame(), (gfx::Rect{(375 - content) / 2, 0, content, 44}));
    EXPECT_EQ(bar->gradientMask()->frame().size, (gfx::Size{content, 44}));
    const auto& first = bar->buttons()[0];
    EXPECT_DOUBLE_EQ(bar->indicator()->center().x, first->center().x);
    EXPECT_DOUBLE_EQ(bar->indicator()->frame().size.width, first->frame().size.width - 20);
    EXPECT_DOUBLE_EQ(bar->indicator()->frame().maxY(), 44);
    EXPECT_DOUBLE_EQ(first->alpha(), 1);
    EXPECT_DOUBLE_EQ(bar->buttons()[1]->alpha(), 0.5);
}

TEST_F(QVNavTabbarTest, ProgressMovesTheAlphasAndTheIndicatorBetweenTabs) {
    auto bar = barWithWidths({60, 100, 80});
    struct Case {
        double progress;
        std::vector<double> alphas;
        double indicatorWidth;
        double indicatorCenter;
    };
    const Case cases[] = {
        {-0.5, {1, 0.5, 0.5}, 40, 30},
        {0.5, {0.75, 0.75, 0.5}, 60, 70},   // widths 60 and 100: 80 - 20, halfway between centres 30 and 110
        {1.5, {0.5, 0.75, 0.75}, 70, 155},  // widths 100 and 80
        {7, {0.5, 0.5, 1}, 60, 200},
    };
    for (const auto& c : cases) {
        bar->setIndexProgress(c.progress);
        for (std::size_t i = 0; i < c.alphas.size(); ++i) {
            EXPECT_DOUBLE_EQ(bar->buttons()[i]->alpha(), c.alphas[i]) << c.progress << " tab " << i;
        }
        EXPECT_DOUBLE_EQ(bar->indicator()->frame().size.width, c.indicatorWidth) << c.progress;
        EXPECT_DOUBLE_EQ(bar->indicator()->center().x, c.indicatorCenter) << c.progress;
    }
    EXPECT_EQ(bar->selectedIndex(), 0u) << "progress alone selects nothing";
}

TEST_F(QVNavTabbarTest, EndingAnUpdateSelectsTheWholePartOfTheLastProgress) {
    auto bar = barWithWidths({60, 100, 80, 90});
    bar->beginUpdates();
    EXPECT_TRUE(bar->isUpdating());
    EXPECT_FALSE(bar->userInteractionEnabled());
    bar->setIndexProgress(2.9);
    bar->endUpdates();
    EXPECT_EQ(bar->selectedIndex(), 2u);
    EXPECT_FALSE(bar->isUpdating());
    EXPECT_TRUE(bar->userInteractionEnabled());
}

TEST_F(QVNavTabbarTest, ATapOnAnotherTabSelectsItAndRunsTheActionButNotOnTheSelectedOne) {
    auto bar = barWithWidths({60, 100, 80});
    std::vector<std::string> actions;
    bar->setSelectedAction([&](std::size_t index, const std::string& item) {
        actions.push_back(std::to_string(index) + " " + item);
    });
    auto tapTab = [&](std::size_t i) {
        gfx::Rect r = bar->buttons()[i]->convertRectToView(bar->buttons()[i]->bounds(), nullptr);
        ui::testing::Finger finger(*window, clock);
        finger.down({r.midX(), r.midY()});
        finger.up();
    };
    tapTab(0);
    EXPECT_TRUE(actions.empty());
    EXPECT_FALSE(bar->indicator()->hasAnimations());

    tapTab(2);
    EXPECT_EQ(actions, (std::vector<std::string>{"2 关注"}));
    EXPECT_EQ(bar->selectedIndex(), 2u);
    EXPECT_FALSE(bar->userInteractionEnabled());
    run(400ms);
    EXPECT_TRUE(bar->userInteractionEnabled());
    EXPECT_DOUBLE_EQ(bar->buttons()[2]->alpha(), 1);
    EXPECT_DOUBLE_EQ(bar->buttons()[0]->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(bar->indicator()->frame().size.width, 60);
}

} // namespace
