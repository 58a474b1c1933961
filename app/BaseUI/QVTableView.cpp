#include "app/BaseUI/QVTableView.h"

#include "platform/ui/Control.h"

std::shared_ptr<QVTableView> QVTableView::create(const gfx::Rect& frame, ui::TableViewStyle style) {
    return std::make_shared<QVTableView>(frame, style);
}

QVTableView::QVTableView(const gfx::Rect& frame, ui::TableViewStyle style) : ui::TableView(frame, style) {
    setDelaysContentTouches(false);
    setCanCancelContentTouches(true);
    setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
}

bool QVTableView::touchesShouldCancelInContentView(ui::View& view) {
    if (dynamic_cast<ui::Control*>(&view)) return true;
    return ui::TableView::touchesShouldCancelInContentView(view);
}
