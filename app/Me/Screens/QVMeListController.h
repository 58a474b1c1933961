#pragma once

// What the Me tab's paged user lists share (the follow, fans, browse and
// black lists): a table of 73-point rows under the bar, pages of 20 asked
// for as the last row comes into view (past 10 rows), the footer "加载中..." /
// "没有更多内容", the placeholder of an empty or failed first page, row taps
// guarded against a second one, and follow and unfollow from a row.
// A page already on its way is not asked for again; a reply for a closed
// screen, or for a refresh that a newer one replaced, is dropped. Follow and
// unfollow replies reach the row of the model they were sent for, wherever
// it has moved. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/HomeSource/HomeBaseViewController.h"
#include "app/Me/Cells/QVMeBaseCell.h"
#include "app/Me/Views/QVMeErrorView.h"
#include "platform/ui/ActionSheet.h"

class BaseRequest;
class MeAttentionInModel;
class MeHomeModel;
class QVFGEnterInfo;
class QVLoadMore;

class QVMeListController : public HomeBaseViewController,
                           public QVMeCellProtocol,
                           public QVMeErrowViewTypeProtocol,
                           public ui::ActionSheetDelegate {
public:
    // One page as the list keeps it.
    struct Page {
        std::vector<base::ObjectPtr> rows;
        bool hasRows = false;  // the reply carried a list
        std::uint32_t pageNo = 0;
        std::uint32_t nextPageNo = 0;
        std::uint32_t lastPageNo = 0;
    };
    using PageDone = std::function<void(const std::optional<Page>&)>;
    using Failed = std::function<void(const base::Error&)>;

    QVMeListController();
    ~QVMeListController() override;

    // Whose list: set by the opener (a personal page) before the view loads.
    void setEnterInfo(std::shared_ptr<QVFGEnterInfo> info) { enterInfo_ = std::move(info); }
    const std::shared_ptr<QVFGEnterInfo>& enterInfo() const { return enterInfo_; }
    // 0 the signed-in user's own list, 1 another user's.
    std::int64_t type() const { return type_; }

    void viewDidLoad() override;
    void initTableView() override;
    // Loads page 1 afresh (also on a pull).
    void refreshAction() override;
    // Mode 0 replaces the rows, 1 appends them.
    void requestWithPageNumType(std::uint32_t pageNo, std::int64_t mode);

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 73; }
    void willDisplayCell(ui::TableView&, ui::TableViewCell&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    // A row's follow button.
    void attent(QVMeBaseCell& cell) override;
    void cancelAttent(QVMeBaseCell& cell) override;
    void showTwiceConfirmSheet();
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;

    void gotoDiscoverPage() override;
    void refreshCurrntPage() override;

    const std::vector<base::ObjectPtr>& dataSource() const { return dataSource_; }
    const std::shared_ptr<QVLoadMore>& loadMore() const { return loadMore_; }
    const std::shared_ptr<QVMeErrorView>& errorView() const { return errorView_; }
    const std::optional<Page>& currentModel() const { return currentModel_; }
    bool hasGoIn() const { return hasGoIn_; }
    const std::shared_ptr<ui::ActionSheet>& confirmSheet() const { return sheet_; }

protected:
    // ---- What each list says of itself.
    virtual std::string ownTitle() const = 0;
    // The title suffix of another user's list ("的关注"); empty: always one's own.
    virtual std::string otherTitleSuffix() const { return {}; }
    // The owner's id; nothing when unknown (then nothing is asked for).
    virtual std::optional<std::string> ownerId() const;
    virtual std::string ownerKey() const = 0;
    // Sends one page request with these parameters.
    virtual std::shared_ptr<BaseRequest> sendPage(const std::shared_ptr<const base::Dictionary>& parameters,
                                                  PageDone done, Failed failed) = 0;
    virtual std::int64_t emptyPlaceholderType() const = 0;
    // The placeholder of a failed first page; nothing: the hidden-list case (no message).
    virtual std::optional<std::int64_t> failurePlaceholderType(const base::Error& error) const;
    // Called when there is no owner to ask for (a signed-out user).
    virtual void noOwner() {}
    virtual std::shared_ptr<QVMeBaseCell> makeCell();
    virtual std::string cellIdentifier() const { return "MeAttentionCell"; }
    virtual void fillCell(QVMeBaseCell& cell, const base::ObjectPtr& row);
    // Analytics of a row tap (room, page) and of a follow request ("" for none).
    virtual std::string roomEvent() const = 0;
    virtual std::string pageEvent() const = 0;
    virtual std::string followEvent() const { return {}; }
    // Whether a confirmed unfollow deletes the row (one's own follow list).
    virtual bool deletesOnUnfollow() const { return false; }
    // A row's user id ("" when it has none).
    virtual std::string userIdOf(const base::ObjectPtr& row) const;
    // Whether a live row opens the room.
    virtual bool opensRooms() const { return true; }

    // The signed-in user's id, "" when signed out.
    static std::string signedInUserId();
    // The row index of a model, when it is still listed.
    std::optional<int> indexOfRow(const base::ObjectPtr& row) const;
    void showPlaceholder(std::int64_t type);
    void hidePlaceholder();
    void deleteRow(const base::ObjectPtr& row);
    void openPage(const std::string& userId);

    std::shared_ptr<MeHomeModel> homeModel_;
    std::vector<base::ObjectPtr> dataSource_;
    std::optional<ui::IndexPath> currentIndexPath_;
    // The model whose unfollow is being confirmed.
    base::ObjectPtr confirmingRow_;
    bool hasGoIn_ = false;

private:
    void initialize();
    void pageArrived(std::uint32_t pageNo, std::int64_t mode, const std::optional<Page>& page);
    void pageFailed(std::int64_t mode, const base::Error& error);
    void tapRow(const base::ObjectPtr& row);

    std::shared_ptr<QVFGEnterInfo> enterInfo_;
    std::shared_ptr<QVLoadMore> loadMore_;
    std::optional<Page> currentModel_;
    std::shared_ptr<QVMeErrorView> errorView_;
    std::shared_ptr<ui::ActionSheet> sheet_;
    std::int64_t type_ = 0;
    // Requests on their way, by page; a refresh drops them all.
    std::map<std::uint32_t, std::shared_ptr<BaseRequest>> pagesOnTheirWay_;
    std::shared_ptr<BaseRequest> enterRequest_;
};
