#pragma once

// Shortcuts for tables and scroll views: one-row and one-section updates, a
// batch block, clearing the selection, and scrolling to the four edges (the
// bottom and right offsets unclamped: content shorter than the bounds gives a
// negative offset).

#include <functional>

#include "platform/ui/TableView.h"

void updateWithBlock(ui::TableView& table, const std::function<void(ui::TableView&)>& block);
void scrollToRow(ui::TableView& table, int row, int section, ui::TableViewScrollPosition position, bool animated);
void insertRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path, ui::TableViewRowAnimation animation);
void reloadRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path, ui::TableViewRowAnimation animation);
void deleteRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path, ui::TableViewRowAnimation animation);
void insertRow(ui::TableView& table, int row, int section, ui::TableViewRowAnimation animation);
void reloadRow(ui::TableView& table, int row, int section, ui::TableViewRowAnimation animation);
void deleteRow(ui::TableView& table, int row, int section, ui::TableViewRowAnimation animation);
void insertSection(ui::TableView& table, int section, ui::TableViewRowAnimation animation);
void deleteSection(ui::TableView& table, int section, ui::TableViewRowAnimation animation);
void reloadSection(ui::TableView& table, int section, ui::TableViewRowAnimation animation);
void clearSelectedRowsAnimated(ui::TableView& table, bool animated);

void scrollToTop(ui::ScrollView& scroll);
void scrollToBottom(ui::ScrollView& scroll);
void scrollToLeft(ui::ScrollView& scroll);
void scrollToRight(ui::ScrollView& scroll);
void scrollToTopAnimated(ui::ScrollView& scroll, bool animated);
void scrollToBottomAnimated(ui::ScrollView& scroll, bool animated);
void scrollToLeftAnimated(ui::ScrollView& scroll, bool animated);
void scrollToRightAnimated(ui::ScrollView& scroll, bool animated);
