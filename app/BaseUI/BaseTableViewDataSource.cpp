#include "app/BaseUI/BaseTableViewDataSource.h"

#include "app/BaseUI/BaseLoadMoreTableViewCell.h"
#include "app/BaseUI/BaseTableViewCell.h"
#include "app/BaseUI/BaseTableViewCellClass.h"
#include "app/BaseUI/BaseTableViewItem.h"
#include "app/BaseUI/BaseTableViewSectionObject.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(BaseTableViewDataSource)

BaseTableViewDataSource::BaseTableViewDataSource() = default;
BaseTableViewDataSource::~BaseTableViewDataSource() = default;

int BaseTableViewDataSource::numberOfSectionsInTableView(ui::TableView&) { return static_cast<int>(sections_.size()); }

int BaseTableViewDataSource::numberOfRowsInSection(ui::TableView&, int section) {
    if (section < 0 || static_cast<std::size_t>(section) >= sections_.size() || !sections_[std::size_t(section)])
        return 0;
    return static_cast<int>(sections_[std::size_t(section)]->items().size());
}

std::shared_ptr<ui::TableViewCell> BaseTableViewDataSource::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  const ui::IndexPath& indexPath) {
    base::ObjectPtr object = tableViewObjectForRowAtIndexPath(tableView, indexPath);
    const BaseTableViewCellClass& cellClass = tableViewCellClassForObject(tableView, object);
    const std::string& identifier = cellClass.name();
    auto cell = tableView.dequeueReusableCell(identifier);
    if (!cell) cell = cellClass.create(ui::TableViewCellStyle::Default, identifier);
    if (auto baseCell = std::dynamic_pointer_cast<BaseTableViewCell>(cell)) {
        baseCell->setObject(object);
        baseCell->setIndexPath(indexPath);
    }
    tableViewCellWillAppearAtIndexPath(tableView, *cell, indexPath);
    return cell;
}

std::vector<std::string> BaseTableViewDataSource::sectionIndexTitlesForTableView(ui::TableView&) { return {}; }

std::optional<int> BaseTableViewDataSource::sectionForSectionIndexTitle(ui::TableView& tableView,
                                                                        const std::string& title, int index) {
    if (index == 0 && tableView.tableHeaderView()) {
        tableView.scrollRectToVisible(tableView.tableHeaderView()->frame(), false);
        return -1;
    }
    const int count = tableView.numberOfSections();
    if (!title.empty()) {
        // The title's first character, whole (a UTF-8 sequence).
        std::size_t length = 1;
        while (length < title.size() && (static_cast<unsigned char>(title[length]) & 0xC0) == 0x80) ++length;
        const std::string first = title.substr(0, length);
        auto asked = tableView.dataSource();
        ui::TableViewDataSource& source = asked ? *asked : *this;
        for (int section = 0; section < count; ++section) {
            auto header = source.titleForHeaderInSection(tableView, section);
            if (header && header->starts_with(first)) return section;
        }
    }
    return index < count ? index : count - 1;
}

base::ObjectPtr BaseTableViewDataSource::tableViewObjectForRowAtIndexPath(ui::TableView&,
                                                                          const ui::IndexPath& indexPath) {
    if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= sections_.size()) return nullptr;
    const auto& section = sections_[std::size_t(indexPath.section)];
    if (!section || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= section->items().size())
        return nullptr;
    return section->items()[std::size_t(indexPath.row)];
}

const BaseTableViewCellClass& BaseTableViewDataSource::tableViewCellClassForObject(ui::TableView&,
                                                                                  const base::ObjectPtr& object) {
    if (base::is<BaseTableViewLoadMoreItem>(object)) return BaseTableViewCellClass::of<BaseLoadMoreTableViewCell>();
    return BaseTableViewCellClass::of<BaseTableViewCell>();
}

std::optional<ui::IndexPath> BaseTableViewDataSource::tableViewIndexPathForObject(ui::TableView&,
                                                                                  const base::ObjectPtr& object) {
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        if (!sections_[s]) continue;
        const auto& items = sections_[s]->items();
        for (std::size_t r = 0; r < items.size(); ++r)
            if (base::isEqual(items[r].get(), object.get())) return ui::IndexPath(int(s), int(r));
    }
    return std::nullopt;
}

void BaseTableViewDataSource::tableViewCellWillAppearAtIndexPath(ui::TableView&, ui::TableViewCell&,
                                                                 const ui::IndexPath&) {}

void BaseTableViewDataSource::updateTableViewCellWithObject(ui::TableView& tableView, const base::ObjectPtr& object) {
    if (auto path = tableViewIndexPathForObject(tableView, object))
        tableView.reloadRows({*path}, ui::TableViewRowAnimation::None);
}

double BaseTableViewDataSource::rowHeightAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    base::ObjectPtr object = tableViewObjectForRowAtIndexPath(tableView, indexPath);
    return tableViewCellClassForObject(tableView, object).tableViewRowHeightForObject(&tableView, object);
}
