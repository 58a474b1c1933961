#pragma once
// "动态消息": the fans-wall activity messages the user's dynamic message
// service keeps, newest first, with a load-more row last ("点击加载更多记录",
// a spinner, "木有更多内容了~"). A tap on a message opens its post's detail on
// the tab its kind names (comments, likes or sponsors); a live-house message
// opens its link. Store mode (the message tab's) shows the newest stored
// messages; unread mode (the follow feed's) the unread ones. The first page
// marks the messages read. Main thread; blocks hold the screen weakly.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/BaseTableViewCell.h"
#include "app/BaseUI/BaseTableViewDataSource.h"
#include "app/BaseUI/BaseViewController.h"
#include "app/MessageBox/Screens/QVDynamicMsgCell.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

namespace base {
struct Error;
}
namespace ui {
class ActivityIndicatorView;
class Label;
} // namespace ui
class BaseRequest;
class BaseTableViewSectionObject;
class QVDynamicMessagePersistenceObject;
class QVDynamicMessageService;
class QVTableView;

// The load-more row's object.
class QVDynamicLoadMoreItem : public base::Object {
    QV_CLASS(QVDynamicLoadMoreItem, base::Object)
public:
    static constexpr std::uint64_t kNormal = 0;
    static constexpr std::uint64_t kLoading = 1;
    static constexpr std::uint64_t kNoMore = 2;
    std::uint64_t state = kNormal;
    std::string normalName = "点击加载更多记录";
    std::string nomoreName = "木有更多内容了~";
};

class QVDynamicLoadMoreCell : public BaseTableViewCell {
    QV_CLASS(QVDynamicLoadMoreCell, BaseTableViewCell)
public:
    QVDynamicLoadMoreCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    void setObject(base::ObjectPtr object) override;
    const std::shared_ptr<ui::Label>& stateLabel() const { return stateLabel_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& indicator() const { return indicator_; }

private:
    std::shared_ptr<ui::Label> stateLabel_;
    std::shared_ptr<ui::ActivityIndicatorView> indicator_;
};

class QVDynamicMsgDataSource : public BaseTableViewDataSource {
    QV_CLASS(QVDynamicMsgDataSource, BaseTableViewDataSource)
public:
    using Completion = std::function<void(bool, const base::Error*)>;
    using Rows = std::vector<std::shared_ptr<QVDynamicMessagePersistenceObject>>;

    QVDynamicMsgDataSource();
    ~QVDynamicMsgDataSource() override;

    void loadData(Completion completion, std::uint64_t style);
    void loadMoreData(Completion completion, std::uint64_t style);
    void parserPersistenceObjectArray(const Rows& rows, bool loadHistory);
    void refreshNoMoreData();

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    const BaseTableViewCellClass& tableViewCellClassForObject(ui::TableView& tableView,
                                                             const base::ObjectPtr& object) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;

    std::weak_ptr<QVDynamicMsgCellDelegate> dataSourceDelegate;
    const std::shared_ptr<BaseTableViewSectionObject>& sectionObject() const { return sectionObject_; }
    const std::vector<std::shared_ptr<QVDynamicMsgLayout>>& layouts() const { return layouts_; }
    bool hasMore() const { return hasMore_; }
    std::int64_t lastMsgId() const { return lastMsgId_; }
    std::int64_t firstMsgId() const { return firstMsgId_; }

private:
    static std::shared_ptr<QVDynamicMessageService> service();

    std::shared_ptr<BaseTableViewSectionObject> sectionObject_;
    std::vector<std::shared_ptr<QVDynamicMsgLayout>> layouts_;
    bool hasMore_ = false;
    std::int64_t lastMsgId_ = 0;
    std::int64_t firstMsgId_ = 0;
};

class QVDynamicMsgViewController : public BaseViewController,
                                   public ui::TableViewDelegate,
                                   public QVDynamicMsgCellDelegate,
                                   public ui::AlertViewDelegate {
    QV_CLASS(QVDynamicMsgViewController, BaseViewController)
public:
    static constexpr std::uint64_t kStyleUnread = 0;
    static constexpr std::uint64_t kStyleStore = 1;
    static constexpr double kLoadMoreHeight = 38;
    static constexpr const char* kDeletedTitle = "该条动态已被删除";

    QVDynamicMsgViewController();
    ~QVDynamicMsgViewController() override;

    // Set by the opener before the view loads.
    std::uint64_t style = kStyleUnread;

    void viewDidLoad() override;
    void goBack() override;
    void refreshLoadMoreState(std::uint64_t state);

    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void cellDidEnterFeedDetail(QVDynamicMsgCell& cell) override;
    void cellDidEnterLiveHouse(QVDynamicMsgCell& cell) override;
    void didDismissWithButtonIndex(ui::AlertView& alert, int index) override;

    const std::shared_ptr<QVDynamicMsgDataSource>& dataSource() const { return dataSource_; }
    const std::shared_ptr<QVTableView>& tableView() const { return tableView_; }
    bool hasLoading() const { return hasLoading_; }

private:
    std::weak_ptr<QVDynamicMsgViewController> weakSelf();

    std::shared_ptr<QVDynamicMsgDataSource> dataSource_;
    std::shared_ptr<QVTableView> tableView_;
    bool hasLoading_ = false;
    std::shared_ptr<BaseRequest> detailRequest_;
};
