// Alerts, sheets, the HUD, badges, orientation, the status bar, constraints,
// interface files and the depth key paths, on the virtual clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/VirtualClock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Badge.h"
#include "platform/ui/Button.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

class ControllerServicesTest : public ::testing::Test {
protected:
    ControllerServicesTest() {
        AlertCenter::shared().reset();
        StatusBar::shared().reset();
        window = Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
    }
    ~ControllerServicesTest() override {
        AlertCenter::shared().reset();
        StatusBar::shared().reset();
        Window::setOrientationMaskHook({});
        Window::setDeviceOrientation(InterfaceOrientation::Portrait);
        window->setHidden(true);
    }
    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 16ms) clock.advance(16ms);
    }
    // Taps the front-most visible view showing `text` in the alert window.
    void tapText(const std::string& text) {
        auto alertWindow = AlertCenter::shared().window();
        ASSERT_TRUE(alertWindow);
        std::shared_ptr<View> found;
        std::function<void(const std::shared_ptr<View>&)> walk = [&](const std::shared_ptr<View>& v) {
            if (v->displayedText() == text && std::dynamic_pointer_cast<Button>(v)) found = v;
            for (const auto& s : v->subviews()) walk(s);
        };
        walk(alertWindow);
        ASSERT_TRUE(found) << text;
        gfx::Rect r = found->convertRectToView(found->bounds(), nullptr);
        testing::Finger finger(*alertWindow, clock);
        finger.down({r.midX(), r.midY()});
        finger.up();
    }

    // The view under `root` that shows `text` (only buttons when asked).
    static std::shared_ptr<View> findShowing(const std::shared_ptr<View>& root, const std::string& text, bool button) {
        std::shared_ptr<View> found;
        std::function<void(const std::shared_ptr<View>&)> walk = [&](const std::shared_ptr<View>& v) {
            if (v->displayedText() == text && (!button || std::dynamic_pointer_cast<Button>(v))) found = v;
            for (const auto& s : v->subviews()) walk(s);
        };
        if (root) walk(root);
        return found;
    }
    // The list (scroll view) that holds `view` in the alert, if it scrolls.
    static std::shared_ptr<ScrollView> alertListOf(const std::shared_ptr<View>& view) {
        for (auto v = view->superview(); v; v = v->superview())
            if (auto list = std::dynamic_pointer_cast<ScrollView>(v)) return list;
        return nullptr;
    }
    // Drags `list` by `dy` (negative: the content moves up) slowly enough not to fling.
    void dragList(ScrollView& list, double dy) {
        auto alertWindow = AlertCenter::shared().window();
        gfx::Rect shown = list.convertRectToView(list.bounds(), nullptr);
        testing::Finger finger(*alertWindow, clock);
        finger.down({shown.midX(), shown.midY()});
        finger.moveTo({shown.midX(), shown.midY() + dy}, 20);
        finger.hold(10);
        finger.up();
        run(1000ms);
    }
    // As a user would: scrolls the button showing `text` into reach, then taps
    // it. False when no drag brings it under the finger.
    bool reachAndTap(const std::string& text) {
        auto alertWindow = AlertCenter::shared().window();
        auto button = findShowing(alertWindow, text, true);
        if (!button) return false;
        for (int tries = 0; tries < 30; ++tries) {
            gfx::Rect r = button->convertRectToView(button->bounds(), nullptr);
            gfx::Point middle{r.midX(), r.midY()};
            auto hit = alertWindow->bounds().contains(middle) ? alertWindow->hitTest(middle) : nullptr;
            if (hit && (hit == button || hit->isDescendantOfView(button.get()))) {
                testing::Finger finger(*alertWindow, clock);
                finger.down(middle);
                finger.up();
                return true;
            }
            auto list = alertListOf(button);
            if (!list) return false;
            gfx::Rect shown = list->convertRectToView(list->bounds(), nullptr);
            dragList(*list, std::min(150.0, shown.height() / 3) * (middle.y > shown.midY() ? -1 : 1));
        }
        return false;
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<Window> window;
};

class RecordingAlertDelegate : public AlertViewDelegate, public ActionSheetDelegate {
public:
    void clickedButtonAtIndex(AlertView&, int i) override { calls.push_back("clicked " + std::to_string(i)); }
    void willPresentAlertView(AlertView&) override { calls.push_back("willPresent"); }
    void didPresentAlertView(AlertView&) override { calls.push_back("didPresent"); }
    void willDismissWithButtonIndex(AlertView&, int i) override { calls.push_back("willDismiss " + std::to_string(i)); }
    void didDismissWithButtonIndex(AlertView&, int i) override { calls.push_back("didDismiss " + std::to_string(i)); }
    void clickedButtonAtIndex(ActionSheet&, int i) override { calls.push_back("sheet clicked " + std::to_string(i)); }
    void willPresentActionSheet(ActionSheet&) override { calls.push_back("sheet willPresent"); }
    void didPresentActionSheet(ActionSheet&) override { calls.push_back("sheet didPresent"); }
    void willDismissWithButtonIndex(ActionSheet&, int i) override { calls.push_back("sheet willDismiss " + std::to_string(i)); }
    void didDismissWithButtonIndex(ActionSheet&, int i) override { calls.push_back("sheet didDismiss " + std::to_string(i)); }
    void actionSheetCancel(ActionSheet&) override { calls.push_back("sheet cancel"); }
    std::vector<std::string> calls;
};

TEST_F(ControllerServicesTest, AnAlertTellsItsDelegateTheTappedIndexAndTheDismissalsAndTheNextWaits) {
    auto delegate = std::make_shared<RecordingAlertDelegate>();
    {
        auto first = AlertView::create("确定删除吗？", "", delegate, "取消", {"确定"});
        auto second = AlertView::create("第二个", "", delegate, "好");
        first->show();
        second->show();
        EXPECT_EQ(first->cancelButtonIndex(), 0);
        EXPECT_EQ(first->firstOtherButtonIndex(), 1);
    }
    EXPECT_EQ(AlertCenter::shared().queuedCount(), 1u);
    auto alertWindow = AlertCenter::shared().window();
    ASSERT_TRUE(alertWindow);
    EXPECT_EQ(alertWindow->windowLevel(), Window::kLevelAlert);
    EXPECT_TRUE(alertWindow->isKeyWindow());
    run(300ms);
    tapText("确定");
    run(300ms);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"willPresent", "didPresent", "clicked 1", "willDismiss 1",
                                                         "didDismiss 1", "willPresent"}));
    // The second, dismissed by code with its index.
    delegate->calls.clear();
    ASSERT_TRUE(AlertCenter::shared().current());
    run(300ms);
    tapText("好");
    run(300ms);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"didPresent", "clicked 0", "willDismiss 0", "didDismiss 0"}));
    EXPECT_FALSE(AlertCenter::shared().current());
    EXPECT_TRUE(alertWindow->hidden());
    EXPECT_TRUE(window->isKeyWindow());

    auto third = AlertView::create("代码关闭", "", delegate, std::nullopt, {"a", "b"});
    third->show();
    delegate->calls.clear();
    third->dismissWithClickedButtonIndex(1, false);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"willDismiss 1", "didDismiss 1"}));
}

TEST_F(ControllerServicesTest, AlertsTallerThanTheScreenScrollAndEveryButtonCanBeTapped) {
    std::string longMessage;
    for (int i = 0; i < 50; ++i) longMessage += "这是一段很长的说明文字，";  // 600 characters
    std::vector<std::string> sixteen;
    for (int i = 1; i <= 16; ++i) sixteen.push_back("选项 " + std::to_string(i));
    struct Case {
        const char* name;
        bool sheet;
        std::string message;
        std::vector<std::string> others;
    } cases[] = {
        {"long message", false, longMessage, {"确定"}},
        {"long message, stacked buttons", false, longMessage, {"一", "二", "三", "四"}},
        {"sixteen options", true, "", sixteen},
        {"sixteen options under a long title", true, longMessage, sixteen},
    };
    for (const auto& c : cases) {
        auto delegate = std::make_shared<RecordingAlertDelegate>();
        std::vector<std::string> titles = c.others;
        titles.push_back("取消");
        for (std::size_t i = 0; i < titles.size(); ++i) {
            std::shared_ptr<base::Object> shown;
            if (c.sheet) {
                auto sheet = ActionSheet::create(c.message, delegate, "取消", std::nullopt, c.others);
                sheet->showInView(window);
                shown = sheet;
            } else {
                auto alert = AlertView::create("提示", c.message, delegate, "取消", c.others);
                alert->show();
                shown = alert;
            }
            run(300ms);
            if (i == 0 && !c.message.empty()) {
                // The text scrolls to its end.
                auto text = findShowing(AlertCenter::shared().window(), c.message, false);
                ASSERT_TRUE(text) << c.name;
                auto list = alertListOf(text);
                EXPECT_TRUE(list) << c.name << ": the text does not scroll";
                if (list) {
                    EXPECT_GT(list->contentSize().height, list->bounds().height()) << c.name;
                    for (int drags = 0; drags < 20 && list->contentOffset().y < list->maximumContentOffset().y - 0.5;
                         ++drags)
                        dragList(*list, -150);
                    EXPECT_NEAR(list->contentOffset().y, list->maximumContentOffset().y, 0.5) << c.name;
                }
            }
            delegate->calls.clear();
            EXPECT_TRUE(reachAndTap(titles[i])) << c.name << ": " << titles[i];
            run(400ms);
            // Cancel is 0 in an alert and last in a sheet.
            int index = c.sheet ? int(i) : (i + 1 == titles.size() ? 0 : int(i) + 1);
            std::string clicked = (c.sheet ? "sheet clicked " : "clicked ") + std::to_string(index);
            ASSERT_FALSE(delegate->calls.empty()) << c.name << ": " << titles[i];
            EXPECT_EQ(delegate->calls.front(), clicked) << c.name << ": " << titles[i];
            EXPECT_FALSE(AlertCenter::shared().current()) << c.name << ": " << titles[i];
        }
    }
}

TEST_F(ControllerServicesTest, AResetLetsGoOfTheAlertsShownAndWaiting) {
    std::weak_ptr<AlertView> shown;
    std::weak_ptr<AlertView> waiting;
    {
        auto first = AlertView::create("一", "", {}, "好");
        auto second = AlertView::create("二", "", {}, "好");
        first->show();
        second->show();
        shown = first;
        waiting = second;
    }
    ASSERT_FALSE(shown.expired());  // an alert keeps itself alive while it shows
    AlertCenter::shared().reset();
    EXPECT_TRUE(shown.expired());
    EXPECT_TRUE(waiting.expired());
}

TEST_F(ControllerServicesTest, AnActionSheetNumbersDestructiveFirstCancelLastAndMakesItsSixCalls) {
    auto delegate = std::make_shared<RecordingAlertDelegate>();
    auto sheet = ActionSheet::create("", delegate, "取消", "删除", {"举报"});
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    EXPECT_EQ(sheet->cancelButtonIndex(), 2);
    sheet->showInView(window);
    run(300ms);
    tapText("举报");
    run(300ms);
    sheet->showInView(window);
    run(300ms);
    sheet->cancel();
    EXPECT_EQ(delegate->calls,
              (std::vector<std::string>{"sheet willPresent", "sheet didPresent", "sheet clicked 1", "sheet willDismiss 1",
                                        "sheet didDismiss 1", "sheet willPresent", "sheet didPresent", "sheet cancel",
                                        "sheet willDismiss 2", "sheet didDismiss 2"}));
}

TEST_F(ControllerServicesTest, AnAlertControllerRunsTheTappedActionsHandlerAfterItGoes) {
    auto root = std::make_shared<ViewController>();
    window->setRootViewController(root);
    auto alert = AlertController::create("标题", "内容", AlertControllerStyle::Alert);
    std::vector<std::string> ran;
    alert->addAction(AlertAction::create("取消", AlertActionStyle::Cancel, [&](AlertAction& a) { ran.push_back(a.title()); }));
    alert->addAction(AlertAction::create("删除", AlertActionStyle::Destructive, [&](AlertAction& a) {
        ran.push_back(a.title() + (AlertCenter::shared().current() ? " while shown" : ""));
    }));
    root->presentViewController(alert, true);
    EXPECT_EQ(root->presentedViewController(), nullptr);  // not a full-screen presentation
    run(300ms);
    tapText("删除");
    run(300ms);
    EXPECT_EQ(ran, (std::vector<std::string>{"删除"}));
    EXPECT_FALSE(alert->isShowing());
}

TEST_F(ControllerServicesTest, ABlockingHudSwallowsTapsAPassThroughOneDoesNot) {
    auto root = View::create(window->bounds());
    window->setRootView(root);
    int taps = 0;
    auto button = Button::create(ButtonType::Custom, {100, 300, 100, 60});
    button->addHandler(ControlEvent::TouchUpInside, [&](Control&) { ++taps; });
    root->addSubview(button);
    auto hud = ProgressHUD::showHUDAddedTo(root, false);
    hud->setMode(ProgressHUDMode::Text);
    hud->setLabelText("请稍候");
    testing::Finger finger(*window, clock);
    auto tap = [&] {
        finger.down({150, 330});
        finger.up();
    };
    tap();
    EXPECT_EQ(taps, 0);
    hud->setBlocksTouches(false);
    tap();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(ProgressHUD::allHUDsForView(*root).size(), 1u);
    EXPECT_EQ(ProgressHUD::hideAllHUDsForView(*root, false), 1u);
    EXPECT_TRUE(ProgressHUD::allHUDsForView(*root).empty());
}

TEST_F(ControllerServicesTest, AHudHidesAfterItsDelayOnTheClockAndRemovesItselfWhenAsked) {
    auto root = View::create(window->bounds());
    window->setRootView(root);
    auto hud = ProgressHUD::showHUDAddedTo(root, true);
    hud->setMode(ProgressHUDMode::Text);
    hud->setLabelText("已保存");
    hud->setYOffset(-80);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(true, 1.2);
    hud->layoutIfNeeded();
    EXPECT_NEAR(hud->bezelFrame().midY(), 667 / 2.0 - 80, 0.5);
    run(1150ms);
    EXPECT_EQ(hud->superview(), root);
    run(400ms);
    EXPECT_EQ(hud->superview(), nullptr);
}

TEST_F(ControllerServicesTest, BadgesShowADotANumberAndClear) {
    auto view = View::create({0, 0, 40, 40});
    auto dot = showBadgeDot(*view);
    EXPECT_EQ(dot->frame().size, (gfx::Size{kBadgeDotSize, kBadgeDotSize}));
    auto number = showBadgeNumber(*view, 120, gfx::Point{30, 0});
    EXPECT_EQ(number, dot);  // one badge a view
    EXPECT_EQ(number->text(), "99+");
    EXPECT_EQ(number->frame().origin, (gfx::Point{30, 0}));
    EXPECT_EQ(showBadgeNumber(*view, 0), nullptr);
    EXPECT_EQ(badgeOf(*view), nullptr);
}

class LandscapeOnly : public ViewController {
public:
    InterfaceOrientationMask supportedInterfaceOrientations() const override { return OrientationMask::Landscape; }
    InterfaceOrientation preferredInterfaceOrientationForPresentation() const override {
        return InterfaceOrientation::LandscapeRight;
    }
};

TEST_F(ControllerServicesTest, ALandscapeOnlyScreenTurnsTheWindowAndItsDismissalTurnsItBack) {
    Window::setOrientationMaskHook([](const Window&) { return OrientationMask::AllButUpsideDown; });
    auto root = std::make_shared<ViewController>();
    window->setRootViewController(root);
    EXPECT_EQ(window->interfaceOrientation(), InterfaceOrientation::Portrait);
    auto landscape = std::make_shared<LandscapeOnly>();
    root->presentViewController(landscape, false);
    EXPECT_EQ(window->interfaceOrientation(), InterfaceOrientation::LandscapeRight);
    window->layoutTree();
    EXPECT_EQ(landscape->view()->bounds().size, (gfx::Size{667, 375}));
    // Turned a quarter: the screen's top-right corner is the landscape screen's top-left.
    auto corner = View::create({0, 0, 50, 50});
    landscape->view()->addSubview(corner);
    EXPECT_EQ(window->hitTest({365, 10}), corner);
    EXPECT_NE(window->hitTest({10, 10}), corner);
    root->dismissViewController(false);
    EXPECT_EQ(window->interfaceOrientation(), InterfaceOrientation::Portrait);
    window->layoutTree();
    EXPECT_EQ(root->view()->frame(), (gfx::Rect{0, 0, 375, 667}));

    // The device turning: the window follows only where the app delegate and the screen allow.
    Window::setDeviceOrientation(InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(window->interfaceOrientation(), InterfaceOrientation::Portrait);  // the plain screen is portrait only
    Window::setOrientationMaskHook({});
    landscape = std::make_shared<LandscapeOnly>();
    root->presentViewController(landscape, false);
    EXPECT_EQ(window->interfaceOrientation(), InterfaceOrientation::Portrait);  // the delegate allows portrait only
}

class StyledController : public ViewController {
public:
    StatusBarStyle preferredStatusBarStyle() const override { return style; }
    bool prefersStatusBarHidden() const override { return hiddenBar; }
    StatusBarAnimation preferredStatusBarUpdateAnimation() const override { return StatusBarAnimation::Slide; }
    StatusBarStyle style = StatusBarStyle::LightContent;
    bool hiddenBar = false;
};

TEST_F(ControllerServicesTest, TheStatusBarShowsTheTimeAndTakesTheTopControllersAnswers) {
    StatusBar::shared().install();
    auto bar = StatusBar::shared().window();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->windowLevel(), Window::kLevelStatusBar);
    EXPECT_EQ(bar->bounds().height(), StatusBar::kHeight);
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(StatusBar::shared().timeText().size(), 5u);
    auto root = std::make_shared<StyledController>();
    window->setRootViewController(root);
    EXPECT_EQ(StatusBar::shared().style(), StatusBarStyle::LightContent);
    root->hiddenBar = true;
    root->setNeedsStatusBarAppearanceUpdate();
    EXPECT_TRUE(StatusBar::shared().isHidden());
    run(400ms);
    EXPECT_TRUE(bar->hidden());
    StatusBar::shared().setNetworkActivityIndicatorVisible(true);
    EXPECT_TRUE(StatusBar::shared().networkActivityIndicatorVisible());
}

// A navigation controller that lets its top screen choose the bar's style.
class TopStyledNavigation : public NavigationController {
public:
    using NavigationController::NavigationController;
    std::shared_ptr<ViewController> childViewControllerForStatusBarStyle() const override { return topViewController(); }
};

// Each screen's answer is taken as it comes on screen, pushed or popped back
// to: a dark screen gets a light clock and the next plain one a dark clock
// again; a view that covers every screen answers for the bar while it shows.
TEST_F(ControllerServicesTest, TheStatusBarTakesEachPushedAndPoppedScreensStyle) {
    StatusBar::shared().install();
    auto plain = std::make_shared<StyledController>();
    plain->style = StatusBarStyle::Default;
    auto nav = std::make_shared<TopStyledNavigation>();
    nav->setViewControllers({plain}, false);
    window->setRootViewController(nav);
    EXPECT_EQ(StatusBar::shared().style(), StatusBarStyle::Default);
    struct Step {
        const char* what;
        std::function<void()> act;
        StatusBarStyle expected;
    };
    auto dark = std::make_shared<StyledController>();
    auto plainAgain = std::make_shared<StyledController>();
    plainAgain->style = StatusBarStyle::Default;
    const std::vector<Step> steps{
        {"push a dark screen", [&] { nav->pushViewController(dark, false); }, StatusBarStyle::LightContent},
        {"push a plain one", [&] { nav->pushViewController(plainAgain, true); }, StatusBarStyle::Default},
        {"back to the dark one", [&] { nav->popViewController(true); }, StatusBarStyle::LightContent},
        {"back to the first", [&] { nav->popViewController(false); }, StatusBarStyle::Default},
        {"a cover shows", [&] { StatusBar::shared().setCoveringStyle(StatusBarStyle::LightContent); },
         StatusBarStyle::LightContent},
        {"a push under the cover", [&] { nav->pushViewController(plainAgain, false); }, StatusBarStyle::LightContent},
        {"the cover goes", [&] { StatusBar::shared().setCoveringStyle(std::nullopt); }, StatusBarStyle::Default},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        run(600ms);
        EXPECT_EQ(StatusBar::shared().style(), step.expected);
    }
}

TEST_F(ControllerServicesTest, TheStatusBarDrawsTheClocksTimeCentredInItsStripAndFollowsTheMinute) {
    // 09:41:30 UTC, 17:41 in Shanghai.
    clock->setWallTime(base::WallTime(std::chrono::seconds(1709631690)));
    clock->setTimeZone("Asia/Shanghai");
    auto root = View::create(window->bounds());
    root->setBackgroundColor(gfx::Color::whiteColor());
    window->setRootView(root);
    StatusBar::shared().install();
    Compositor compositor(window, 2);
    // The box of what is drawn darker than the white screen in the strip (pixels).
    auto drawnBox = [&] {
        compositor.renderIfNeeded();
        const auto& shot = compositor.bitmap();
        int left = shot.width(), right = -1, top = 40, bottom = -1;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (!shot.pixel(x, y).isClose(gfx::Color::whiteColor(), 0.2)) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        return gfx::Rect{double(left), double(top), double(right - left + 1), double(bottom - top + 1)};
    };
    auto shown = [](const std::string& text) {
        std::shared_ptr<View> found;
        std::function<void(const std::shared_ptr<View>&)> walk = [&](const std::shared_ptr<View>& v) {
            if (v->displayedText() == text && !v->hidden()) found = v;
            for (const auto& sub : v->subviews()) walk(sub);
        };
        walk(StatusBar::shared().window());
        return found != nullptr;
    };
    EXPECT_TRUE(shown("17:41"));
    gfx::Rect box = drawnBox();
    EXPECT_NEAR(box.midX(), 375, 4);
    EXPECT_NEAR(box.midY(), 20, 4);
    EXPECT_GT(box.width(), 40);   // "HH:mm" at 12 points, scale 2
    EXPECT_LT(box.width(), 120);
    EXPECT_LE(box.height(), 30);

    run(29000ms);
    EXPECT_TRUE(shown("17:41"));
    run(1000ms);
    EXPECT_TRUE(shown("17:42"));
    EXPECT_NEAR(drawnBox().midX(), 375, 4);
    run(60000ms);
    EXPECT_TRUE(shown("17:43"));
}

TEST_F(ControllerServicesTest, AConstraintConstantChangedInAnAnimationMovesTheViewHalfWayAtHalfTime) {
    auto root = View::create(window->bounds());
    window->setRootView(root);
    auto box = View::create();
    root->addSubview(box);
    auto top = LayoutConstraint::create(box, LayoutAttribute::Top, LayoutRelation::Equal, root, LayoutAttribute::Top, 1, 100);
    auto height = LayoutConstraint::create(box, LayoutAttribute::Height, LayoutRelation::Equal, nullptr,
                                           LayoutAttribute::NotAnAttribute, 1, 50);
    auto left = LayoutConstraint::create(box, LayoutAttribute::Left, LayoutRelation::Equal, root, LayoutAttribute::Left, 1, 10);
    auto width = LayoutConstraint::create(box, LayoutAttribute::Width, LayoutRelation::Equal, root, LayoutAttribute::Width,
                                          0.5, 0);
    for (const auto& c : {top, height, left, width}) EXPECT_TRUE(c->setActive(true));
    window->layoutTree();
    EXPECT_EQ(box->frame(), (gfx::Rect{10, 100, 187.5, 50}));

    top->setConstant(300);
    View::animate(1.0, 0, AnimationOptions::CurveLinear, [&] { root->layoutIfNeeded(); });
    EXPECT_DOUBLE_EQ(box->frame().minY(), 300);
    clock.advance(500ms);
    EXPECT_NEAR(box->presentationState().position.y - 25, 200, 0.5);

    // Outside the subset: refused.
    auto stranger = View::create();
    auto odd = LayoutConstraint::create(box, LayoutAttribute::Top, LayoutRelation::GreaterThanOrEqual, root,
                                        LayoutAttribute::Top);
    EXPECT_FALSE(odd->setActive(true));
    EXPECT_FALSE(LayoutConstraint::create(box, LayoutAttribute::Left, LayoutRelation::Equal, stranger,
                                          LayoutAttribute::Left)->setActive(true));
    for (const auto& c : {top, height, left, width}) c->setActive(false);
}

TEST_F(ControllerServicesTest, InterfaceFilesBuildTheirObjectsForTheOwner) {
    static InterfaceFileRegistration registration("TestCardView", [](const base::ObjectPtr& owner) {
        auto card = View::create({0, 0, 100, 50});
        card->setTag(owner ? 7 : 3);
        auto controller = std::make_shared<ViewController>("TestCardView");
        return std::vector<base::ObjectPtr>{controller, card};
    });
    auto objects = InterfaceFiles::load("TestCardView", nullptr);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_TRUE(InterfaceFiles::load("Nowhere", nullptr).empty());
    auto controller = ViewController::fromInterfaceFile("TestCardView");
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->view()->tag(), 7);  // built with the controller as owner
    EXPECT_EQ(controller->view()->bounds().size, (gfx::Size{100, 50}));
}

TEST_F(ControllerServicesTest, AppearanceDefaultsReachBarsTablesAndCellsMadeAfterwards) {
    NavigationBar::appearance().barTintColor = gfx::Color::fromRgb(0x202020);
    NavigationBar::appearance().tintColor = gfx::Color::whiteColor();
    TableView::appearance().separatorColor = gfx::Color::fromRgb(0xFF0000);
    TableViewCell::appearance().layoutMargins = gfx::EdgeInsets{0, 0, 0, 0};
    auto bar = NavigationBar::create();
    auto table = TableView::create();
    auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "x");
    NavigationBar::appearance() = {};
    TableView::appearance() = {};
    TableViewCell::appearance() = {};
    EXPECT_EQ(bar->barTintColor(), gfx::Color::fromRgb(0x202020));
    EXPECT_EQ(bar->tintColor(), gfx::Color::whiteColor());
    EXPECT_EQ(table->separatorColor(), gfx::Color::fromRgb(0xFF0000));
    EXPECT_EQ(cell->layoutMargins().left, 0);
    EXPECT_FALSE(NavigationBar::create()->barTintColor());
}

TEST_F(ControllerServicesTest, DepthKeyPathsReadAndWriteTheTransform) {
    auto view = View::create({0, 0, 10, 10});
    EXPECT_TRUE(view->setValueForKeyPath("transform.translation.z", AnimationValue(12.0)));
    EXPECT_TRUE(view->setValueForKeyPath("transform.scale.z", AnimationValue(3.0)));
    EXPECT_DOUBLE_EQ(std::get<double>(view->modelValue("transform.translation.z")), 12);
    EXPECT_DOUBLE_EQ(std::get<double>(view->modelValue("transform.scale.z")), 3);
    EXPECT_DOUBLE_EQ(view->transform3D().m33, 3);
    view->setShouldRasterize(true);
    view->setRasterizationScale(2);
    EXPECT_TRUE(view->shouldRasterize());
}

// The alert presenter is made before its window, so at exit its window goes
// after the windows' bookkeeping; an alert answered before exit must not
// turn that into a crash.
TEST(AlertsAtExitTest, AnAlertShownAndAnsweredBeforeExitLeavesCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto alert = AlertView::create("", "update", {}, std::nullopt, {"OK"});
            alert->show();
            const bool shown = alert->isVisible();
            alert->dismissWithClickedButtonIndex(-1, false);
            std::exit(shown && !alert->isVisible() ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace ui
