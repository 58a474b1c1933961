#include "app/BaseUI/QVNotificationDisplayManager.h"

#include <gtest/gtest.h>

#include "app/BaseUI/QVNotificationBar.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerState.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

using namespace std::chrono_literals;

class QVNotificationDisplayManagerTest : public ::testing::Test {
protected:
    QVNotificationDisplayManagerTest() {
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
        below_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, 375, 200});
        below_->addHandler(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { ++belowTaps_; });
        window_->addSubview(below_);
        manager().resetForTesting(window_);
    }
    ~QVNotificationDisplayManagerTest() override {
        manager().resetForTesting(nullptr);
        window_->setHidden(true);
    }
    static QVNotificationDisplayManager& manager() { return QVNotificationDisplayManager::sharedManager(); }

    // Moves the clock to `ms` after the test's start, frame by frame.
    void runTo(int ms) {
        while (elapsed_ + 16 <= ms) {
            clock_.advance(16ms);
            elapsed_ += 16;
        }
        clock_.advance(std::chrono::milliseconds(ms - elapsed_));
        elapsed_ = ms;
    }
    // The bars in the window, back to front, by text.
    std::vector<std::string> barsShown() const {
        std::vector<std::string> texts;
        for (const auto& view : window_->subviews()) {
            if (auto bar = std::dynamic_pointer_cast<QVNotificationBar>(view)) texts.push_back(bar->content());
        }
        return texts;
    }
    std::shared_ptr<QVNotificationBar> barShowing(const std::string& text) const {
        for (const auto& view : window_->subviews()) {
            auto bar = std::dynamic_pointer_cast<QVNotificationBar>(view);
            if (bar && bar->content() == text) return bar;
        }
        return nullptr;
    }
    // Where the bar's top edge is on screen now (animations included).
    static double shownTop(const ui::View& view) {
        auto state = view.presentationState();
        return state.position.y - state.bounds.height() * state.anchorPoint.y;
    }

    base::ScopedVirtualClock clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::Button> below_;
    int belowTaps_ = 0;
    int elapsed_ = 0;
};

TEST_F(QVNotificationDisplayManagerTest, DefaultBarsFollowOneAnotherAboutTwoSecondsApart) {
    const double level = window_->windowLevel();
    manager().showNotificationWithContent("一");
    manager().showNotificationWithContent("二");
    manager().showNotificationWithContent("三");
    EXPECT_EQ(barsShown(), std::vector<std::string>{"一"});
    EXPECT_EQ(window_->windowLevel(), ui::Window::kLevelStatusBar) << "the bars cover the status bar";
    runTo(600);
    auto first = barShowing("一");
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(shownTop(*first), 0);
    // Below the status bar's clock: 40 points of text under its 20.
    EXPECT_DOUBLE_EQ(first->frame().height(), 60);
    EXPECT_DOUBLE_EQ(first->frame().width(), 375);
    first->layoutIfNeeded();
    EXPECT_GE(first->contentLabel()->frame().minY(), ui::StatusBar::kHeight);

    struct Moment {
        int ms;
        std::vector<std::string> shown;
    };
    const std::vector<Moment> moments = {
        {1990, {"一"}}, {2010, {"一", "二"}}, {2600, {"二"}}, {3990, {"二"}}, {4010, {"二", "三"}}, {4600, {"三"}},
        {6600, {}},
    };
    for (const auto& moment : moments) {
        runTo(moment.ms);
        EXPECT_EQ(barsShown(), moment.shown) << "at " << moment.ms << " ms";
    }
    EXPECT_EQ(window_->windowLevel(), level) << "the level comes back after the last bar";
    EXPECT_EQ(manager().status(), QVNotificationDisplayManager::kReady);
}

TEST_F(QVNotificationDisplayManagerTest, BarsKeepTheirTextBelowTheStatusBarClock) {
    struct Case {
        bool statusBarHidden;
        std::int64_t level;
        double height, textTop;
    } cases[] = {{false, QVNotificationDisplayManager::kDisplayLevelDefault, 60, 25},
                 {false, QVNotificationDisplayManager::kDisplayLevelSystem, 60, 25},
                 {true, QVNotificationDisplayManager::kDisplayLevelDefault, 40, 5}};
    int at = 0;
    for (const auto& c : cases) {
        ui::StatusBar::shared().setHidden(c.statusBarHidden);
        manager().showNotificationWithContentDisplayLevel("提示:你已被管理员踢出频道", c.level);
        runTo(at += 600);
        auto bar = barShowing("提示:你已被管理员踢出频道");
        ASSERT_TRUE(bar);
        bar->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(bar->frame().height(), c.height) << c.statusBarHidden;
        EXPECT_DOUBLE_EQ(shownTop(*bar), 0);
        EXPECT_DOUBLE_EQ(bar->contentLabel()->frame().minY(), c.textTop);
        if (bar->displayCloseButton()) {
            EXPECT_GE(bar->closeButton()->frame().minY(), c.textTop - 5);
        }
        manager().hideSystemNotifications();
        runTo(at += 3000);
    }
    ui::StatusBar::shared().setHidden(false);
}

TEST_F(QVNotificationDisplayManagerTest, ASystemBarStaysWithItsCloseButtonAndLetsOtherTapsThrough) {
    manager().showNotificationWithContent("默认");
    manager().showNotificationWithContentDisplayLevel("正在使用移动网络,可能会产生网络流量",
                                                      QVNotificationDisplayManager::kDisplayLevelSystem);
    EXPECT_EQ(barsShown(), (std::vector<std::string>{"默认", "正在使用移动网络,可能会产生网络流量"}));
    runTo(5000);
    auto bar = barShowing("正在使用移动网络,可能会产生网络流量");
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->displayCloseButton());
    EXPECT_EQ(barsShown().size(), 1u) << "the default bar went, the system one stays";

    // A tap on the text reaches the view below.
    ui::testing::Finger finger(*window_, clock_);
    finger.down({100, 20});
    finger.up();
    EXPECT_EQ(belowTaps_, 1);

    bar->closeButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    runTo(6000);
    EXPECT_TRUE(barsShown().empty());
    EXPECT_TRUE(manager().systemlNotifications().empty());
    EXPECT_EQ(window_->windowLevel(), ui::Window::kLevelNormal);
}

TEST_F(QVNotificationDisplayManagerTest, HidingSystemBarsRemovesThemAll) {
    manager().showNotificationWithContentDisplayLevel("甲", QVNotificationDisplayManager::kDisplayLevelSystem);
    manager().showNotificationWithContentDisplayLevel("乙", QVNotificationDisplayManager::kDisplayLevelSystem);
    manager().showNotificationWithContentDisplayLevel("丙", 7);  // no such level: never shown
    runTo(600);
    EXPECT_EQ(barsShown(), (std::vector<std::string>{"甲", "乙"}));
    EXPECT_DOUBLE_EQ(barShowing("甲")->frame().minY(), barShowing("乙")->frame().minY());
    manager().hideSystemNotifications();
    runTo(1200);
    EXPECT_TRUE(barsShown().empty());
    EXPECT_EQ(window_->windowLevel(), ui::Window::kLevelNormal);
}

TEST_F(QVNotificationDisplayManagerTest, ClosingADefaultBarCancelsItsTimedSlideOut) {
    // The closing style stays for later default posts.
    manager().showNotificationWithContent("先", QVNotificationBar::kBarStyleClosable);
    manager().showNotificationWithContent("后");
    EXPECT_EQ(manager().currentBarStyle(), QVNotificationBar::kBarStyleClosable);
    runTo(600);
    auto first = barShowing("先");
    ASSERT_TRUE(first);
    first->closeButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    runTo(1200);
    auto second = barShowing("后");
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->displayCloseButton());
    // When the closed bar's stay would have ended, the next one stays put.
    for (int ms = 1900; ms <= 2500; ms += 100) {
        runTo(ms);
        ASSERT_EQ(barShowing("后"), second) << ms;
        EXPECT_DOUBLE_EQ(shownTop(*second), 0) << ms;
    }
    runTo(3300);
    EXPECT_TRUE(barsShown().empty());
}

TEST_F(QVNotificationDisplayManagerTest, EndedManagerDropsPosts) {
    manager().showNotificationWithContent("在");
    manager().showNotificationWithContent("等");
    manager().endDisplay();
    manager().showNotificationWithContent("丢");
    runTo(3000);
    EXPECT_TRUE(barsShown().empty());
    EXPECT_TRUE(manager().notifications().empty());
}

} // namespace
