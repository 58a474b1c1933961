#include "app/BaseUI/BaseTableViewCellClass.h"

#include <map>
#include <mutex>

#include "app/BaseUI/BaseTableViewCell.h"

namespace {

struct BaseCellClassRecords {
    std::mutex mutex;
    std::map<const base::Class*, const BaseTableViewCellClass*> byClass;
};

BaseCellClassRecords& baseCellClassRecords() {
    static BaseCellClassRecords records;
    return records;
}

} // namespace

BaseTableViewCellClass::BaseTableViewCellClass(const base::Class& cls, Maker maker, RowHeight rowHeight)
    : class_(&cls), maker_(maker), rowHeight_(rowHeight) {
    auto& records = baseCellClassRecords();
    std::lock_guard lock(records.mutex);
    records.byClass[&cls] = this;
}

const BaseTableViewCellClass* BaseTableViewCellClass::forClass(const base::Class& cls) {
    auto& records = baseCellClassRecords();
    std::lock_guard lock(records.mutex);
    for (const base::Class* walk = &cls; walk; walk = walk->superclass()) {
        auto it = records.byClass.find(walk);
        if (it != records.byClass.end()) return it->second;
    }
    return nullptr;
}

void BaseTableViewCellClass::setCellClass(ui::TableViewCell& cell, const BaseTableViewCellClass& record) {
    if (auto* baseCell = dynamic_cast<BaseTableViewCell*>(&cell)) baseCell->setCellClass(&record);
}
