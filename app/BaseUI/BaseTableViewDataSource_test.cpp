#include "app/BaseUI/BaseTableViewDataSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BaseUI/BaseLoadMoreTableViewCell.h"
#include "app/BaseUI/BaseTableViewCell.h"
#include "app/BaseUI/BaseTableViewCellClass.h"
#include "app/BaseUI/BaseTableViewItem.h"
#include "app/BaseUI/BaseTableViewSectionObject.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/ui/Window.h"

// Cell classes of the tests: a named one with its own row height, and a plain table cell.
class DataSourceTestNameCell : public BaseTableViewCell {
    QV_CLASS(DataSourceTestNameCell, BaseTableViewCell)
public:
    using BaseTableViewCell::BaseTableViewCell;
    static double tableViewRowHeightForObject(ui::TableView*, const base::ObjectPtr&) { return 60; }
    int objectsSet = 0;
    void setObject(base::ObjectPtr object) override {
        BaseTableViewCell::setObject(object);
        ++objectsSet;
    }
};
class DataSourceTestPlainCell : public ui::TableViewCell {
    QV_CLASS(DataSourceTestPlainCell, ui::TableViewCell)
public:
    using ui::TableViewCell::TableViewCell;
};
QV_REGISTER_CLASS(DataSourceTestNameCell)
QV_REGISTER_CLASS(DataSourceTestPlainCell)

namespace {

// Strings go to the named cell, numbers to the plain cell, the rest to the base.
class DataSourceTestSource : public BaseTableViewDataSource {
public:
    std::vector<std::string> appeared;
    std::vector<std::string> headers;
    std::vector<std::string> indexTitles;
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView& table) override {
        if (!indexTitles.empty()) return indexTitles;
        return BaseTableViewDataSource::sectionIndexTitlesForTableView(table);
    }
    const BaseTableViewCellClass& tableViewCellClassForObject(ui::TableView& table,
                                                             const base::ObjectPtr& object) override {
        if (base::is<base::String>(object)) return BaseTableViewCellClass::of<DataSourceTestNameCell>();
        if (base::is<base::Number>(object)) return BaseTableViewCellClass::of<DataSourceTestPlainCell>();
        return BaseTableViewDataSource::tableViewCellClassForObject(table, object);
    }
    void tableViewCellWillAppearAtIndexPath(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath& p) override {
        appeared.push_back(cell.reuseIdentifier() + " " + p.description());
    }
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override {
        if (std::size_t(section) < headers.size()) return headers[std::size_t(section)];
        return std::nullopt;
    }
};

std::shared_ptr<BaseTableViewSectionObject> dataSourceTestSection(std::vector<base::ObjectPtr> items) {
    auto section = std::make_shared<BaseTableViewSectionObject>();
    section->setItems(std::move(items));
    return section;
}

class BaseTableViewDataSourceTest : public ::testing::Test {
protected:
    BaseTableViewDataSourceTest() {
        table = ui::TableView::create({0, 0, 375, 667});
        table->setDataSource(source);
    }
    base::ScopedVirtualClock clock;
    std::shared_ptr<DataSourceTestSource> source = std::make_shared<DataSourceTestSource>();
    std::shared_ptr<ui::TableView> table;
};

TEST_F(BaseTableViewDataSourceTest, ObjectsOutsideTheSectionsAreNil) {
    EXPECT_EQ(source->numberOfSectionsInTableView(*table), 0);
    EXPECT_EQ(source->tableViewObjectForRowAtIndexPath(*table, {0, 0}), nullptr);
    auto a = base::String::make("a");
    source->sections().push_back(dataSourceTestSection({a}));
    const std::vector<std::pair<ui::IndexPath, bool>> cases = {
        {{0, 0}, true}, {{0, 1}, false}, {{1, 0}, false}, {{-1, 0}, false}, {{0, -1}, false}};
    for (const auto& [path, found] : cases) {
        SCOPED_TRACE(path.description());
        EXPECT_EQ(source->tableViewObjectForRowAtIndexPath(*table, path) != nullptr, found);
    }
    EXPECT_EQ(source->numberOfRowsInSection(*table, 0), 1);
}

TEST_F(BaseTableViewDataSourceTest, IndexPathsFindTheFirstEqualObjectAndUnknownObjectsReloadNothing) {
    auto shared = base::String::make("same");
    source->sections() = {dataSourceTestSection({base::String::make("x")}),
                          dataSourceTestSection({base::String::make("y"), base::String::make("same")}),
                          dataSourceTestSection({shared})};
    // Equal by value, first by section.
    EXPECT_EQ(source->tableViewIndexPathForObject(*table, shared), ui::IndexPath(1, 1));
    EXPECT_EQ(source->tableViewIndexPathForObject(*table, base::String::make("none")), std::nullopt);

    table->reloadData();
    table->layoutIfNeeded();
    source->appeared.clear();
    source->updateTableViewCellWithObject(*table, base::String::make("none"));
    table->layoutIfNeeded();
    EXPECT_TRUE(source->appeared.empty());
    source->updateTableViewCellWithObject(*table, base::String::make("y"));
    table->layoutIfNeeded();
    EXPECT_EQ(source->appeared, (std::vector<std::string>{"DataSourceTestNameCell [1, 0]"}));
}

TEST_F(BaseTableViewDataSourceTest, CellsAreChosenByObjectAndOnlyBaseCellsGetTheirObject) {
    auto name = base::String::make("名字");
    auto number = base::Number::make(std::int64_t(7));
    auto more = std::make_shared<BaseTableViewLoadMoreItem>();
    auto item = std::make_shared<BaseTableViewItem>();
    source->sections() = {dataSourceTestSection({name, number, more, item})};

    auto nameCell = source->cellForRowAtIndexPath(*table, {0, 0});
    auto named = std::dynamic_pointer_cast<DataSourceTestNameCell>(nameCell);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->reuseIdentifier(), "DataSourceTestNameCell");
    EXPECT_EQ(named->object(), name);
    EXPECT_EQ(named->indexPath(), ui::IndexPath(0, 0));

    auto plain = source->cellForRowAtIndexPath(*table, {0, 1});
    ASSERT_TRUE(std::dynamic_pointer_cast<DataSourceTestPlainCell>(plain));
    EXPECT_FALSE(std::dynamic_pointer_cast<BaseTableViewCell>(plain));

    auto moreCell = std::dynamic_pointer_cast<BaseLoadMoreTableViewCell>(source->cellForRowAtIndexPath(*table, {0, 2}));
    ASSERT_TRUE(moreCell);
    EXPECT_EQ(moreCell->object(), more);
    auto itemCell = source->cellForRowAtIndexPath(*table, {0, 3});
    EXPECT_EQ(itemCell->reuseIdentifier(), "BaseTableViewCell");
    EXPECT_FALSE(std::dynamic_pointer_cast<BaseLoadMoreTableViewCell>(itemCell));

    // The hook ran for every cell, the plain one included.
    EXPECT_EQ(source->appeared,
              (std::vector<std::string>{"DataSourceTestNameCell [0, 0]", "DataSourceTestPlainCell [0, 1]",
                                        "BaseLoadMoreTableViewCell [0, 2]", "BaseTableViewCell [0, 3]"}));

    // Row heights come from the row's cell class: its own, or 44 without one.
    EXPECT_EQ(source->rowHeightAtIndexPath(*table, {0, 0}), 60);
    EXPECT_EQ(source->rowHeightAtIndexPath(*table, {0, 1}), 44);
    EXPECT_EQ(source->rowHeightAtIndexPath(*table, {0, 3}), 44);
}

TEST_F(BaseTableViewDataSourceTest, ShownRowsReuseCellsByClassName) {
    std::vector<base::ObjectPtr> items;
    for (int i = 0; i < 100; ++i) items.push_back(base::String::make("row " + std::to_string(i)));
    source->sections() = {dataSourceTestSection(items)};
    auto window = ui::Window::create({0, 0, 375, 667});
    window->addSubview(table);
    table->reloadData();
    window->layoutTree();
    std::size_t made = table->cellCount();
    table->setContentOffset({0, 44 * 50});
    window->layoutTree();
    EXPECT_LE(table->cellCount(), made + 2);
    auto cell = std::dynamic_pointer_cast<DataSourceTestNameCell>(table->cellForRowAtIndexPath({0, 50}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(base::as<base::String>(cell->object())->utf8(), "row 50");
}

TEST_F(BaseTableViewDataSourceTest, SectionIndexTitlesLeadToMatchingHeadersOrTheClampedIndex) {
    source->headers = {"A组", "B组", "陈"};
    source->sections() = {dataSourceTestSection({base::String::make("a")}), dataSourceTestSection({}),
                          dataSourceTestSection({base::String::make("c")})};
    table->reloadData();
    struct Case {
        std::string title;
        int index;
        int section;
    };
    const std::vector<Case> cases = {
        {"B", 5, 1}, {"陈", 0, 2}, {"Z", 1, 1}, {"Z", 7, 2}, {"", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + " " + std::to_string(c.index));
        EXPECT_EQ(source->sectionForSectionIndexTitle(*table, c.title, c.index), c.section);
    }
    EXPECT_TRUE(source->sectionIndexTitlesForTableView(*table).empty());

    // Index 0 with a table header: the header comes into view and the answer is -1.
    table->setTableHeaderView(ui::View::create({0, 0, 375, 100}));
    table->reloadData();
    table->setContentOffset({0, 50});
    EXPECT_EQ(source->sectionForSectionIndexTitle(*table, "Z", 0), -1);
    EXPECT_EQ(table->contentOffset().y, 0);

    // Through the index bar: the table leaves the offset where the data source put it.
    source->indexTitles = {"#", "B"};
    std::vector<base::ObjectPtr> many(30, base::String::make("行"));
    source->sections() = {dataSourceTestSection(many), dataSourceTestSection(many)};
    table->reloadData();
    table->setContentOffset({0, 50});
    table->scrollToIndexTitleAt(0);
    EXPECT_EQ(table->contentOffset().y, 0);
}

} // namespace
