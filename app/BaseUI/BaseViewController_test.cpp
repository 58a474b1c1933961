#include "app/BaseUI/BaseViewController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/BaseUI/LoadErrorView.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "app/Tools/QVKeyboardVisibility.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

using namespace std::chrono_literals;

// Screens with a text field; the one that leaves has a class (and so a page
// name) of its own.
class BaseVCOther : public BaseViewController {
public:
    using BaseViewController::BaseViewController;
    std::shared_ptr<ui::TextField> field;
    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        field = ui::TextField::create({20, 100, 200, 30});
        view()->addSubview(field);
    }
};
class BaseVCLeaving : public BaseVCOther {
public:
    using BaseVCOther::BaseVCOther;
};
class BaseVCReloading : public BaseVCOther {
public:
    int reloads = 0;
    void requestToReLoadData() override { ++reloads; }
};

class BaseViewControllerTest : public qvcore_testing::CoreTestEnvironment {
protected:
    void SetUp() override {
        CoreTestEnvironment::SetUp();
        QVAnalytics::shared().resetForTesting();
        window = ui::Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        QVKeyboardVisibility::setVisibilityProvider({});
        window->setRootViewController(nullptr);
        window->setHidden(true);
        CoreTestEnvironment::TearDown();
    }

public:
    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 10ms) clock.advance(10ms);
    }
    static std::vector<std::shared_ptr<ui::ProgressHUD>> hudsOf(BaseViewController& c) {
        return ui::ProgressHUD::allHUDsForView(*c.view());
    }
    // A screen on a window, in a navigation controller.
    std::shared_ptr<BaseVCOther> showInNavigation() {
        auto screen = std::make_shared<BaseVCOther>();
        nav = ui::NavigationController::create(screen);
        window->setRootViewController(nav);
        window->layoutTree();
        return screen;
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
};

// Every way off screen: by the time the dismiss notification goes out, the
// flag has dropped, the page view has ended and the keyboard has closed.
TEST_F(BaseViewControllerTest, EveryDisappearanceEndsThePageAndEditingBeforeAnnouncingIt) {
    using Leave = std::function<std::shared_ptr<BaseVCLeaving>(BaseViewControllerTest&)>;
    const std::vector<std::pair<const char*, Leave>> ways = {
        {"push",
         [](BaseViewControllerTest& t) {
             auto first = std::make_shared<BaseVCLeaving>();
             t.nav = ui::NavigationController::create(first);
             t.window->setRootViewController(t.nav);
             first->field->becomeFirstResponder();
             EXPECT_TRUE(first->field->isFirstResponder());
             t.nav->pushViewController(std::make_shared<BaseVCOther>(), false);
             return first;
         }},
        {"pop",
         [](BaseViewControllerTest& t) {
             t.nav = ui::NavigationController::create(std::make_shared<BaseVCOther>());
             t.window->setRootViewController(t.nav);
             auto second = std::make_shared<BaseVCLeaving>();
             t.nav->pushViewController(second, false);
             second->field->becomeFirstResponder();
             EXPECT_TRUE(second->field->isFirstResponder());
             second->goBack();
             t.run(1000ms);
             return second;
         }},
        {"dismiss",
         [](BaseViewControllerTest& t) {
             auto root = std::make_shared<BaseVCOther>();
             t.window->setRootViewController(root);
             auto modal = std::make_shared<BaseVCLeaving>();
             root->presentViewController(modal, false);
             modal->field->becomeFirstResponder();
             EXPECT_TRUE(modal->field->isFirstResponder());
             modal->customGoBack();
             t.run(1000ms);
             return modal;
         }},
        {"tab change",
         [](BaseViewControllerTest& t) {
             auto a = std::make_shared<BaseVCLeaving>();
             auto tabs = ui::TabBarController::create();
             tabs->setViewControllers({a, std::make_shared<BaseVCOther>()});
             t.window->setRootViewController(tabs);
             a->field->becomeFirstResponder();
             EXPECT_TRUE(a->field->isFirstResponder());
             tabs->setSelectedIndex(1);
             return a;
         }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        QVAnalytics::shared().resetForTesting();
        std::vector<std::string> seen;
        auto token = base::NotificationCenter::defaultCenter().addObserver(
            kViewControllerDismissNotification, nullptr, [&seen](const base::Notification& n) {
                auto screen = std::dynamic_pointer_cast<BaseVCLeaving>(n.object);
                if (!screen) return;
                seen.push_back(std::string("appear=") + (screen->isViewAppear() ? "1" : "0") +
                               " ends=" + std::to_string(QVAnalytics::shared().countOfPageViewEnds("BaseVCLeaving")) +
                               " editing=" + (screen->field->isFirstResponder() ? "1" : "0"));
            });
        auto left = leave(*this);
        ASSERT_TRUE(left);
        EXPECT_EQ(seen, (std::vector<std::string>{"appear=0 ends=1 editing=0"}));
        EXPECT_EQ(QVAnalytics::shared().countOfPageViewBegins("BaseVCLeaving"), 1u);
        window->setRootViewController(nullptr);
    }
}

// With the application's window known, that window ends editing, not the key window.
TEST_F(BaseViewControllerTest, DisappearingEndsEditingOnTheAppWindowOnceItIsSet) {
    auto screen = showInNavigation();
    auto keyField = ui::TextField::create({20, 400, 200, 30});
    window->addSubview(keyField);
    auto appWindow = ui::Window::create({0, 0, 375, 667});
    auto appField = ui::TextField::create({20, 100, 200, 30});
    appWindow->addSubview(appField);
    QVApp::sharedApp().setAppWindow(appWindow);
    ASSERT_TRUE(keyField->becomeFirstResponder());
    ASSERT_TRUE(appField->becomeFirstResponder());

    nav->pushViewController(std::make_shared<BaseVCOther>(), false);
    EXPECT_FALSE(screen->isViewAppear());
    EXPECT_FALSE(appField->isFirstResponder());
    EXPECT_TRUE(keyField->isFirstResponder());

    // Unset again (the window gone): the key window ends editing.
    appWindow.reset();
    EXPECT_FALSE(QVApp::sharedApp().appWindow());
    nav->popViewController(false);
    EXPECT_FALSE(keyField->isFirstResponder());
}

TEST_F(BaseViewControllerTest, OnlyAPushedScreenGetsTheBackItemAndNilLeavesNoBackControl) {
    auto root = showInNavigation();
    EXPECT_TRUE(root->navigationItem()->leftBarButtonItems().empty());
    auto pushed = std::make_shared<BaseVCOther>();
    nav->pushViewController(pushed, false);
    ASSERT_EQ(pushed->navigationItem()->leftBarButtonItems().size(), 1u);
    // The back item takes the screen back.
    EXPECT_TRUE(pushed->navigationItem()->leftBarButtonItems()[0]->customView() != nullptr);

    pushed->setLeftBarButtonItem(nullptr);
    EXPECT_TRUE(pushed->navigationItem()->leftBarButtonItems().empty());
    EXPECT_TRUE(pushed->navigationItem()->hidesBackButton());

    pushed->setRightBarButtonItem(ui::BarButtonItem::withTitle("完成"));
    const auto& right = pushed->navigationItem()->rightBarButtonItems();
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[0]->systemItem(), ui::BarButtonSystemItem::FixedSpace);
    EXPECT_EQ(right[0]->width(), -5);
    EXPECT_EQ(right[1]->title(), std::optional<std::string>("完成"));
}

TEST_F(BaseViewControllerTest, GoBackPopsOnlyTheTopAndDismissesAPresentedRoot) {
    auto root = showInNavigation();
    auto second = std::make_shared<BaseVCOther>();
    nav->pushViewController(second, false);
    root->goBack();  // not the top: nothing
    run(1000ms);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    second->goBack();
    run(1000ms);
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    auto modalRoot = std::make_shared<BaseVCOther>();
    auto modalNav = ui::NavigationController::create(modalRoot);
    root->presentViewController(modalNav, false);
    ASSERT_TRUE(modalNav->presentingViewController());
    modalRoot->goBack();
    run(1000ms);
    EXPECT_EQ(modalNav->presentingViewController(), nullptr);
    EXPECT_EQ(nav->presentedViewController(), nullptr);

    int blockCalls = 0;
    nav->pushViewController(second, false);
    second->setGoBackBlock([&blockCalls](BaseViewController&) { ++blockCalls; });
    second->goBack();
    run(1000ms);
    EXPECT_EQ(blockCalls, 1);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(BaseViewControllerTest, TimedHUDHidesAfterItsTimeOrStaysWithZeroAndRisesOnShortViews) {
    auto screen = showInNavigation();
    screen->showTimedHUD(false, "保存成功");
    ASSERT_EQ(hudsOf(*screen).size(), 1u);
    EXPECT_EQ(hudsOf(*screen)[0]->yOffset(), 0);
    run(1100ms);
    EXPECT_EQ(hudsOf(*screen).size(), 1u);
    run(200ms);
    EXPECT_TRUE(hudsOf(*screen).empty());

    screen->showTimedHUD(false, "一直在", 0);
    run(10000ms);
    EXPECT_EQ(hudsOf(*screen).size(), 1u);
    screen->removeAllHUDViews(false);
    EXPECT_TRUE(hudsOf(*screen).empty());

    // An empty text removes the HUDs and shows none.
    screen->showTimedHUD(false, "一直在", 0);
    EXPECT_EQ(screen->showTimedHUD(false, ""), nullptr);
    EXPECT_TRUE(hudsOf(*screen).empty());

    auto shortScreen = std::make_shared<BaseVCOther>();
    shortScreen->view()->setFrame({0, 0, 320, 480});
    auto hud = shortScreen->showTimedHUD(false, "矮屏");
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->yOffset(), -80);
}

TEST_F(BaseViewControllerTest, ASecondPopupRestartsTheTwoSecondsAndLetsTapsThrough) {
    auto screen = showInNavigation();
    int taps = 0;
    auto button = ui::Button::create(ui::ButtonType::Custom, {100, 300, 175, 60});
    button->addHandler(ui::ControlEvent::TouchUpInside, [&taps](ui::Control&) { ++taps; });
    screen->view()->addSubview(button);

    screen->_popupMessage("第一条", -20);
    run(1000ms);
    screen->_popupMessage("第二条", -20);
    ASSERT_TRUE(screen->errorHUD());
    EXPECT_EQ(screen->errorHUD()->labelText(), "第二条");
    EXPECT_EQ(screen->errorHUD()->yOffset(), -20);
    run(1900ms);
    EXPECT_TRUE(screen->errorHUD());
    EXPECT_EQ(hudsOf(*screen).size(), 1u);

    // The message does not take touches: the button under it gets the tap.
    gfx::Rect f = button->convertRectToView(button->bounds(), nullptr);
    ui::testing::Finger finger(*window, clock);
    finger.down({f.midX(), f.midY()});
    finger.up();
    EXPECT_EQ(taps, 1);

    run(200ms);
    EXPECT_FALSE(screen->errorHUD());
    run(500ms);
    EXPECT_TRUE(hudsOf(*screen).empty());
}

TEST_F(BaseViewControllerTest, ErrorsShowTheirTextAsHUDOrRaisedPopupAndUpgradesShowNothing) {
    auto screen = showInNavigation();
    int upgrades = 0;
    QVApp::sharedApp().setForceUpdateHandler([&upgrades] { ++upgrades; });

    struct Case {
        base::Error error;
        std::string text;
    };
    const std::vector<Case> cases = {
        {base::Error(std::string(kNSURLErrorDomain), kNSURLErrorTimedOut), std::string(kQVTimedOutText)},
        {base::Error(std::string(kNSURLErrorDomain), kNSURLErrorNotConnectedToInternet),
         std::string(kQVNetworkFailureText)},
        {errorWithCode("INVALID_TOKEN", "请重新登录", 200), "请重新登录"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        screen->dealWithError(&c.error);
        auto huds = hudsOf(*screen);
        ASSERT_EQ(huds.size(), 1u);
        EXPECT_EQ(titleForError(c.error), c.text);
        EXPECT_EQ(huds[0]->mode(), ui::ProgressHUDMode::CustomView);
        EXPECT_TRUE(huds[0]->blocksTouches());
        screen->removeAllHUDViews(false);
    }
    run(1000ms);

    auto upgrade = errorWithCode("VERSION_UPGRAD", "请升级", 200);
    screen->dealWithError(&upgrade);
    EXPECT_EQ(upgrades, 1);
    EXPECT_TRUE(hudsOf(*screen).empty());
    screen->dealWithError(nullptr);
    EXPECT_TRUE(hudsOf(*screen).empty());

    // With the keyboard up on a phone-wide view: the raised pass-through message.
    QVKeyboardVisibility::setVisibilityProvider([] { return true; });
    screen->dealWithError(&cases[0].error);
    ASSERT_TRUE(screen->errorHUD());
    EXPECT_EQ(screen->errorHUD()->labelText(), std::string(kQVTimedOutText));
    EXPECT_EQ(screen->errorHUD()->yOffset(), -20);
    EXPECT_FALSE(screen->errorHUD()->blocksTouches());
    screen->_dismissHUD();
    run(1000ms);

    // A view wider than 500 points gets the plain timed HUD even then.
    auto wide = std::make_shared<BaseVCOther>();
    wide->view()->setFrame({0, 0, 768, 1024});
    wide->dealWithError(&cases[0].error);
    EXPECT_FALSE(wide->errorHUD());
    EXPECT_EQ(hudsOf(*wide).size(), 1u);
    QVApp::sharedApp().setForceUpdateHandler({});
}

TEST_F(BaseViewControllerTest, ANibScreenHasNoMonitorAndAnswersNetworkAvailable) {
    BaseVCOther fromNib("SomeNib");
    EXPECT_FALSE(fromNib.reachability());
    EXPECT_TRUE(fromNib.isNetworkAvaliable());
    BaseVCOther plain;
    EXPECT_TRUE(plain.reachability());
    EXPECT_FALSE(plain.automaticallyAdjustsScrollViewInsets());
}

TEST_F(BaseViewControllerTest, TheErrorPanelIsMadeOnceAndItsButtonAsksTheScreenToReload) {
    auto screen = std::make_shared<BaseVCReloading>();
    window->setRootViewController(screen);
    auto panel = screen->loadErrorView();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->frame(), gfx::Rect(0, 0, 375, 667 - 64));
    EXPECT_EQ(panel->superview(), nullptr);
    screen->view()->addSubview(panel);
    panel->reloadButtonClick();
    EXPECT_EQ(screen->reloads, 1);
}

TEST_F(BaseViewControllerTest, BaseScreensArePortraitOnly) {
    BaseVCOther screen;
    EXPECT_EQ(screen.supportedInterfaceOrientations(), ui::OrientationMask::Portrait);
    EXPECT_FALSE(screen.shouldAutorotate());
    EXPECT_TRUE(screen.shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::Portrait));
    EXPECT_FALSE(screen.shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft));
    EXPECT_EQ(screen.preferredInterfaceOrientationForPresentation(), ui::InterfaceOrientation::Portrait);
}

} // namespace
