#pragma once

#include <memory>

#include "platform/ui/TableView.h"

// The app's list: no row separators, content touches not delayed, and a
// drag that starts on a control (a button, a switch, a field) still scrolls,
// cancelling the control's touch.
class QVTableView : public ui::TableView {
public:
    static std::shared_ptr<QVTableView> create(const gfx::Rect& frame = {},
                                               ui::TableViewStyle style = ui::TableViewStyle::Plain);
    QVTableView(const gfx::Rect& frame, ui::TableViewStyle style);

    bool touchesShouldCancelInContentView(ui::View& view) override;
};
