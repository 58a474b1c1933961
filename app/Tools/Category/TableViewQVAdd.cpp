#include "app/Tools/Category/TableViewQVAdd.h"

void updateWithBlock(ui::TableView& table, const std::function<void(ui::TableView&)>& block) {
    table.beginUpdates();
    if (block) block(table);
    table.endUpdates();
}

void scrollToRow(ui::TableView& table, int row, int section, ui::TableViewScrollPosition position, bool animated) {
    table.scrollToRowAtIndexPath(ui::IndexPath{section, row}, position, animated);
}

void insertRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path, ui::TableViewRowAnimation animation) {
    table.insertRows({path}, animation);
}
void reloadRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path, ui::TableViewRowAnimation animation) {
    table.reloadRows({path}, animation);
}
void deleteRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path, ui::TableViewRowAnimation animation) {
    table.deleteRows({path}, animation);
}
void insertRow(ui::TableView& table, int row, int section, ui::TableViewRowAnimation animation) {
    insertRowAtIndexPath(table, ui::IndexPath{section, row}, animation);
}
void reloadRow(ui::TableView& table, int row, int section, ui::TableViewRowAnimation animation) {
    reloadRowAtIndexPath(table, ui::IndexPath{section, row}, animation);
}
void deleteRow(ui::TableView& table, int row, int section, ui::TableViewRowAnimation animation) {
    deleteRowAtIndexPath(table, ui::IndexPath{section, row}, animation);
}
void insertSection(ui::TableView& table, int section, ui::TableViewRowAnimation animation) {
    table.insertSections({section}, animation);
}
void deleteSection(ui::TableView& table, int section, ui::TableViewRowAnimation animation) {
    table.deleteSections({section}, animation);
}
void reloadSection(ui::TableView& table, int section, ui::TableViewRowAnimation animation) {
    table.reloadSections({section}, animation);
}

void clearSelectedRowsAnimated(ui::TableView& table, bool animated) {
    for (const auto& path : table.indexPathsForSelectedRows()) table.deselectRowAtIndexPath(path, animated);
}

void scrollToTop(ui::ScrollView& scroll) { scrollToTopAnimated(scroll, true); }
void scrollToBottom(ui::ScrollView& scroll) { scrollToBottomAnimated(scroll, true); }
void scrollToLeft(ui::ScrollView& scroll) { scrollToLeftAnimated(scroll, true); }
void scrollToRight(ui::ScrollView& scroll) { scrollToRightAnimated(scroll, true); }

void scrollToTopAnimated(ui::ScrollView& scroll, bool animated) {
    scroll.setContentOffset({scroll.contentOffset().x, -scroll.contentInset().top}, animated);
}
void scrollToBottomAnimated(ui::ScrollView& scroll, bool animated) {
    double y = scroll.contentSize().height - scroll.bounds().height() + scroll.contentInset().bottom;
    scroll.setContentOffset({scroll.contentOffset().x, y}, animated);
}
void scrollToLeftAnimated(ui::ScrollView& scroll, bool animated) {
    scroll.setContentOffset({-scroll.contentInset().left, scroll.contentOffset().y}, animated);
}
void scrollToRightAnimated(ui::ScrollView& scroll, bool animated) {
    double x = scroll.contentSize().width - scroll.bounds().width() + scroll.contentInset().right;
    scroll.setContentOffset({x, scroll.contentOffset().y}, animated);
}
