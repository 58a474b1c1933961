#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/ClassDeclaration.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class TableView;
}
class BaseTableViewCellClass;

// A table cell that shows one model object; its class tells the row height
// for an object. Subclasses fill their views in setObject (calling the base
// first) and answer tableViewRowHeightForObject for their kind of object.
// They add their subviews there too, not in the constructor: a view added
// before the cell has its shared owner does not know the cell as its
// superview, so touches on it never reach the table's recognisers.
class BaseTableViewCell : public ui::TableViewCell {
    QV_CLASS(BaseTableViewCell, ui::TableViewCell)
public:
    explicit BaseTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                               std::string reuseIdentifier = {});
    ~BaseTableViewCell() override;

    // Class-level: 44 points for any object.
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::ObjectPtr& object);

    const base::ObjectPtr& object() const { return object_; }
    virtual void setObject(base::ObjectPtr object);
    const std::optional<ui::IndexPath>& indexPath() const { return indexPath_; }
    void setIndexPath(std::optional<ui::IndexPath> indexPath) { indexPath_ = indexPath; }

    virtual void awakeFromNib() {}

    // The row height the cell's own class gives for an object (its class
    // record when one exists, else 44).
    double rowHeightOfOwnClassForObject(ui::TableView* tableView, const base::ObjectPtr& object) const;
    // Set by the class record that made the cell.
    void setCellClass(const BaseTableViewCellClass* cellClass) { cellClass_ = cellClass; }

private:
    const BaseTableViewCellClass* cellClass_ = nullptr;
    base::ObjectPtr object_;
    std::optional<ui::IndexPath> indexPath_;
};
