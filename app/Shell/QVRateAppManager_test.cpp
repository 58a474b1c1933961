#include "app/Shell/QVRateAppManager.h"

#include <gtest/gtest.h>

#include "app/NetWork/QVAnalytics.h"
#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "app/QVCore/testing/RecordingAppNavigator.h"
#include "platform/base/Application.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;

class QVRateAppManagerTest : public qvcore_testing::CoreTestEnvironment {
protected:
    void SetUp() override {
        CoreTestEnvironment::SetUp();
        ui::AlertCenter::shared().reset();
        QVAnalytics::shared().resetForTesting();
        base::Application::shared().clearOpenedURLs();
        QVRateAppManager::setFeedbackScreenFactory(nullptr);
        QVApp::sharedApp().setNavigator(navigator_);
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        ui::AlertCenter::shared().reset();
        QVRateAppManager::setFeedbackScreenFactory(nullptr);
        window_->setHidden(true);
        CoreTestEnvironment::TearDown();
    }
    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 16ms) clock_.advance(16ms);
    }
    // Counts launches up to `last`; the launches at which the prompt showed.
    std::vector<int> launchUntil(int first, int last) {
        std::vector<int> shown;
        for (int launch = first; launch <= last; ++launch) {
            QVRateAppManager::sharedManager()->checkRateTheApp();
            if (ui::AlertCenter::shared().current()) {
                shown.push_back(launch);
                return shown;
            }
        }
        return shown;
    }
    void tapButton(int index) {
        auto entry = ui::AlertCenter::shared().current();
        ASSERT_TRUE(entry);
        entry->content.tapped(index);
        run(300ms);
    }

    base::ScopedVirtualClock clock_;
    std::shared_ptr<RecordingAppNavigator> navigator_ = std::make_shared<RecordingAppNavigator>();
    std::shared_ptr<ui::Window> window_;
};

TEST_F(QVRateAppManagerTest, FirstAtTheFifthLaunchThenEveryTwentiethAfterLater) {
    EXPECT_EQ(launchUntil(1, 5), std::vector<int>{5});
    auto entry = ui::AlertCenter::shared().current();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->content.title, kQVRateAppAlertTitle);
    EXPECT_EQ(entry->content.message, "");
    std::vector<std::string> titles;
    for (const auto& button : entry->content.buttons) titles.push_back(button.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"以后再说", "去鼓励一下", "我要反馈"}));

    tapButton(0);
    EXPECT_EQ(QVRateAppManager::sharedManager()->checkCount(), 0);
    EXPECT_EQ(QVAnalytics::shared().countOfEvent("click_nexttime_for_rate"), 1u);
    EXPECT_EQ(launchUntil(6, 25), std::vector<int>{25});
    // The counters outlive the process.
    restartProcess();
    EXPECT_TRUE(QVRateAppManager::sharedManager()->hasDisplayed());
    EXPECT_EQ(QVRateAppManager::sharedManager()->checkCount(), 20);
}

TEST_F(QVRateAppManagerTest, RatingOpensTheStoreAndEndsThePrompts) {
    launchUntil(1, 5);
    tapButton(1);
    EXPECT_TRUE(QVRateAppManager::sharedManager()->success());
    auto opened = base::Application::shared().openedURLs();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("itms-apps://", 0), 0u);
    EXPECT_EQ(QVAnalytics::shared().countOfEvent("click_rate_in_alert"), 1u);
    EXPECT_TRUE(launchUntil(6, 60).empty());
}

TEST_F(QVRateAppManagerTest, FeedbackEndsThePromptsOnlyWhenItsScreenWasShown) {
    auto root = std::make_shared<ui::ViewController>();
    auto nav = ui::NavigationController::create(root);
    window_->setRootViewController(nav);
    run(100ms);
    navigator_->setCurrentContentNav(nav);
    std::shared_ptr<ui::ViewController> made;
    QVRateAppManager::setFeedbackScreenFactory([&made](std::int64_t type) {
        EXPECT_EQ(type, 0);
        made = std::make_shared<ui::ViewController>();
        return made;
    });

    // Covered by a presented screen: nothing shown, the choice stays open.
    auto cover = std::make_shared<ui::ViewController>();
    nav->presentViewController(cover, false);
    run(600ms);
    launchUntil(1, 5);
    tapButton(2);
    EXPECT_FALSE(QVRateAppManager::sharedManager()->reject());
    EXPECT_EQ(QVAnalytics::shared().countOfEvent("click_feedback_in_alert"), 0u);
    EXPECT_EQ(launchUntil(6, 20), std::vector<int>{20});

    // On screen: pushed, and the prompts end.
    cover->dismissViewController(false);
    run(600ms);
    tapButton(2);
    run(600ms);
    EXPECT_TRUE(QVRateAppManager::sharedManager()->reject());
    EXPECT_EQ(nav->topViewController(), made);
    EXPECT_EQ(QVAnalytics::shared().countOfEvent("click_feedback_in_alert"), 1u);
    EXPECT_TRUE(launchUntil(21, 80).empty());
}

} // namespace
