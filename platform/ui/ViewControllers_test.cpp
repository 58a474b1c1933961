// Controllers on a window driven by the virtual clock: the order of the
// appearance calls in every container, the responder chain, the back swipe.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/CapturedLog.h"
#include "platform/ui/testing/Finger.h"

namespace ui {
namespace {

using namespace std::chrono_literals;
using Log = std::vector<std::string>;

// A controller that writes "name:call" for each appearance call and its view's loading.
class TracedController : public ViewController {
public:
    TracedController(std::string name, Log& log) : name_(std::move(name)), log_(log) {
        setTitle(name_);
        appearanceTrace = [this](const char* call, bool) { log_.push_back(name_ + ":" + call); };
    }
    void viewDidLoad() override { log_.push_back(name_ + ":load"); }

private:
    std::string name_;
    Log& log_;
};

class ViewControllersTest : public ::testing::Test {
protected:
    ViewControllersTest() {
        window = Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
    }
    ~ViewControllersTest() override { window->setHidden(true); }

    std::shared_ptr<TracedController> make(const std::string& name) { return std::make_shared<TracedController>(name, log); }
    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 16ms) clock.advance(16ms);
    }
    Log take() { return std::exchange(log, {}); }

    base::ScopedVirtualClock clock;
    std::shared_ptr<Window> window;
    Log log;
};

TEST_F(ViewControllersTest, ARootControllerAppearsAndItsViewAnswersWithTheControllerInTheChain) {
    auto root = make("A");
    window->setRootViewController(root);
    EXPECT_EQ(take(), (Log{"A:load", "A:viewWillAppear", "A:viewDidAppear"}));
    EXPECT_EQ(root->view()->nextResponder(), root);
    EXPECT_EQ(root->nextResponder(), window);
    auto child = make("C");
    root->addChildViewController(child);
    root->view()->addSubview(child->view());
    // A container brings a child it adds to a shown screen on itself.
    child->beginAppearanceTransition(true, false);
    child->endAppearanceTransition();
    EXPECT_EQ(child->view()->nextResponder(), child);
    EXPECT_EQ(child->nextResponder(), root->view());

    // A new root: the old one leaves before the new one arrives, the new view loaded first.
    auto next = make("B");
    take();
    window->setRootViewController(next);
    EXPECT_EQ(take(), (Log{"B:load", "A:viewWillDisappear", "C:viewWillDisappear", "B:viewWillAppear",
                           "A:viewDidDisappear", "C:viewDidDisappear", "B:viewDidAppear"}));
    EXPECT_EQ(window->rootView(), next->view());
}

TEST_F(ViewControllersTest, PushAndPopCallInThePhonesOrderOnceTheSlideEnds) {
    auto a = make("A");
    auto nav = NavigationController::create(a);
    window->setRootViewController(nav);
    EXPECT_EQ(take(), (Log{"A:load", "A:viewWillAppear", "A:viewDidAppear"}));
    EXPECT_EQ(a->navigationController(), nav);

    auto b = make("B");
    nav->pushViewController(b, true);
    EXPECT_EQ(take(), (Log{"B:load", "A:viewWillDisappear", "B:viewWillAppear"}));
    EXPECT_EQ(nav->topViewController(), b);
    // Half-way the new screen is still coming in from the right.
    run(160ms);
    EXPECT_GT(b->view()->presentationState().position.x, 375 / 2.0 + 10);
    run(300ms);
    EXPECT_EQ(take(), (Log{"A:viewDidDisappear", "B:viewDidAppear"}));
    EXPECT_EQ(a->view()->superview(), nullptr);
    EXPECT_EQ(nav->navigationBar()->topItem(), b->navigationItem());
    EXPECT_EQ(nav->navigationBar()->backItem(), a->navigationItem());

    EXPECT_EQ(nav->popViewController(true), b);
    EXPECT_EQ(take(), (Log{"B:viewWillDisappear", "A:viewWillAppear"}));
    run(400ms);
    EXPECT_EQ(take(), (Log{"B:viewDidDisappear", "A:viewDidAppear"}));
    EXPECT_EQ(nav->viewControllers(), (std::vector<std::shared_ptr<ViewController>>{a}));
    EXPECT_EQ(b->parentViewController(), nullptr);
    EXPECT_EQ(nav->popViewController(true), nullptr);  // the root stays
}

TEST_F(ViewControllersTest, AStackEditRemovesScreensMidStackQuietlyAndPopToRootSkipsTheMiddle) {
    auto a = make("A"), b = make("B"), c = make("C");
    auto nav = NavigationController::create(a);
    window->setRootViewController(nav);
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    take();
    // Taking B out from under C: no appearance call at all.
    nav->setViewControllers({a, c});
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(b->parentViewController(), nullptr);
    EXPECT_EQ(nav->navigationBar()->backItem(), a->navigationItem());
    // A new top arrives like a push.
    auto d = make("D");
    nav->setViewControllers({a, c, d}, false);
    EXPECT_EQ(take(), (Log{"D:load", "C:viewWillDisappear", "D:viewWillAppear", "C:viewDidDisappear", "D:viewDidAppear"}));
    auto popped = nav->popToRootViewController(false);
    EXPECT_EQ(popped.size(), 2u);
    EXPECT_EQ(take(), (Log{"D:viewWillDisappear", "A:viewWillAppear", "D:viewDidDisappear", "A:viewDidAppear"}));
}

TEST_F(ViewControllersTest, PresentAndDismissFromTheBottomNestedOnesDeepestFirst) {
    auto a = make("A");
    window->setRootViewController(a);
    take();
    auto m = make("M");
    bool presented = false;
    a->presentViewController(m, true, [&] { presented = true; });
    EXPECT_EQ(take(), (Log{"M:load", "A:viewWillDisappear", "M:viewWillAppear"}));
    run(200ms);
    EXPECT_GT(m->view()->presentationState().position.y, 667 / 2.0);  // still rising
    run(300ms);
    EXPECT_TRUE(presented);
    EXPECT_EQ(take(), (Log{"A:viewDidDisappear", "M:viewDidAppear"}));
    EXPECT_EQ(a->presentedViewController(), m);
    EXPECT_EQ(m->presentingViewController(), a);
    EXPECT_EQ(window->topPresentedController(), m);

    auto n = make("N");
    m->presentViewController(n, false);
    take();
    bool dismissed = false;
    a->dismissViewController(true, [&] { dismissed = true; });
    // N goes at once, then M slides down.
    EXPECT_EQ(take(), (Log{"N:viewWillDisappear", "M:viewWillAppear", "N:viewDidDisappear", "M:viewDidAppear",
                           "M:viewWillDisappear", "A:viewWillAppear"}));
    run(500ms);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(take(), (Log{"M:viewDidDisappear", "A:viewDidAppear"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(m->view()->superview(), nullptr);
    EXPECT_FALSE(a->view()->hidden());
}

TEST_F(ViewControllersTest, PresentingOnAControllerThatAlreadyPresentsIsRefusedWithALogLine) {
    struct Case {
        const char* name;
        bool viaChild;         // asked of a screen inside the presenting family
        bool whileArriving;    // while the first presentation still slides in
    } cases[] = {{"settled", false, false}, {"arriving", false, true}, {"from a child", true, false}};
    for (const auto& c : cases) {
        auto a = make("A");
        auto nav = NavigationController::create(a);
        window->setRootViewController(nav);
        auto m = make("M");
        a->presentViewController(m, true);
        if (!c.whileArriving) run(500ms);
        take();
        auto n = make("N");
        testing::CapturedLog captured;
        (c.viaChild ? a : std::static_pointer_cast<ViewController>(nav))->presentViewController(n, false);
        run(500ms);
        EXPECT_EQ(take(), c.whileArriving ? (Log{"A:viewDidDisappear", "M:viewDidAppear"}) : Log{}) << c.name;
        EXPECT_TRUE(captured.contains("already presents")) << c.name;
        EXPECT_EQ(nav->presentedViewController(), m) << c.name;
        EXPECT_EQ(m->presentedViewController(), nullptr) << c.name;
        EXPECT_EQ(n->presentingViewController(), nullptr) << c.name;
        EXPECT_EQ(window->topPresentedController(), m) << c.name;
        // Dismissing M brings A back with its calls paired.
        nav->dismissViewController(false);
        EXPECT_EQ(take(), (Log{"M:viewWillDisappear", "A:viewWillAppear", "M:viewDidDisappear", "A:viewDidAppear"}))
            << c.name;
    }
}

class RecordingTabsDelegate : public TabBarControllerDelegate {
public:
    bool shouldSelectViewController(TabBarController&, ViewController& c) override {
        asked.push_back(c.title());
        return c.title() != "locked";
    }
    void didSelectViewController(TabBarController&, ViewController& c) override { selected.push_back(c.title()); }
    Log asked, selected;
};

TEST_F(ViewControllersTest, TabSwitchAndReTapTellTheDelegateAndOnlyTheSelectedTabAppears) {
    auto tabs = TabBarController::create();
    auto a = make("A"), b = make("B"), locked = make("locked");
    tabs->setViewControllers({a, b, locked});
    auto delegate = std::make_shared<RecordingTabsDelegate>();
    tabs->setDelegate(delegate);
    window->setRootViewController(tabs);
    window->layoutTree();
    EXPECT_EQ(take(), (Log{"A:load", "A:viewWillAppear", "A:viewDidAppear"}));
    const auto& buttons = tabs->tabBar()->buttons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[1]->superview(), tabs->tabBar());

    testing::Finger finger(*window, clock);
    auto tapButton = [&](std::size_t i) {
        gfx::Rect f = buttons[i]->convertRectToView(buttons[i]->bounds(), nullptr);
        finger.down({f.midX(), f.midY()});
        finger.up();
    };
    tapButton(1);
    EXPECT_EQ(take(), (Log{"B:load", "A:viewWillDisappear", "B:viewWillAppear", "A:viewDidDisappear", "B:viewDidAppear"}));
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    tapButton(1);  // a re-tap: told again, nothing appears
    EXPECT_TRUE(take().empty());
    tapButton(2);  // refused
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    EXPECT_EQ(delegate->asked, (Log{"B", "B", "locked"}));
    EXPECT_EQ(delegate->selected, (Log{"B", "B"}));

    b->tabBarItem()->setBadgeValue("3");
    EXPECT_FALSE(buttons[1]->badgeLabel()->hidden());
    EXPECT_EQ(buttons[1]->badgeLabel()->text(), "3");
}

class VetoDelegate : public GestureRecognizerDelegate {
public:
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override {
        ++asked;
        return allow;
    }
    bool allow = true;
    int asked = 0;
};

TEST_F(ViewControllersTest, ABackSwipeThatEndsFarPopsAndOneCalledOffReversesTheCalls) {
    auto a = make("A"), b = make("B");
    auto nav = NavigationController::create(a);
    window->setRootViewController(nav);
    nav->pushViewController(b, false);
    take();
    testing::Finger finger(*window, clock);

    // Called off: a short drag, held still, lifted.
    finger.down({5, 300});
    finger.moveTo({80, 300}, 10);
    finger.hold(10);
    EXPECT_EQ(take(), (Log{"B:viewWillDisappear", "A:viewWillAppear"}));
    EXPECT_GT(b->view()->center().x, 375 / 2.0 + 40);
    finger.up();
    run(400ms);
    EXPECT_EQ(take(), (Log{"A:viewWillDisappear", "B:viewWillAppear", "A:viewDidDisappear", "B:viewDidAppear"}));
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_DOUBLE_EQ(b->view()->center().x, 375 / 2.0);

    // Completed: past the middle.
    finger.down({5, 300});
    finger.moveTo({300, 300}, 20);
    finger.up();
    run(400ms);
    EXPECT_EQ(take(), (Log{"B:viewWillDisappear", "A:viewWillAppear", "B:viewDidDisappear", "A:viewDidAppear"}));
    EXPECT_EQ(nav->topViewController(), a);

    // On the root the swipe never starts; a delegate's veto stops it elsewhere too.
    auto veto = std::make_shared<VetoDelegate>();
    veto->allow = false;
    nav->interactivePopGestureRecognizer()->setDelegate(veto);
    finger.down({5, 300});
    finger.moveTo({300, 300}, 20);
    finger.up();
    run(400ms);
    EXPECT_TRUE(take().empty());
    nav->pushViewController(b, false);
    take();
    finger.down({5, 300});
    finger.moveTo({300, 300}, 20);
    finger.up();
    run(400ms);
    EXPECT_TRUE(take().empty());
    EXPECT_GT(veto->asked, 0);
    EXPECT_EQ(nav->topViewController(), b);
}

TEST_F(ViewControllersTest, APushedScreenThatAsksHidesTheTabBarUntilItGoes) {
    auto a = make("A");
    auto nav = NavigationController::create(a);
    auto tabs = TabBarController::create();
    tabs->setViewControllers({nav, make("X")});
    window->setRootViewController(tabs);
    auto b = make("B");
    b->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(b, true);
    run(400ms);
    EXPECT_TRUE(tabs->isTabBarHidden());
    EXPECT_TRUE(tabs->tabBar()->hidden());
    nav->popViewController(true);
    run(400ms);
    EXPECT_FALSE(tabs->isTabBarHidden());
}

TEST_F(ViewControllersTest, TheBarLaysItemsOutFromTheEdgesWithFixedSpacesNegativeToo) {
    auto a = make("A");
    auto nav = NavigationController::create(a);
    window->setRootViewController(nav);
    auto custom = View::create({0, 0, 30, 30});
    auto left = BarButtonItem::withCustomView(custom);
    a->navigationItem()->setLeftBarButtonItems({BarButtonItem::fixedSpace(-5), left});
    auto right = BarButtonItem::withCustomView(View::create({0, 0, 40, 30}));
    a->navigationItem()->setRightBarButtonItems({BarButtonItem::fixedSpace(15), right});
    window->layoutTree();
    const auto& bar = nav->navigationBar();
    EXPECT_DOUBLE_EQ(custom->frame().minX(), NavigationBar::kEdgeMargin - 5);
    ASSERT_EQ(bar->rightItemViews().size(), 1u);
    EXPECT_DOUBLE_EQ(bar->rightItemViews()[0]->frame().maxX(), 375 - NavigationBar::kEdgeMargin - 15);
    EXPECT_DOUBLE_EQ(bar->frame().minY(), NavigationBar::kStatusBarHeight);

    // A pushed screen shows a back button that pops.
    auto b = make("B");
    nav->pushViewController(b, false);
    window->layoutTree();
    ASSERT_TRUE(bar->backButton());
    EXPECT_NE(bar->backButton()->currentTitle().find("A"), std::string::npos);
    bar->backButton()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    run(400ms);
    EXPECT_EQ(nav->topViewController(), a);

    nav->setNavigationBarHidden(true, false);
    window->layoutTree();
    EXPECT_LT(bar->frame().maxY(), 0);
}

class CountingTable : public TableViewController {
public:
    int numberOfRowsInSection(TableView&, int) override { return 3; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath&) override {
        auto cell = table.dequeueReusableCell("row");
        return cell ? cell : std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
    }
};

TEST_F(ViewControllersTest, ATableControllerServesItsOwnTable) {
    auto controller = std::make_shared<CountingTable>();
    auto table = controller->tableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->dataSource().get(), static_cast<TableViewDataSource*>(controller.get()));
    window->setRootViewController(controller);
    window->layoutTree();
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
}

} // namespace
} // namespace ui
