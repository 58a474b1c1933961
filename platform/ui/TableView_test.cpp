#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace ui {
namespace {

using testing::Finger;

// Sections of named rows; cells show the row's name.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<std::vector<std::string>> sections;
    std::vector<std::string> indexTitles;
    std::function<std::optional<int>(const std::string&, int)> titleToSection;
    int cellsMade = 0;
    std::vector<std::string> log;
    std::function<void(TableView&)> onScroll;

    int numberOfSectionsInTableView(TableView&) override { return int(sections.size()); }
    int numberOfRowsInSection(TableView&, int section) override { return int(sections[std::size_t(section)].size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& p) override {
        auto cell = table.dequeueReusableCell("row", p);
        cell->textLabel()->setText(sections[std::size_t(p.section)][std::size_t(p.row)]);
        return cell;
    }
    std::optional<std::string> titleForHeaderInSection(TableView&, int section) override {
        if (indexTitles.empty()) return std::nullopt;
        return indexTitles[std::size_t(section)];
    }
    std::vector<std::string> sectionIndexTitlesForTableView(TableView&) override { return indexTitles; }
    std::optional<int> sectionForSectionIndexTitle(TableView&, const std::string& title, int index) override {
        return titleToSection ? titleToSection(title, index) : std::nullopt;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& p) override { log.push_back("select " + p.description()); }
    void didDeselectRowAtIndexPath(TableView&, const IndexPath& p) override {
        log.push_back("deselect " + p.description());
    }
    void scrollViewDidScroll(ScrollView& s) override {
        if (onScroll) onScroll(static_cast<TableView&>(s));
    }
};

std::vector<std::string> names(int count, const std::string& prefix = "row ") {
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i) list.push_back(prefix + std::to_string(i));
    return list;
}

class TableViewTest : public ::testing::Test {
protected:
    void make(gfx::Size size, double rowHeight, TableViewStyle style = TableViewStyle::Plain) {
        window = Window::create({0, 0, size.width, size.height});
        table = TableView::create({0, 0, size.width, size.height}, style);
        table->setRowHeight(rowHeight);
        auto counter = rows;
        table->registerClass(
            [counter](const std::string& id) {
                ++counter->cellsMade;
                return std::make_shared<TableViewCell>(TableViewCellStyle::Default, id);
            },
            "row");
        table->setDataSource(rows);
        table->setDelegate(rows);
        window->addSubview(table);
        window->layoutTree();
    }
    std::string textOf(const std::shared_ptr<TableViewCell>& cell) { return cell->textLabel()->text(); }

    base::ScopedVirtualClock clock;
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<Window> window;
    std::shared_ptr<TableView> table;
};

TEST_F(TableViewTest, ATenThousandRowTableFlungEndToEndNeverHoldsMoreCellsThanFitPlusTwo) {
    rows->sections = {names(10000)};
    make({375, 667}, 80);
    const std::size_t limit = std::size_t(std::ceil(667.0 / 80)) + 2;
    std::size_t most = 0;
    rows->onScroll = [&](TableView& t) {
        t.layoutIfNeeded();
        most = std::max(most, t.cellCount());
    };
    Finger f(*window, clock);
    for (int i = 0; i < 400 && table->contentOffset().y < table->maximumContentOffset().y; ++i) {
        f.flick({180, 600}, {180, 100}, 2);
        Finger::wait(clock, 30);
    }
    Finger::waitUntil(clock, [&] { return !table->isDecelerating(); });
    EXPECT_DOUBLE_EQ(table->contentOffset().y, table->maximumContentOffset().y);
    auto shown = table->indexPathsForVisibleRows();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), IndexPath(0, 9999));
    EXPECT_EQ(textOf(table->cellForRowAtIndexPath({0, 9999})), "row 9999");
    EXPECT_LE(most, limit);
    EXPECT_LE(std::size_t(rows->cellsMade), limit);
    for (const auto& cell : table->visibleCells()) {
        auto path = table->indexPathForCell(*cell);
        ASSERT_TRUE(path);
        EXPECT_EQ(textOf(cell), rows->sections[0][std::size_t(path->row)]);
        EXPECT_EQ(cell->frame(), table->rectForRowAtIndexPath(*path));
    }
}

TEST_F(TableViewTest, AnimatedInsertsAndDeletesKeepIndexPathsRightDuringAndAfter) {
    rows->sections = {names(30)};
    make({320, 480}, 44);
    auto check = [&](const char* when) {
        for (const auto& cell : table->visibleCells()) {
            auto path = table->indexPathForCell(*cell);
            ASSERT_TRUE(path) << when;
            EXPECT_EQ(textOf(cell), rows->sections[0][std::size_t(path->row)]) << when << " " << path->description();
            gfx::Rect rect = table->rectForRowAtIndexPath(*path);
            EXPECT_EQ(table->indexPathForRowAtPoint(rect.center()), path) << when;
            EXPECT_EQ(table->cellForRowAtIndexPath(*path), cell) << when;
        }
    };
    auto& list = rows->sections[0];
    list.erase(list.begin() + 2);
    list.erase(list.begin() + 2);  // old rows 2 and 3
    list.insert(list.begin() + 5, "new A");
    list.insert(list.begin() + 0, "new B");
    table->beginUpdates();
    table->deleteRows({{0, 2}, {0, 3}}, TableViewRowAnimation::Fade);
    table->insertRows({{0, 6}, {0, 0}}, TableViewRowAnimation::Right);
    table->endUpdates();
    EXPECT_EQ(table->numberOfRowsInSection(0), 30);
    Finger::wait(clock, 6);  // a third of the way
    check("during");
    EXPECT_EQ(textOf(table->cellForRowAtIndexPath({0, 6})), "new A");
    EXPECT_GT(table->cellCount(), table->visibleCells().size());  // the deleted rows are still fading
    Finger::wait(clock, 30);
    check("after");
    EXPECT_EQ(table->cellCount(), std::size_t(rows->cellsMade));
    EXPECT_EQ(textOf(table->cellForRowAtIndexPath({0, 0})), "new B");
    EXPECT_EQ(textOf(table->cellForRowAtIndexPath({0, 3})), "row 4");
    for (const auto& cell : table->visibleCells())
        EXPECT_EQ(cell->presentationState().position, cell->center());
}

TEST_F(TableViewTest, ABatchThatDoesNotAddUpIsLoggedAndReloads) {
    rows->sections = {names(10), names(5, "b ")};
    make({320, 480}, 44);
    table->deleteRows({{0, 1}}, TableViewRowAnimation::Fade);  // the data source still has 10
    EXPECT_EQ(table->numberOfRowsInSection(0), 10);
    rows->sections[1].pop_back();
    table->insertRows({{1, 0}}, TableViewRowAnimation::Fade);  // it has one fewer, not one more
    EXPECT_EQ(table->numberOfRowsInSection(1), 4);
    table->deleteSections({7}, TableViewRowAnimation::None);  // no such section
    EXPECT_EQ(table->numberOfSections(), 2);
    for (const auto& cell : table->visibleCells()) {
        auto path = table->indexPathForCell(*cell);
        ASSERT_TRUE(path);
        EXPECT_EQ(textOf(cell), rows->sections[std::size_t(path->section)][std::size_t(path->row)]);
    }
    // A consistent one still animates as asked.
    rows->sections.erase(rows->sections.begin());
    table->deleteSections({0}, TableViewRowAnimation::Fade);
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(textOf(table->cellForRowAtIndexPath({0, 0})), "b 0");
}

TEST_F(TableViewTest, TheSectionIndexMapsATitleToItsSection) {
    for (char c = 'A'; c <= 'F'; ++c) {
        rows->indexTitles.push_back(std::string(1, c));
        rows->sections.push_back(names(8, std::string(1, c) + " "));
    }
    rows->indexTitles.push_back("#");
    rows->sections.push_back(names(8, "# "));
    make({320, 480}, 44);
    EXPECT_EQ(table->sectionForIndexTitleAt(2), 2);
    // Titles that stand elsewhere: "#" goes to the first section.
    rows->titleToSection = [](const std::string& title, int index) -> std::optional<int> {
        return title == "#" ? std::optional<int>(0) : std::optional<int>(index);
    };
    EXPECT_EQ(table->sectionForIndexTitleAt(6), 0);
    EXPECT_EQ(table->sectionForIndexTitleAt(3), 3);
    EXPECT_FALSE(table->sectionForIndexTitleAt(9));
    // Touching the bar at "D" brings section D to the top.
    window->layoutTree();
    auto bar = table->sectionIndexBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->titles().size(), 7u);
    gfx::Point onD;
    for (double y = 0; y < bar->bounds().size.height; y += 1)
        if (bar->titleIndexAtPoint({7, y}) == 3) {
            onD = bar->convertPointToView({7, y + 2}, nullptr);
            break;
        }
    Finger f(*window, clock);
    f.down(onD);
    f.up();
    EXPECT_DOUBLE_EQ(table->contentOffset().y, table->rectForSection(3).minY());
    window->layoutTree();
    EXPECT_EQ(textOf(table->visibleCells().front()), "D 0");
}

TEST_F(TableViewTest, TapsSelectRowsSinglyOrSeveralAndDeselectionAnimates) {
    rows->sections = {names(20)};
    make({320, 480}, 44);
    Finger f(*window, clock);
    auto tapRow = [&](int row) {
        f.down(table->rectForRowAtIndexPath({0, row}).center());
        Finger::wait(clock, 2);
        f.up();
        Finger::wait(clock, 2);
    };
    tapRow(1);
    tapRow(3);
    EXPECT_EQ(rows->log, (std::vector<std::string>{"select [0, 1]", "deselect [0, 1]", "select [0, 3]"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), IndexPath(0, 3));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 3})->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isSelected());

    rows->log.clear();
    table->setAllowsMultipleSelection(true);
    tapRow(5);
    tapRow(3);
    EXPECT_EQ(rows->log, (std::vector<std::string>{"select [0, 5]", "deselect [0, 3]"}));
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 5}}));

    auto cell = table->cellForRowAtIndexPath({0, 5});
    auto background = cell->selectedBackgroundView();
    EXPECT_DOUBLE_EQ(background->alpha(), 1);
    table->deselectRowAtIndexPath({0, 5}, true);
    EXPECT_DOUBLE_EQ(background->alpha(), 0);
    EXPECT_TRUE(background->hasAnimations());  // it fades out
    Finger::wait(clock, 30);
    EXPECT_FALSE(background->hasAnimations());
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
}

TEST_F(TableViewTest, CellsAreReusedByIdentifierAndScrollToRowLandsWhereAsked) {
    rows->sections = {names(200)};
    make({320, 440}, 44);
    struct Case {
        TableViewScrollPosition position;
        double expectedMinY;  // of row 100, relative to the offset
    };
    for (Case c : {Case{TableViewScrollPosition::Top, 0}, Case{TableViewScrollPosition::Middle, 198},
                   Case{TableViewScrollPosition::Bottom, 396}}) {
        table->scrollToRowAtIndexPath({0, 100}, c.position, false);
        EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath({0, 100}).minY() - table->contentOffset().y, c.expectedMinY);
        EXPECT_EQ(textOf(table->cellForRowAtIndexPath({0, 100})), "row 100");
    }
    EXPECT_LE(rows->cellsMade, 12);
    // A cell handed back out by its identifier.
    table->scrollToRowAtIndexPath({0, 0}, TableViewScrollPosition::Top, false);
    table->layoutIfNeeded();
    auto spare = table->dequeueReusableCell("row");
    ASSERT_TRUE(spare);
    EXPECT_EQ(spare->reuseIdentifier(), "row");
    EXPECT_FALSE(table->dequeueReusableCell("other"));
}

TEST(TableViewCellTest, StylesPlaceTheirLabelsAndAccessory) {
    struct Case {
        TableViewCellStyle style;
        bool detailBelow;
        bool detailRight;
    };
    for (Case c : {Case{TableViewCellStyle::Subtitle, true, false}, Case{TableViewCellStyle::Value1, false, true},
                   Case{TableViewCellStyle::Value2, false, true}}) {
        auto cell = std::make_shared<TableViewCell>(c.style, "c");
        cell->setFrame({0, 0, 320, 60});
        cell->textLabel()->setText("标题");
        cell->detailTextLabel()->setText("详情");
        cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
        cell->layoutIfNeeded();
        gfx::Rect text = cell->textLabel()->frame();
        gfx::Rect detail = cell->detailTextLabel()->frame();
        EXPECT_EQ(detail.minY() >= text.maxY() - 0.5, c.detailBelow);
        EXPECT_EQ(detail.minX() >= text.maxX() - 0.5, c.detailRight);
        EXPECT_LT(cell->contentView()->frame().maxX(), 320 - 15);  // the accessory takes the right end
    }
    auto plain = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "c");
    EXPECT_FALSE(plain->detailTextLabel());
}

} // namespace
} // namespace ui

namespace ui {
namespace {

class Heights : public Rows {
public:
    std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath& p) override {
        return 40.0 + 10 * p.row;
    }
};

TEST(TableViewGeometryTest, SectionsStackHeadersRowsAndFootersUnderTheTableHeader) {
    base::ScopedVirtualClock clock;
    auto rows = std::make_shared<Heights>();
    rows->sections = {names(3), names(2)};
    rows->indexTitles = {"甲", "乙"};  // also the header titles
    auto window = Window::create({0, 0, 320, 480});
    auto table = TableView::create({0, 0, 320, 480}, TableViewStyle::Grouped);
    table->registerCellClass<TableViewCell>("row");
    table->setTableHeaderView(View::create({0, 0, 320, 100}));
    table->setDataSource(rows);
    table->setDelegate(rows);
    window->addSubview(table);
    window->layoutTree();
    // Grouped: titled headers are sectionHeaderHeight (38) high, untitled footers 18.
    EXPECT_EQ(table->rectForHeaderInSection(0), (gfx::Rect{0, 100, 320, 38}));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}), (gfx::Rect{0, 138, 320, 40}));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}), (gfx::Rect{0, 228, 320, 60}));
    EXPECT_EQ(table->rectForFooterInSection(0), (gfx::Rect{0, 288, 320, 18}));
    EXPECT_EQ(table->rectForSection(1).minY(), 306);
    EXPECT_EQ(table->contentSize().height, 306 + 38 + 40 + 50 + 18);
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 250}), IndexPath(0, 2));
    EXPECT_FALSE(table->indexPathForRowAtPoint({10, 120}));  // a header
    ASSERT_TRUE(table->headerViewForSection(1));
    EXPECT_EQ(table->headerViewForSection(1)->frame().minY(), 306);  // grouped headers do not float
}

TEST_F(TableViewTest, APlainTablePinsTheTopSectionsHeader) {
    rows->indexTitles = {"A", "B"};
    rows->sections = {names(20), names(20)};
    make({320, 480}, 44);
    table->setContentOffset({0, 300});
    window->layoutTree();
    auto header = table->headerViewForSection(0);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frame().minY(), 300);  // pinned to the top of what shows
    // The next section's header pushes it away as it arrives.
    double sectionOneTop = table->rectForSection(1).minY();
    table->setContentOffset({0, sectionOneTop - 10});
    window->layoutTree();
    EXPECT_EQ(table->headerViewForSection(0)->frame().maxY(), sectionOneTop);
    EXPECT_EQ(table->headerViewForSection(1)->frame().minY(), sectionOneTop);
}

} // namespace
} // namespace ui

namespace ui {
namespace {

TEST_F(TableViewTest, SectionInsertsAndRowReloadsGiveFreshCellsInTheRightPlaces) {
    rows->sections = {names(3, "a "), names(3, "c ")};
    make({320, 480}, 44);
    auto oldC0 = table->cellForRowAtIndexPath({1, 0});
    rows->sections.insert(rows->sections.begin() + 1, names(2, "b "));
    rows->sections[0][1] = "a 1 again";
    table->beginUpdates();
    table->insertSections({1}, TableViewRowAnimation::Fade);
    table->reloadRows({{0, 1}}, TableViewRowAnimation::None);
    table->endUpdates();
    EXPECT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->cellForRowAtIndexPath({2, 0}), oldC0);  // moved with its section
    EXPECT_EQ(textOf(table->cellForRowAtIndexPath({1, 1})), "b 1");
    EXPECT_EQ(textOf(table->cellForRowAtIndexPath({0, 1})), "a 1 again");
    Finger::wait(clock, 30);
    for (const auto& cell : table->visibleCells()) {
        auto path = table->indexPathForCell(*cell);
        ASSERT_TRUE(path);
        EXPECT_EQ(textOf(cell), rows->sections[std::size_t(path->section)][std::size_t(path->row)]);
        EXPECT_EQ(cell->frame(), table->rectForRowAtIndexPath(*path));
        EXPECT_DOUBLE_EQ(cell->alpha(), 1);
    }
}

} // namespace
} // namespace ui

namespace ui {
namespace {

TEST(TableViewSelectionTest, ARowSelectedBeforeTheFirstLayoutShowsSelected) {
    base::ScopedVirtualClock clock;
    auto rows = std::make_shared<Rows>();
    rows->sections = {names(10)};
    auto table = TableView::create({0, 0, 320, 480});
    table->registerCellClass<TableViewCell>("row");
    table->setDataSource(rows);
    table->selectRowAtIndexPath(IndexPath{0, 3}, false, TableViewScrollPosition::None);
    auto window = Window::create({0, 0, 320, 480});
    window->addSubview(table);
    window->layoutTree();
    EXPECT_EQ(table->indexPathForSelectedRow(), IndexPath(0, 3));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 3})->isSelected());
}

} // namespace
} // namespace ui

namespace ui {
namespace {

class HeaderViews : public Rows {
public:
    std::shared_ptr<View> viewForHeaderInSection(TableView&, int section) override {
        auto view = View::create();
        view->setTag(100 + section);
        return view;
    }
};

TEST(TableViewHeaderTest, HeaderViewsFromTheDelegateTakeTheSectionHeaderHeight) {
    base::ScopedVirtualClock clock;
    auto rows = std::make_shared<HeaderViews>();
    rows->sections = {names(2), names(2)};
    auto table = TableView::create({0, 0, 320, 480});
    table->registerCellClass<TableViewCell>("row");
    table->setRowHeight(50);
    table->setSectionHeaderHeight(30);
    table->setDataSource(rows);
    table->setDelegate(rows);
    auto window = Window::create({0, 0, 320, 480});
    window->addSubview(table);
    window->layoutTree();
    EXPECT_EQ(table->rectForHeaderInSection(1), (gfx::Rect{0, 130, 320, 30}));
    ASSERT_TRUE(table->headerViewForSection(1));
    EXPECT_EQ(table->headerViewForSection(1)->tag(), 101);
    EXPECT_EQ(table->headerViewForSection(1)->frame(), (gfx::Rect{0, 130, 320, 30}));
}


// A cell that fills its content view in its constructor, as cell classes do.
class ContentInConstructorCell : public TableViewCell {
public:
    ContentInConstructorCell() : TableViewCell(TableViewCellStyle::Default, "built") {
        badge = View::create({10, 5, 20, 20});
        contentView()->addSubview(badge);
    }
    std::shared_ptr<View> badge;
};

TEST(TableViewCellTest, AContentViewMadeInAConstructorLinksBackToItsCellOnceTheCellIsOwned) {
    auto window = Window::create({0, 0, 320, 480});
    auto cell = std::make_shared<ContentInConstructorCell>();
    cell->setFrame({0, 100, 320, 44});
    window->addSubview(cell);
    EXPECT_EQ(cell->contentView()->superview(), cell);
    EXPECT_EQ(cell->subviews().front(), cell->contentView());
    EXPECT_EQ(cell->badge->convertRectToView(cell->badge->bounds(), nullptr), (gfx::Rect{10, 105, 20, 20}));
    // Asked for later, as before: linked at once.
    auto plain = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "plain");
    EXPECT_EQ(plain->contentView()->superview(), plain);
}

} // namespace
} // namespace ui
