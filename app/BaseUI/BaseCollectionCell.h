#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/base/ClassDeclaration.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

namespace base {
class Class;
}
class BaseCellTypeRegistry;

// The collection-view form of BaseTableCell, with a registry of its own and a
// highlight: white 0.95 at once, back to white over 0.2 s.
class BaseCollectionCell : public ui::CollectionViewCell {
    QV_CLASS(BaseCollectionCell, ui::CollectionViewCell)
public:
    static constexpr double kHighlightedWhite = 0.95;
    static constexpr double kUnhighlightDuration = 0.2;

    explicit BaseCollectionCell(const gfx::Rect& frame = {});
    ~BaseCollectionCell() override;
    // For code written for table cells: the cell unchanged.
    BaseCollectionCell& initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

    // ---- The registry (made empty on first use)
    static void registClass(const base::Class* cls, std::int64_t type);
    static const base::Class* classForType(std::int64_t type);
    static bool isKnownType(std::int64_t type);
    static std::map<std::string, const base::Class*> classDic();
    static BaseCellTypeRegistry& registry();

    static double cellHeight() { return 0; }

    const base::ObjectPtr& data() const { return data_; }
    void setData(base::ObjectPtr data);
    virtual void loadCell() {}
    const std::optional<ui::IndexPath>& indexPath() const { return indexPath_; }
    void setIndexPath(std::optional<ui::IndexPath> indexPath) { indexPath_ = indexPath; }

    void setHighlighted(bool highlighted) override;
    // The animated flag is not used.
    void setHighlighted(bool highlighted, bool animated);

private:
    base::ObjectPtr data_;
    std::optional<ui::IndexPath> indexPath_;
};
