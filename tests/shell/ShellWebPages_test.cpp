// The navigator's web pages: pushed (type 1 asks the page to reload itself)
// and presented, and nothing for a blank address.
#include <gtest/gtest.h>

#include <chrono>

#include "app/QVCore/QVApp.h"
#include "app/Shell/HomeTabBarViewController.h"
#include "app/Shell/QVAppShellNavigator.h"
#include "app/Web/WebViewController.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/web/testing/XvfbDisplay.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;

class ShellWebPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        displayOk_ = web_testing::ensureXDisplay(&displayWhy_);
        standIn_ = std::make_unique<testing_support::StandIn>();
    }
    static void TearDownTestSuite() { standIn_.reset(); }

    void SetUp() override {
        if (!displayOk_) GTEST_SKIP() << displayWhy_;
        ASSERT_TRUE(standIn_->ready());
        session_ = std::make_unique<testing_support::StandInSession>(*standIn_);
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
        navigator_ = QVAppShellNavigator::create();
        navigator_->setWindow(window_);
        QVApp::sharedApp().setNavigator(navigator_);
        session_->signInAs("10101");
        base::UserDefaults::standard().setInteger(1, QVAppShellNavigator::kShareBindingCountKey);
        navigator_->openDefaultMainViewController();
    }
    void TearDown() override {
        if (!window_) return;
        window_->setRootViewController(nullptr);
        window_->setHidden(true);
        QVApp::sharedApp().setNavigator(nullptr);
        navigator_.reset();
        session_.reset();
    }
    void settle() {
        for (int i = 0; i < 100; ++i) clock_.advance(10ms);
    }

    static inline bool displayOk_ = false;
    static inline std::string displayWhy_;
    static std::unique_ptr<testing_support::StandIn> standIn_;
    base::ScopedVirtualClock clock_;
    std::unique_ptr<testing_support::StandInSession> session_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<QVAppShellNavigator> navigator_;
};

std::unique_ptr<testing_support::StandIn> ShellWebPagesTest::standIn_;

TEST_F(ShellWebPagesTest, PushedPresentedAndBlankPages) {
    auto nav = navigator_->currentContentNav();
    ASSERT_TRUE(nav);
    for (const char* blank : {"", "   \n", "(null)"}) navigator_->navToWebURL(blank, 1);
    navigator_->presentToWebURL(" ");
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_FALSE(nav->presentedViewController());

    const std::string page = standIn_->baseUrl() + "web/help?x=1";
    navigator_->navToWebURL(page, 1);
    settle();
    auto web = std::dynamic_pointer_cast<WebViewController>(nav->topViewController());
    ASSERT_TRUE(web);
    EXPECT_TRUE(web->realUrl().ends_with("&auto_reload=1")) << web->realUrl();
    navigator_->navToWebURL(page, 0);
    settle();
    auto plain = std::dynamic_pointer_cast<WebViewController>(nav->topViewController());
    ASSERT_TRUE(plain && plain != web);
    EXPECT_EQ(plain->realUrl().find("auto_reload"), std::string::npos);

    navigator_->presentToWebURL(page);
    settle();
    auto tabBar = navigator_->homeTabBar();
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(tabBar->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_TRUE(std::dynamic_pointer_cast<WebViewController>(presented->topViewController()));
    // Another one replaces it.
    navigator_->presentToWebURL(page);
    settle();
    auto second = std::dynamic_pointer_cast<ui::NavigationController>(tabBar->presentedViewController());
    ASSERT_TRUE(second);
    EXPECT_NE(second, presented);
    EXPECT_FALSE(second->presentedViewController());
}

} // namespace
