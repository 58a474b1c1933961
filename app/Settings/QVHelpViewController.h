#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/BaseTableViewCell.h"
#include "app/BaseUI/BaseTableViewController.h"
#include "platform/base/Object.h"

// One help topic: a title and the action its row performs on the target.
class QVHelpItem : public base::Object {
    QV_CLASS(QVHelpItem, base::Object)
public:
    static std::shared_ptr<QVHelpItem> helpItemWithTitle(std::string title, const std::shared_ptr<base::Object>& target,
                                                         std::string action);
    std::string title;
    std::weak_ptr<base::Object> target;
    std::string action;  // a method of the target that takes nothing
};

// A help row: its title and the disclosure arrow.
class QVHelpCell : public BaseTableViewCell {
    QV_CLASS(QVHelpCell, BaseTableViewCell)
public:
    explicit QVHelpCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default, std::string reuseIdentifier = {});
};

// "帮助": the noble levels and the administrators' rules, web pages of the site.
class QVHelpViewController : public BaseTableViewController {
    QV_CLASS(QVHelpViewController, BaseTableViewController)
public:
    static constexpr const char* kCellIdentifier = "QVHelpCellReuseIdentifier";
    QVHelpViewController();

    void viewDidLoad() override;
    int numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void goBack() override;

    void _showLevelHelpController();
    void _showAdminRulesController();

    std::vector<std::shared_ptr<QVHelpItem>>& array() { return array_; }
    // A help page's address on the site: always https.
    static std::string helpPageURL(const std::string& path);

private:
    void pushPage(const std::string& path);
    std::vector<std::shared_ptr<QVHelpItem>> array_;
};
