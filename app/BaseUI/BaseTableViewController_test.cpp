#include "app/BaseUI/BaseTableViewController.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;

class TableScreenTest : public ::testing::Test {
protected:
    TableScreenTest() {
        window = ui::Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
        nav = ui::NavigationController::create(root);
        window->setRootViewController(nav);
        window->layoutTree();
    }
    ~TableScreenTest() override {
        window->setRootViewController(nullptr);
        window->setHidden(true);
    }
    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 10ms) clock.advance(10ms);
    }
    std::size_t hudCount() { return ui::ProgressHUD::allHUDsForView(*root->view()).size(); }

    base::ScopedVirtualClock clock;
    std::shared_ptr<BaseTableViewController> root = std::make_shared<BaseTableViewController>();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(TableScreenTest, TheTimedHUDShowsItsTextAsDetailsForOnePointThreeSecondsEvenWhenEmpty) {
    for (const std::string text : {"已复制", ""}) {
        SCOPED_TRACE(text);
        root->showTimedHUD(false, text);
        auto huds = ui::ProgressHUD::allHUDsForView(*root->view());
        ASSERT_EQ(huds.size(), 1u);
        EXPECT_EQ(huds[0]->mode(), ui::ProgressHUDMode::Text);
        EXPECT_EQ(huds[0]->detailsLabelText(), text);
        EXPECT_EQ(huds[0]->labelText(), "");
        run(1200ms);
        EXPECT_EQ(hudCount(), 1u);
        run(150ms);
        EXPECT_EQ(hudCount(), 0u);
    }
    root->showChrysanthemumHUD(false, 64, 300);
    ASSERT_EQ(hudCount(), 1u);
    EXPECT_EQ(ui::ProgressHUD::allHUDsForView(*root->view())[0]->frame(), gfx::Rect(0, 64, 375, 300));
    root->showTimedHUD(false, "换掉转圈");
    EXPECT_EQ(hudCount(), 1u);
}

TEST_F(TableScreenTest, BarItemsGetTheFixedSpaceAndAPushedScreenItsBackItem) {
    root->setLeftBarButtonItem(ui::BarButtonItem::withTitle("编辑"));
    root->setRightBarButtonItem(ui::BarButtonItem::withTitle("完成"));
    for (const auto* items : {&root->navigationItem()->leftBarButtonItems(), &root->navigationItem()->rightBarButtonItems()}) {
        ASSERT_EQ(items->size(), 2u);
        EXPECT_EQ((*items)[0]->systemItem(), ui::BarButtonSystemItem::FixedSpace);
        EXPECT_EQ((*items)[0]->width(), -5);
    }
    EXPECT_TRUE(root->navigationItem()->leftBarButtonItems().size() == 2);

    auto pushed = std::make_shared<BaseTableViewController>();
    nav->pushViewController(pushed, false);
    EXPECT_EQ(pushed->navigationItem()->leftBarButtonItems().size(), 1u);
    EXPECT_EQ(pushed->tableView()->backgroundColor(), gfx::Color(244 / 255.0, 246 / 255.0, 240 / 255.0, 1));
    pushed->setLeftBarButtonItem(nullptr);
    EXPECT_TRUE(pushed->navigationItem()->leftBarButtonItems().empty());
    EXPECT_TRUE(pushed->navigationItem()->hidesBackButton());
    EXPECT_EQ(pushed->numberOfSectionsInTableView(*pushed->tableView()), 0);
    EXPECT_EQ(pushed->supportedInterfaceOrientations(), ui::OrientationMask::Portrait);
}

} // namespace
