#include "app/Me/Screens/QVMeWalletViewController.h"

#include "app/BaseUI/QVTableView.h"
#include "app/Me/Cells/MeMoneyCells.h"
#include "app/Me/MeHomeModel.h"
#include "app/Me/Screens/QVEarnViewControllers.h"
#include "app/Me/Views/MeLook.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/Recharge/InAppPurchasesViewController.h"
#include "platform/ui/NavigationController.h"

void QVMeWalletViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("钱包");
    initialize();
}

void QVMeWalletViewController::initialize() {
    homeModel_ = MeHomeModel::shareInstace();
    initTableView();
}

void QVMeWalletViewController::initTableView() {
    tableView_ = QVTableView::create(view()->bounds(), ui::TableViewStyle::Grouped);
    tableView_->setAllowsSelection(true);
    tableView_->setShowsHorizontalScrollIndicator(false);
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setBackgroundColor(meColor("f1f1f1"));
    tableView_->setSectionIndexColor(meColor("808080"));
    auto self = std::static_pointer_cast<QVMeWalletViewController>(shared_from_this());
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
    tableView_->setContentInset({64, 0, 0, 0});
}

void QVMeWalletViewController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    if (tableView_) tableView_->setFrame(view()->bounds());
}

void QVMeWalletViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (homeModel_ && tableView_) tableView_->reloadData();
}

std::shared_ptr<ui::TableViewCell> QVMeWalletViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& indexPath) {
    const std::string identifier = indexPath.section == 0 ? "MeWalletHeadCell" : "MeWalletNormalCell";
    auto cell = std::dynamic_pointer_cast<QVMeBaseCell>(table.dequeueReusableCell(identifier));
    if (!cell) {
        if (indexPath.section == 0) {
            cell = makeMeCell<MeWalletHeadCell>(identifier);
        } else {
            cell = makeMeCell<MeWalletNormalCell>(identifier);
        }
        cell->setDelegate(std::static_pointer_cast<QVMeCellProtocol>(
            std::static_pointer_cast<QVMeWalletViewController>(shared_from_this())));
    }
    cell->setIndexPath(indexPath);
    cell->setData(homeModel_);
    cell->setIsLastCell(indexPath.section == 0);
    return cell;
}

std::shared_ptr<ui::View> QVMeWalletViewController::viewForHeaderInSection(ui::TableView& table, int section) {
    if (section == 0) return nullptr;
    auto strip = ui::View::create({0, 0, table.bounds().size.width, 10});
    strip->setBackgroundColor(meColor("f1f1f1"));
    return strip;
}

void QVMeWalletViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (!isNetworkAvaliable()) {
        // The wallet's own text, with an ASCII comma.
        showTimedHUD(true, "网络连接失败,请稍后再试");
        return;
    }
    if (indexPath.section == 0) {
        QVAnalytics::shared().logEvent("v30_click_mine_balance");
        goCharge();
    } else if (indexPath.section == 1 && indexPath.row == 0) {
        QVAnalytics::shared().logEvent("v30_click_mine_earntotal");
        if (auto nav = navigationController()) nav->pushViewController(std::make_shared<QVTotalEarnViewController>(), true);
    }
}

void QVMeWalletViewController::goCharge() {
    if (auto nav = navigationController()) nav->pushViewController(std::make_shared<InAppPurchasesViewController>(), true);
}
