#pragma once

// The anchor's twin earnings rankings, "昨日收益" and "累计收益": the amount,
// a banner row and the contributors (avatar, name, coins given, follow
// button; a tap opens their personal page). A user who is not an anchor
// gets no load on opening. One request a load, no paging. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/HomeSource/HomeBaseViewController.h"
#include "app/Me/Cells/QVMeBaseCell.h"
#include "app/Me/QVMeRequestManager.h"
#include "app/Me/Views/QVMeErrorView.h"
#include "platform/ui/ActionSheet.h"

class BaseRequest;
class MeHomeModel;

class QVEarnListController : public HomeBaseViewController,
                             public QVMeCellProtocol,
                             public QVMeErrowViewTypeProtocol,
                             public ui::ActionSheetDelegate {
public:
    ~QVEarnListController() override;

    void viewDidLoad() override;
    void initTableView() override;
    // Loads unless a load runs.
    void refreshAction() override;
    // Both arguments are ignored: the ranking is one page.
    void requestWithPageNumType(std::int64_t pageNo, std::int64_t mode);

    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override;
    std::optional<double> heightForFooterInSection(ui::TableView&, int) override { return 0.00000001; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    void attent(QVMeBaseCell& cell) override;
    void cancelAttent(QVMeBaseCell& cell) override;
    void showTwiceConfirmSheet();
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void refreshCurrntPage() override;
    void gotoDiscoverPage() override;

    // Index 0 holds the banner's place; the contributors follow.
    const std::vector<base::ObjectPtr>& dataSource() const { return dataSource_; }
    const std::shared_ptr<QVMeErrorView>& errorView() const { return errorView_; }
    const std::shared_ptr<ui::ActionSheet>& confirmSheet() const { return sheet_; }
    int loads() const { return loads_; }

protected:
    // 0 yesterday, 1 total.
    virtual std::int64_t belongType() const = 0;
    virtual std::string screenTitle() const = 0;
    virtual std::shared_ptr<BaseRequest> send(const std::shared_ptr<const base::Dictionary>& parameters,
                                              QVMeRequestManager::EarningsSuccess success,
                                              QVMeRequestManager::Failed failed) = 0;
    virtual std::int64_t emptyPlaceholderType() const = 0;
    virtual std::string followEvent() const = 0;
    virtual bool hudWhileUnfollowing() const = 0;

private:
    bool isAnchor() const;
    void showPlaceholder(std::int64_t type);
    void hidePlaceholder();
    std::optional<int> indexOfRow(const base::ObjectPtr& row) const;

    std::vector<base::ObjectPtr> dataSource_;
    std::optional<ui::IndexPath> currentIndexPath_;
    base::ObjectPtr confirmingRow_;
    std::shared_ptr<QVMeErrorView> errorView_;
    std::shared_ptr<ui::ActionSheet> sheet_;
    std::shared_ptr<MeHomeModel> homeModel_;
    std::shared_ptr<BaseRequest> request_;
    std::shared_ptr<BaseRequest> enterRequest_;
    bool hasGoIn_ = false;
    int loads_ = 0;
};

class QVYeEarnViewController : public QVEarnListController {
protected:
    std::int64_t belongType() const override { return 0; }
    std::string screenTitle() const override { return "昨日收益"; }
    std::shared_ptr<BaseRequest> send(const std::shared_ptr<const base::Dictionary>& parameters,
                                      QVMeRequestManager::EarningsSuccess success,
                                      QVMeRequestManager::Failed failed) override;
    std::int64_t emptyPlaceholderType() const override { return 5; }
    std::string followEvent() const override { return "v30_click_mine_earnyesterdayattention"; }
    bool hudWhileUnfollowing() const override { return false; }
};

class QVTotalEarnViewController : public QVEarnListController {
protected:
    std::int64_t belongType() const override { return 1; }
    std::string screenTitle() const override { return "累计收益"; }
    std::shared_ptr<BaseRequest> send(const std::shared_ptr<const base::Dictionary>& parameters,
                                      QVMeRequestManager::EarningsSuccess success,
                                      QVMeRequestManager::Failed failed) override;
    std::int64_t emptyPlaceholderType() const override { return 6; }
    std::string followEvent() const override { return "v30_click_mine_earntotalattention"; }
    bool hudWhileUnfollowing() const override { return true; }
};
