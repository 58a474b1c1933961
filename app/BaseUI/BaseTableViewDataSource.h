#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/TableView.h"

class BaseTableViewCellClass;
class BaseTableViewSectionObject;

// A table's data source over sections of model objects: section i is
// sections()[i], row j of it that section's items()[j]. Each row's cell class
// is chosen by its object; cells are dequeued by the class's name, made when
// none waits, and given their object and index path. Changing the sections
// does not update the table: the owner reloads it (or one row through
// updateTableViewCell). The table holds its data source weakly: the screen
// keeps it. Main thread only.
class BaseTableViewDataSource : public base::Object, public ui::TableViewDataSource {
    QV_CLASS(BaseTableViewDataSource, base::Object)
public:
    BaseTableViewDataSource();
    ~BaseTableViewDataSource() override;

    std::vector<std::shared_ptr<BaseTableViewSectionObject>>& sections() { return sections_; }
    const std::vector<std::shared_ptr<BaseTableViewSectionObject>>& sections() const { return sections_; }
    void setSections(std::vector<std::shared_ptr<BaseTableViewSectionObject>> sections) {
        sections_ = std::move(sections);
    }

    // ---- The table's questions
    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    // No section index.
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView& tableView) override;
    // The section of an index title: index 0 with a table header scrolls to
    // the header and answers -1; else the first section whose header title
    // begins with the title's first character; else the index, kept below the
    // section count.
    std::optional<int> sectionForSectionIndexTitle(ui::TableView& tableView, const std::string& title,
                                                   int index) override;

    // ---- Rows and their cells
    // Null when the index path lies outside the sections.
    virtual base::ObjectPtr tableViewObjectForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath);
    // The load-more cell for load-more items, the base cell for every other
    // object; subclasses ask this for objects they do not know.
    virtual const BaseTableViewCellClass& tableViewCellClassForObject(ui::TableView& tableView,
                                                                     const base::ObjectPtr& object);
    // The first section, and in it the first item, equal to the object.
    virtual std::optional<ui::IndexPath> tableViewIndexPathForObject(ui::TableView& tableView,
                                                                     const base::ObjectPtr& object);
    // Called for every cell just before it is handed to the table.
    virtual void tableViewCellWillAppearAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                    const ui::IndexPath& indexPath);
    // Reloads the object's row, without animation; nothing when it is not listed.
    void updateTableViewCellWithObject(ui::TableView& tableView, const base::ObjectPtr& object);

    // Declared for subclasses; the base never calls them.
    virtual void tableViewWillUpdateObject(ui::TableView&, const base::ObjectPtr&, const ui::IndexPath&) {}
    virtual void tableViewWillInsertObject(ui::TableView&, const base::ObjectPtr&, const ui::IndexPath&) {}
    virtual void tableViewWillRemoveObject(ui::TableView&, const base::ObjectPtr&, const ui::IndexPath&) {}

    // The class-level row height of the row's cell class, as list screens
    // answer heightForRowAtIndexPath.
    double rowHeightAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath);

private:
    std::vector<std::shared_ptr<BaseTableViewSectionObject>> sections_;
};
