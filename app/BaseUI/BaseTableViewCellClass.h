#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "platform/base/Class.h"
#include "platform/base/Object.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class TableView;
}

// A cell class as a data source hands it out: its runtime class (whose name
// is the cell's reuse identifier), how to make a cell of it, and its
// class-level row height for an object. One record per class, compared by
// address. Every cell class handed out declares QV_CLASS, so that two classes
// never share a reuse identifier.
class BaseTableViewCellClass {
public:
    using Maker = std::shared_ptr<ui::TableViewCell> (*)(ui::TableViewCellStyle, const std::string&);
    using RowHeight = double (*)(ui::TableView*, const base::ObjectPtr&);

    template <class Cell>
    static const BaseTableViewCellClass& of() {
        static_assert(std::is_base_of_v<ui::TableViewCell, Cell>, "a cell class is a table cell");
        static_assert(std::is_same_v<typename Cell::QvSelf, Cell>,
                      "a cell class declares QV_CLASS: its runtime name is its reuse identifier");
        static const BaseTableViewCellClass record(Cell::classObject(), &makeCell<Cell>, rowHeightOf<Cell>());
        return record;
    }

    const base::Class& runtimeClass() const { return *class_; }
    const std::string& name() const { return class_->name(); }
    std::shared_ptr<ui::TableViewCell> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier) const {
        return maker_(style, reuseIdentifier);
    }
    // The class's tableViewRowHeightForObject; 44 for classes without one.
    double tableViewRowHeightForObject(ui::TableView* table, const base::ObjectPtr& object) const {
        return rowHeight_(table, object);
    }
    bool isSubclassOfClass(const base::Class& cls) const { return class_->isSubclassOfClass(cls); }

    bool operator==(const BaseTableViewCellClass& other) const { return this == &other; }

    // The record of a runtime class, or of its nearest ancestor that has one
    // (records exist once of<Cell>() was asked); null when none has.
    static const BaseTableViewCellClass* forClass(const base::Class& cls);

private:
    BaseTableViewCellClass(const base::Class& cls, Maker maker, RowHeight rowHeight);
    static void setCellClass(ui::TableViewCell& cell, const BaseTableViewCellClass& record);

    template <class Cell>
    static std::shared_ptr<ui::TableViewCell> makeCell(ui::TableViewCellStyle style, const std::string& identifier) {
        auto cell = std::make_shared<Cell>(style, identifier);
        setCellClass(*cell, of<Cell>());
        return cell;
    }
    static double defaultRowHeight(ui::TableView*, const base::ObjectPtr&) { return ui::TableViewCell::kDefaultHeight; }
    template <class Cell>
    static RowHeight rowHeightOf() {
        if constexpr (requires(ui::TableView* t, const base::ObjectPtr& o) { Cell::tableViewRowHeightForObject(t, o); })
            return [](ui::TableView* table, const base::ObjectPtr& object) {
                return Cell::tableViewRowHeightForObject(table, object);
            };
        else
            return &defaultRowHeight;
    }

    const base::Class* class_;
    Maker maker_;
    RowHeight rowHeight_;
};
