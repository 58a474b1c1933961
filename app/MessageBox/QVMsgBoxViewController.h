#pragma once

// The message tab: one row per message type that has messages (newest first),
// each opening that type's list, or the dynamic messages' list; a row swiped
// left offers "标记已读" and "删除". The rows come from the user's session
// service, which keeps them current through its update block; this screen
// only shows them and hands the two row actions to it. With no session it
// shows the no-messages placeholder, whose button goes to the Discover tab.
// Main thread; blocks hold the screen weakly.

#include <memory>

#include "app/BaseUI/BaseViewController.h"
#include "app/BaseUI/RightEditProtocol.h"
#include "app/HomeSource/QVHomeFollowErrorView.h"
#include "app/MessageBox/Screens/QVMsgBoxTableViewCell.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/TableView.h"

class QVMessageCenterSessionService;
class QVMessageSessionPersistenceObject;
class QVTableView;

class QVMsgBoxViewController : public BaseViewController,
                               public QVHomeFollowErrorProtocol,
                               public RightEditProtocol,
                               public QVMsgBoxTableViewCellDelegate,
                               public ui::TableViewDelegate,
                               public ui::ActionSheetDelegate {
    QV_CLASS(QVMsgBoxViewController, BaseViewController)
public:
    static constexpr const char* kDeleteTitle = "删除此类通知后，该类通知下的历史记录也会同步删除，不可恢复哦！";
    static constexpr const char* kSessionKey = "msgBoxObject";

    QVMsgBoxViewController();
    ~QVMsgBoxViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // Shows the placeholder while there is no session, and reloads the rows.
    void reloadData();
    const std::shared_ptr<QVHomeFollowErrorView>& emptyView() const { return emptyView_; }
    const std::shared_ptr<QVTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<QVMsgBoxDataSource>& dataSource() const { return dataSource_; }
    // The confirmation shown for a delete, while it is up.
    const std::shared_ptr<ui::ActionSheet>& deleteSheet() const { return deleteSheet_; }

    // QVHomeFollowErrorProtocol: the placeholder's button.
    void goLookLive() override;
    // RightEditProtocol: a tap on a closed row.
    void didSelectObject(const base::ObjectPtr& object, const std::optional<ui::IndexPath>& indexPath) override;
    // The row's strip.
    void msgBoxTableViewCellDidMarkRead(QVMsgBoxTableViewCell& cell) override;
    void msgBoxTableViewCellDidDelete(QVMsgBoxTableViewCell& cell) override;
    // The delete confirmation.
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void didDismissWithButtonIndex(ui::ActionSheet& sheet, int index) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    std::weak_ptr<QVMsgBoxViewController> weakSelf();
    std::shared_ptr<QVMessageCenterSessionService> sessionService() const;
    // Registers the update block with the current user's session service (once per service).
    void bindSessionService();

    std::shared_ptr<QVHomeFollowErrorView> emptyView_;
    std::shared_ptr<QVTableView> tableView_;
    std::shared_ptr<QVMsgBoxDataSource> dataSource_;
    std::shared_ptr<ui::ActionSheet> deleteSheet_;
    std::weak_ptr<QVMessageCenterSessionService> boundService_;
};
