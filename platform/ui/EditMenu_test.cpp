#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/base/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Window.h"

namespace {

// A row that offers some of the custom actions and records what it was sent.
class MenuRow : public ui::View {
public:
    using ui::View::View;
    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformMenuAction(std::string_view action) const override { return offered.count(std::string(action)) > 0; }
    void performMenuAction(std::string_view action) override { performed.emplace_back(action); }
    std::set<std::string> offered;
    std::vector<std::string> performed;
};

class EditMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = ui::OffscreenHost::create();
        window = ui::Window::create({0, 0, 375, 667});
        row = std::make_shared<MenuRow>(gfx::Rect{0, 300, 375, 40});
        window->addSubview(row);
        host->setWindow(window);
        window->makeKeyAndVisible();
        row->becomeFirstResponder();
        menu().setMenuItems({{"@Ta", "atTa:"}, {"复制", "copyText:"}, {"举报", "report:"}, {"管理", "doAdmin:"}});
        menu().setTargetRect(row->bounds(), row);
    }
    void TearDown() override {
        menu().setMenuVisible(false, false);
        menu().setMenuItems({});
        window->setHidden(true);
    }
    static ui::EditMenu& menu() { return ui::EditMenu::shared(); }
    std::vector<std::string> barTitles() const {
        std::vector<std::string> titles;
        if (menu().barView())
            for (const auto& v : menu().barView()->subviews()) titles.push_back(v->displayedText());
        return titles;
    }

    std::shared_ptr<ui::OffscreenHost> host;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<MenuRow> row;
};

TEST_F(EditMenuTest, ShowsTheCustomItemsTheResponderPerformsInTheirOrder) {
    struct Case {
        std::set<std::string> offered;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {{"report:", "atTa:"}, {"@Ta", "举报"}},
        {{"copyText:", "doAdmin:", "atTa:", "report:"}, {"@Ta", "复制", "举报", "管理"}},
        {{"unknown:"}, {}},
    };
    for (const auto& c : cases) {
        row->offered = c.offered;
        menu().setMenuVisible(true, false);
        EXPECT_EQ(barTitles(), c.titles);
        EXPECT_EQ(menu().isMenuVisible(), true);
        menu().setMenuVisible(false, false);
    }
}

TEST_F(EditMenuTest, AnItemSendsItsActionAndHidesAfterTellingObservers) {
    row->offered = {"atTa:", "report:"};
    int willHide = 0;
    bool visibleWhenTold = false;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        ui::kMenuControllerWillHideMenuNotification, nullptr, [&](const base::Notification&) {
            ++willHide;
            visibleWhenTold = menu().isMenuVisible();
        });
    menu().setMenuVisible(true, false);
    ASSERT_NE(menu().barView(), nullptr);
    auto report = std::dynamic_pointer_cast<ui::Button>(menu().barView()->subviews().at(1));
    ASSERT_NE(report, nullptr);
    report->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(row->performed, std::vector<std::string>{"report:"});
    EXPECT_FALSE(menu().isMenuVisible());
    EXPECT_EQ(willHide, 1);
    EXPECT_TRUE(visibleWhenTold);
    // An item not shown is not sent; hiding a hidden menu tells nobody.
    EXPECT_FALSE(menu().performMenuAction("doAdmin:"));
    menu().setMenuVisible(false, true);
    EXPECT_EQ(willHide, 1);
    EXPECT_EQ(row->performed.size(), 1u);
}

// Every item is as wide as its title, so none is cut ("复制文字" never reads
// "复…字"); the items lie side by side across the bar.
TEST_F(EditMenuTest, EachItemIsAsWideAsItsTitle) {
    const std::vector<std::vector<std::pair<std::string, std::string>>> menus = {
        {{"复制文字", "copyText:"}},
        {{"@Ta", "atTa:"}, {"复制文字", "copyText:"}, {"举报", "report:"}},
        {{"Report this user", "report:"}, {"@Ta", "atTa:"}},
    };
    for (const auto& items : menus) {
        std::vector<ui::EditMenu::MenuItem> list;
        for (const auto& [title, action] : items) {
            list.push_back({title, action});
            row->offered.insert(action);
        }
        menu().setMenuItems(list);
        menu().setMenuVisible(true, false);
        ASSERT_NE(menu().barView(), nullptr);
        const auto& bar = menu().barView();
        ASSERT_EQ(bar->subviews().size(), items.size());
        double x = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto button = std::dynamic_pointer_cast<ui::Button>(bar->subviews()[i]);
            ASSERT_NE(button, nullptr);
            button->layoutIfNeeded();
            const auto label = button->titleLabel();
            const double needed = label->sizeThatFits({1e6, 1e6}).width;
            EXPECT_GE(label->frame().width() + 0.5, needed) << items[i].first;
            EXPECT_GE(button->frame().width(), needed) << items[i].first;
            EXPECT_DOUBLE_EQ(button->frame().minX(), x) << items[i].first;
            x = button->frame().maxX();
        }
        EXPECT_DOUBLE_EQ(bar->frame().width(), x);
        menu().setMenuVisible(false, false);
    }
}

} // namespace
