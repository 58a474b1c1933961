#include "platform/ui/TableViewController.h"

#include "platform/ui/Screen.h"

namespace ui {

TableViewController::TableViewController(TableViewStyle style) : style_(style) {}
TableViewController::~TableViewController() = default;

std::shared_ptr<TableView> TableViewController::tableView() { return std::dynamic_pointer_cast<TableView>(view()); }

void TableViewController::loadView() {
    auto table = TableView::create(Screen::main().bounds(), style_);
    auto me = std::static_pointer_cast<TableViewController>(sharedController());
    table->setDataSource(std::static_pointer_cast<TableViewDataSource>(me));
    table->setDelegate(std::static_pointer_cast<TableViewDelegate>(me));
    setView(table);
}

void TableViewController::viewWillAppear(bool animated) {
    if (!clearsSelection_) return;
    if (auto table = tableView())
        for (const auto& path : table->indexPathsForSelectedRows()) table->deselectRowAtIndexPath(path, animated);
}

} // namespace ui
