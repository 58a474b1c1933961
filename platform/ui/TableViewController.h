#pragma once

#include <memory>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace ui {

// A controller whose view is a table of the given style, serving as the
// table's data source and delegate (subclasses answer the table's questions).
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    explicit TableViewController(TableViewStyle style = TableViewStyle::Plain);
    ~TableViewController() override;

    TableViewStyle style() const { return style_; }
    std::shared_ptr<TableView> tableView();
    void loadView() override;
    void viewWillAppear(bool animated) override;

    // Clears the selection when the screen comes back (the default).
    bool clearsSelectionOnViewWillAppear() const { return clearsSelection_; }
    void setClearsSelectionOnViewWillAppear(bool clears) { clearsSelection_ = clears; }

    int numberOfRowsInSection(TableView&, int) override { return 0; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath&) override { return nullptr; }

private:
    TableViewStyle style_;
    bool clearsSelection_ = true;
};

} // namespace ui
