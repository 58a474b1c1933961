#pragma once
// The honor roll of the open room: a pushed screen with one grouped table.
// Section 0 holds the guardian title and seats, live from the chat
// connection; section 1 the board tabs and one of four boards, cached for
// the screen's life. A pull-to-refresh reloads the board shown, past the
// cache, and always ends the header; a failed tab load takes the footer
// away and shows the error. A guardian or a board row opens the user card.
// The screen never leaves the room. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "app/BaseUI/VUNRefreshTableHeaderDelegate.h"
#include "app/HomeSource/QVHomeFollowErrorView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/TableView.h"

class HRCollectionTableCell;
class HRHonorsViewModel;
class HRPatronusListViewModel;
class HRSubCategorySegmentTableCell;
class HRUserInfoObject;
class QVFGEnterInfo;
class QVLoadMore;
class QVPatronusDetailObj;
class QVPatronusView;
class QVTableView;
class RMPatronusViewController;
class RoomObject;
class VUNRefreshTableHeaderView;

class RMHonorRollViewController : public BaseViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ui::CollectionViewDataSource,
                                  public ui::CollectionViewDelegate,
                                  public VUNRefreshTableHeaderDelegate,
                                  public QVHomeFollowErrorProtocol {
    QV_CLASS(RMHonorRollViewController, BaseViewController)
public:
    static constexpr double kTableTop = 64;

    static std::shared_ptr<RMHonorRollViewController> create();
    RMHonorRollViewController();
    ~RMHonorRollViewController() override;

    // Set by the opener.
    std::shared_ptr<RoomObject> roomObject;
    std::int64_t categoryType = 0;
    std::function<void()> leaveRoomBlock;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

    void doFirstloadActions();
    void doRefreshWithComplete(std::function<void()> complete);
    void loadHonorsWithCategoryType(std::int64_t type, std::function<void()> complete,
                                    std::function<void(const base::Error&)> error, bool reload = false);
    void buyPatronus();
    void goRecharge();
    void buyPatronusSuccess() {}
    void _showUserCardsViewControllerWithUserID(const std::string& userId);
    // What the card's blocks hand back: a homepage to push, a user to report.
    void openPersonalPage(const std::shared_ptr<QVFGEnterInfo>& info);
    void reportUser(const std::string& nickname);
    void reloadContentTable();
    void reloadHonorRollData() { reloadContentTable(); }
    void reloadPatronusData();
    // Shows the current guardians again in those seats that are on screen.
    void redrawSeats(const std::vector<std::size_t>& seats);
    void showErrorView();
    void removeErrorView();
    void setterErrViewType(std::int64_t type);
    void endRefresh();
    bool currentUserIsRoomAnchor() const;

    std::int64_t currentCategoryType() const { return currentCategoryType_; }
    bool isRefreshing() const { return refreshing_; }
    bool displayingErrorView() const { return displayingErrorView_; }
    const std::vector<std::shared_ptr<HRUserInfoObject>>& honorList() const { return honorList_; }
    const std::vector<std::shared_ptr<QVPatronusDetailObj>>& patronusList() const { return patronusList_; }
    const std::shared_ptr<QVTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<VUNRefreshTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
    const std::shared_ptr<QVHomeFollowErrorView>& errorView() const { return errorView_; }
    const std::shared_ptr<QVLoadMore>& loadMore() const { return loadMore_; }
    const std::shared_ptr<HRCollectionTableCell>& collectionCell() const { return collectionCell_; }
    const std::shared_ptr<HRSubCategorySegmentTableCell>& subCategoryCell() const { return subCategoryCell_; }
    const std::shared_ptr<RMPatronusViewController>& patronusViewController() const { return patronusViewController_; }
    const std::shared_ptr<QVPatronusView>& patronusView() const { return patronusView_; }
    const std::shared_ptr<HRPatronusListViewModel>& patronusViewModel();
    const std::shared_ptr<HRHonorsViewModel>& honorsViewModel();

    // Table.
    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    std::optional<double> heightForFooterInSection(ui::TableView&, int) override { return 1; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) override;

    // Seats.
    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    std::optional<gfx::Size> sizeForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    std::optional<gfx::EdgeInsets> insetForSectionAtIndex(ui::CollectionView&, int) override;

    // Refresh header and error panel.
    void vunRefreshTableHeaderDidTriggerRefresh(ui::View& header) override;
    std::optional<bool> vunRefreshTableHeaderDataSourceIsLoading(ui::View& header) override;
    std::optional<std::shared_ptr<base::Date>> vunRefreshTableHeaderDataSourceLastUpdated(ui::View& header) override;
    void refreshPage() override;

private:
    std::shared_ptr<RMHonorRollViewController> strongSelf();
    std::int64_t fixedRows() const;
    void makeTable();

    std::shared_ptr<HRSubCategorySegmentTableCell> subCategoryCell_;
    std::shared_ptr<HRCollectionTableCell> collectionCell_;
    std::shared_ptr<QVPatronusView> patronusView_;
    std::shared_ptr<VUNRefreshTableHeaderView> refreshHeaderView_;
    std::shared_ptr<QVHomeFollowErrorView> errorView_;
    std::shared_ptr<QVTableView> tableView_;
    std::shared_ptr<QVLoadMore> loadMore_;
    std::shared_ptr<RMPatronusViewController> patronusViewController_;
    std::vector<std::string> honorCatgorys_;
    std::vector<std::int64_t> honorKeys_;
    std::vector<std::string> subCategorys_;
    std::vector<std::int64_t> subkeys_;
    std::vector<std::shared_ptr<HRUserInfoObject>> honorList_;
    std::vector<std::shared_ptr<QVPatronusDetailObj>> patronusList_;
    std::int64_t currentCategoryType_ = 0;
    bool firstLoad_ = true;
    bool refreshing_ = false;
    bool displayingErrorView_ = false;
    bool loadingStatus_ = false;
    std::shared_ptr<HRPatronusListViewModel> patronusViewModel_;
    std::shared_ptr<HRHonorsViewModel> honorsViewModel_;
};
