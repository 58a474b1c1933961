#include "app/Tools/Category/UIKitQVAdd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/Tools/Category/TableViewQVAdd.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/CapturedLog.h"

namespace {

using namespace std::chrono_literals;

TEST(UIKitQVAddTest, AnEnlargedButtonTakesTapsOutsideItsBounds) {
    installButtonEnlargeEdgeHook();
    auto button = ui::Button::create(ui::ButtonType::Custom, {100, 100, 40, 40});
    EXPECT_EQ(enlargedRect(*button), (gfx::Rect{0, 0, 40, 40}));
    EXPECT_FALSE(button->pointInside({-5, -5}));
    setEnlargeEdge(*button, 10);
    EXPECT_EQ(enlargedRect(*button), (gfx::Rect{-10, -10, 60, 60}));
    EXPECT_TRUE(button->pointInside({-5, -5}));
    EXPECT_FALSE(button->pointInside({-11, 0}));
    setEnlargeEdgeWithTopRightBottomLeft(*button, 0, 20, 0, 0);
    EXPECT_TRUE(button->pointInside({55, 20}));
    EXPECT_FALSE(button->pointInside({20, -1}));
}

TEST(UIKitQVAddTest, ScrollingToTheEdgesKeepsTheOtherCoordinateAndDoesNotClamp) {
    struct Case {
        double contentHeight, boundsHeight, bottomInset, expected;
    } cases[] = {{300, 500, 0, -200}, {1000, 500, 0, 500}, {1000, 500, 20, 520}};
    for (const auto& c : cases) {
        auto table = ui::TableView::create({0, 0, 320, c.boundsHeight});
        table->setContentSize({320, c.contentHeight});
        table->setContentInset({0, 0, c.bottomInset, 0});
        scrollToBottomAnimated(*table, false);
        EXPECT_DOUBLE_EQ(table->contentOffset().y, c.expected) << c.contentHeight;
        EXPECT_DOUBLE_EQ(table->contentOffset().x, 0);
    }
    auto scroll = ui::ScrollView::create({0, 0, 320, 500});
    scroll->setContentSize({1000, 800});
    scroll->setContentInset({30, 7, 0, 0});
    scrollToTopAnimated(*scroll, false);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, -30);
    scrollToLeftAnimated(*scroll, false);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, -7);
    scrollToRightAnimated(*scroll, false);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 680);
}

TEST(UIKitQVAddTest, TheHideBarFlagIsNoUntilSet) {
    auto shared = std::make_shared<ui::ViewController>();
    EXPECT_FALSE(hidesNavigationBarWhenPushed(*shared));
    setHidesNavigationBarWhenPushed(*shared, true);
    EXPECT_TRUE(hidesNavigationBarWhenPushed(*shared));
}

TEST(UIKitQVAddTest, EveryNavigationControllerIsPortraitOnlyAndTakesItsTopScreensStatusBar) {
    installNavigationControllerQVAddHooks();
    base::ScopedVirtualClock clock;
    auto window = ui::Window::create({0, 0, 375, 667});
    window->makeKeyAndVisible();
    auto root = std::make_shared<ui::ViewController>();
    auto nav = ui::NavigationController::create(root);
    window->setRootViewController(nav);
    EXPECT_EQ(nav->supportedInterfaceOrientations(), ui::OrientationMask::Portrait);
    EXPECT_FALSE(nav->shouldAutorotate());
    EXPECT_EQ(nav->preferredInterfaceOrientationForPresentation(), ui::InterfaceOrientation::Portrait);
    EXPECT_EQ(nav->childViewControllerForStatusBarStyle(), root);

    // A pop on a stack of one gives nothing and still runs the transition.
    EXPECT_EQ(popViewControllerAnimatedWithTransition(*nav, ui::AnimationOptions::TransitionCurlDown), nullptr);
    EXPECT_TRUE(nav->view()->hasAnimations());
    for (int i = 0; i < 40; ++i) clock.advance(16ms);
    EXPECT_FALSE(nav->view()->hasAnimations());
    auto next = std::make_shared<ui::ViewController>();
    pushViewControllerAnimatedWithTransition(*nav, next, ui::AnimationOptions::TransitionFlipFromLeft);
    EXPECT_EQ(nav->topViewController(), next);
    EXPECT_TRUE(nav->view()->hasAnimations());
    window->setHidden(true);
}

class PlainCell : public ui::TableViewCell {
public:
    using ui::TableViewCell::TableViewCell;
};

TEST(UIKitQVAddTest, CellsAreNamedAfterTheirClassAndLoadFromTheirInterfaceFile) {
    EXPECT_EQ(cellIdentifier<PlainCell>(), "(anonymous namespace)::PlainCell");
    auto cell = loadFromCellStyle<PlainCell>(ui::TableViewCellStyle::Subtitle);
    EXPECT_EQ(cell->reuseIdentifier(), cellIdentifier<PlainCell>());
    EXPECT_EQ(loadFromXib<PlainCell>(), nullptr);  // no file registered
    static ui::InterfaceFileRegistration file(cellIdentifier<PlainCell>(), [](const base::ObjectPtr&) {
        return std::vector<base::ObjectPtr>{ui::View::create(),
                                            std::make_shared<PlainCell>(ui::TableViewCellStyle::Default, "nib")};
    });
    auto loaded = loadFromXib<PlainCell>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->reuseIdentifier(), "nib");

    cell->setFrame({0, 0, 320, 44});
    auto holder = ui::View::create({0, 0, 320, 44});
    createSeparatorOfView(*cell, holder.get(), 0, 15);
    ASSERT_EQ(holder->subviews().size(), 1u);
    EXPECT_EQ(holder->subviews()[0]->frame(), (gfx::Rect{15, 0, 305, 0.5}));
    createSeparatorOfView(*cell, nullptr, 0, 0);
}

// ---- The table helpers (TableViewQVAdd)

using Sections = std::vector<std::vector<std::string>>;

// Sections of named rows; each cell shows its row's name.
class NamedRows : public ui::TableViewDataSource {
public:
    Sections sections;
    int numberOfSectionsInTableView(ui::TableView&) override { return int(sections.size()); }
    int numberOfRowsInSection(ui::TableView&, int section) override { return int(sections[std::size_t(section)].size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& p) override {
        auto cell = table.dequeueReusableCell("row", p);
        cell->textLabel()->setText(sections[std::size_t(p.section)][std::size_t(p.row)]);
        return cell;
    }
};

class TableViewQVAddTest : public ::testing::Test {
protected:
    void make(Sections sections) {
        rows->sections = std::move(sections);
        window = ui::Window::create({0, 0, 320, 480});
        table = ui::TableView::create({0, 0, 320, 480});
        table->setRowHeight(44);
        table->registerCellClass<ui::TableViewCell>("row");
        table->setDataSource(rows);
        window->addSubview(table);
        window->layoutTree();
    }
    // Every row on screen shows what the data source holds at its place.
    void expectRowsMatch(const std::string& name) {
        ASSERT_EQ(table->numberOfSections(), int(rows->sections.size())) << name;
        for (std::size_t s = 0; s < rows->sections.size(); ++s)
            EXPECT_EQ(table->numberOfRowsInSection(int(s)), int(rows->sections[s].size())) << name << " section " << s;
        for (const auto& cell : table->visibleCells()) {
            auto path = table->indexPathForCell(*cell);
            ASSERT_TRUE(path) << name;
            EXPECT_EQ(cell->textLabel()->text(), rows->sections[std::size_t(path->section)][std::size_t(path->row)])
                << name << " at " << path->description();
        }
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<NamedRows> rows = std::make_shared<NamedRows>();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::TableView> table;
};

TEST_F(TableViewQVAddTest, OneRowAndOneSectionUpdatesReachTheRowsTheyName) {
    using Anim = ui::TableViewRowAnimation;
    const struct {
        const char* name;
        std::function<void(Sections&)> change;
        std::function<void(ui::TableView&)> tell;
    } cases[] = {
        {"insertRow", [](Sections& s) { s[0].insert(s[0].begin() + 1, "new"); },
         [](ui::TableView& t) { insertRow(t, 1, 0, Anim::Fade); }},
        {"insertRowAtIndexPath", [](Sections& s) { s[1].push_back("new"); },
         [](ui::TableView& t) { insertRowAtIndexPath(t, {1, 2}, Anim::None); }},
        {"deleteRow", [](Sections& s) { s[1].erase(s[1].begin()); },
         [](ui::TableView& t) { deleteRow(t, 0, 1, Anim::Left); }},
        {"deleteRowAtIndexPath", [](Sections& s) { s[0].erase(s[0].begin() + 2); },
         [](ui::TableView& t) { deleteRowAtIndexPath(t, {0, 2}, Anim::Automatic); }},
        {"reloadRow", [](Sections& s) { s[0][2] = "a2 again"; },
         [](ui::TableView& t) { reloadRow(t, 2, 0, Anim::None); }},
        {"reloadRowAtIndexPath", [](Sections& s) { s[1][1] = "b1 again"; },
         [](ui::TableView& t) { reloadRowAtIndexPath(t, {1, 1}, Anim::Fade); }},
        {"insertSection", [](Sections& s) { s.insert(s.begin() + 1, {"n0", "n1"}); },
         [](ui::TableView& t) { insertSection(t, 1, Anim::Top); }},
        {"deleteSection", [](Sections& s) { s.erase(s.begin()); },
         [](ui::TableView& t) { deleteSection(t, 0, Anim::Bottom); }},
        {"reloadSection", [](Sections& s) { s[1] = {"c0", "c1", "c2"}; },
         [](ui::TableView& t) { reloadSection(t, 1, Anim::Fade); }},
        {"updateWithBlock",
         [](Sections& s) {
             s[0].erase(s[0].begin());
             s[1].push_back("b2");
         },
         [](ui::TableView& t) {
             updateWithBlock(t, [](ui::TableView& inside) {
                 deleteRow(inside, 0, 0, Anim::Fade);
                 insertRow(inside, 2, 1, Anim::Fade);
             });
         }},
    };
    for (const auto& c : cases) {
        make({{"a0", "a1", "a2"}, {"b0", "b1"}});
        ui::testing::CapturedLog log;
        c.change(rows->sections);
        c.tell(*table);
        for (int frame = 0; frame < 40; ++frame) clock.advance(16ms);
        // A path that does not match the data shows as a batch that does not add up.
        EXPECT_FALSE(log.contains("does not add up")) << c.name;
        expectRowsMatch(c.name);
    }
}

TEST_F(TableViewQVAddTest, ScrollingToARowPutsThatRowOfThatSectionWhereAsked) {
    std::vector<std::string> many;
    for (int i = 0; i < 30; ++i) many.push_back("r" + std::to_string(i));
    make({many, many});
    const struct {
        int row, section;
        ui::TableViewScrollPosition position;
        double offset;
    } cases[] = {
        {5, 1, ui::TableViewScrollPosition::Top, (30 + 5) * 44.0},
        {20, 0, ui::TableViewScrollPosition::Bottom, 21 * 44.0 - 480},
        {10, 1, ui::TableViewScrollPosition::Middle, (30 + 10) * 44.0 + 22 - 240},
    };
    for (const auto& c : cases) {
        scrollToRow(*table, c.row, c.section, c.position, false);
        EXPECT_DOUBLE_EQ(table->contentOffset().y, c.offset) << c.section << "/" << c.row;
        EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath({c.section, c.row}).minY(), (c.section * 30 + c.row) * 44.0);
    }
}

TEST_F(TableViewQVAddTest, ClearingTheSelectionDeselectsEveryRow) {
    for (bool several : {false, true}) {
        make({{"a0", "a1", "a2"}, {"b0", "b1"}});
        table->setAllowsMultipleSelection(several);
        for (ui::IndexPath p : {ui::IndexPath{0, 1}, ui::IndexPath{1, 0}, ui::IndexPath{1, 1}})
            table->selectRowAtIndexPath(p, false, ui::TableViewScrollPosition::None);
        ASSERT_EQ(table->indexPathsForSelectedRows().size(), several ? 3u : 1u);
        clearSelectedRowsAnimated(*table, several);
        EXPECT_TRUE(table->indexPathsForSelectedRows().empty()) << several;
        clearSelectedRowsAnimated(*table, false);  // nothing left: nothing happens
        EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
    }
}

} // namespace
