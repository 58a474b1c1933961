#include "app/BaseUI/BaseTableCell.h"

#include "app/BaseUI/BaseCellTypeRegistry.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(BaseTableCell)

BaseTableCell::BaseTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

BaseTableCell::~BaseTableCell() = default;

BaseCellTypeRegistry& BaseTableCell::registry() {
    static BaseCellTypeRegistry tableCellRegistry;
    return tableCellRegistry;
}

void BaseTableCell::registClass(const base::Class* cls, std::int64_t type) { registry().registClass(cls, type); }
const base::Class* BaseTableCell::classForType(std::int64_t type) { return registry().classForType(type); }
bool BaseTableCell::isKnownType(std::int64_t type) { return registry().isKnownType(type); }
std::map<std::string, const base::Class*> BaseTableCell::classDic() { return registry().classDic(); }

void BaseTableCell::setData(base::ObjectPtr data) {
    if (data != data_) data_ = std::move(data);
    loadCell();
}
