#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/base/ClassDeclaration.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

namespace base {
class Class;
}
class BaseCellTypeRegistry;

// A table cell that shows one data object through setData / loadCell, with a
// process-wide registry of cell classes by integer type. The registry belongs
// to this class: its subclasses reach the same one.
class BaseTableCell : public ui::TableViewCell {
    QV_CLASS(BaseTableCell, ui::TableViewCell)
public:
    explicit BaseTableCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                           std::string reuseIdentifier = {});
    ~BaseTableCell() override;

    // ---- The registry (made empty on first use)
    static void registClass(const base::Class* cls, std::int64_t type);
    static const base::Class* classForType(std::int64_t type);
    static bool isKnownType(std::int64_t type);
    static std::map<std::string, const base::Class*> classDic();
    static BaseCellTypeRegistry& registry();

    // The height of the cell class; subclasses hide it with their own.
    static double cellHeight() { return 0; }

    const base::ObjectPtr& data() const { return data_; }
    // Stores the object (when it differs) and always calls loadCell.
    void setData(base::ObjectPtr data);
    // Subclasses fill their views from data() here.
    virtual void loadCell() {}
    const std::optional<ui::IndexPath>& indexPath() const { return indexPath_; }
    void setIndexPath(std::optional<ui::IndexPath> indexPath) { indexPath_ = indexPath; }

private:
    base::ObjectPtr data_;
    std::optional<ui::IndexPath> indexPath_;
};
