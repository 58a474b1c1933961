#pragma once

// "钱包": the balance with the look of a "去充值" button (a tap opens the
// recharge screen) and the total earnings (a tap opens their ranking); read
// from the shared summary on every appearance. Main thread only.

#include <memory>

#include "app/BaseUI/BaseViewController.h"
#include "app/Me/Cells/QVMeBaseCell.h"
#include "platform/ui/TableView.h"

class MeHomeModel;
class QVTableView;

class QVMeWalletViewController : public BaseViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public QVMeCellProtocol {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    // Pushes the recharge screen.
    void goCharge();

    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override {
        return indexPath.section == 0 ? 90 : 44;
    }
    std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override {
        return section == 0 ? 0.00000001 : 10;
    }
    std::optional<double> heightForFooterInSection(ui::TableView&, int) override { return 0.00000001; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    const std::shared_ptr<QVTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<MeHomeModel>& homeModel() const { return homeModel_; }

private:
    void initialize();
    void initTableView();

    std::shared_ptr<QVTableView> tableView_;
    std::shared_ptr<MeHomeModel> homeModel_;
};
