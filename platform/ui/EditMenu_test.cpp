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

} // namespace
