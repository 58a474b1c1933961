#include "app/BaseUI/BaseTableViewCell.h"

#include "app/BaseUI/BaseTableViewCellClass.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(BaseTableViewCell)

BaseTableViewCell::BaseTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

BaseTableViewCell::~BaseTableViewCell() = default;

double BaseTableViewCell::tableViewRowHeightForObject(ui::TableView*, const base::ObjectPtr&) {
    return ui::TableViewCell::kDefaultHeight;
}

void BaseTableViewCell::setObject(base::ObjectPtr object) { object_ = std::move(object); }

double BaseTableViewCell::rowHeightOfOwnClassForObject(ui::TableView* tableView, const base::ObjectPtr& object) const {
    const BaseTableViewCellClass* record = cellClass_;
    if (!record) record = BaseTableViewCellClass::forClass(objectClass());
    return record ? record->tableViewRowHeightForObject(tableView, object)
                  : tableViewRowHeightForObject(tableView, object);
}
