#pragma once
// A row of the message tab: one session (a message type) with its icon, name,
// newest preview and time, its unread state as a number badge (types 1, 4 and
// the dynamic messages) or a red dot (the others), and, swiped left, "标记已读"
// beside "删除" while it has unread messages, else "删除" alone. Its data
// source hands it the screen as the tap delegate and as the receiver of the
// two buttons. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/BaseUI/BaseEditableCell.h"
#include "app/BaseUI/BaseTableViewDataSource.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
} // namespace ui
namespace base {
struct Error;
}
class BaseTableViewSectionObject;
class QVMsgBoxTableViewCell;

// The two buttons behind a row.
class QVMsgBoxEditView : public ui::View {
public:
    static constexpr double kMarkReadWidth = 105;
    static constexpr double kDeleteWidth = 65;
    // The strip with its buttons (use this, not the constructor).
    static std::shared_ptr<QVMsgBoxEditView> create(const gfx::Rect& frame);
    explicit QVMsgBoxEditView(const gfx::Rect& frame);
    // Whether "标记已读" is part of the strip.
    void setMarkRead(bool markRead);

    const std::shared_ptr<ui::Button>& markReadButton() const { return markReadButton_; }
    const std::shared_ptr<ui::Button>& deleteButton() const { return deleteButton_; }
    std::function<void()> markReadClickBlock;
    std::function<void()> deleteClickBlock;

private:
    std::shared_ptr<ui::Button> markReadButton_;
    std::shared_ptr<ui::Button> deleteButton_;
};

// What a row's two buttons tell the screen (both optional).
class QVMsgBoxTableViewCellDelegate {
public:
    virtual ~QVMsgBoxTableViewCellDelegate() = default;
    virtual void msgBoxTableViewCellDidMarkRead(QVMsgBoxTableViewCell& /*cell*/) {}
    virtual void msgBoxTableViewCellDidDelete(QVMsgBoxTableViewCell& /*cell*/) {}
};

class QVMsgBoxTableViewCell : public BaseEditableCell {
    QV_CLASS(QVMsgBoxTableViewCell, BaseEditableCell)
public:
    static constexpr double kRowHeight = 65;
    static constexpr double kWideEditWidth = 170;

    // The icon key of a session type; empty for a type without a row look.
    static std::string iconForSessionType(std::uint64_t type);

    QVMsgBoxTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~QVMsgBoxTableViewCell() override;
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::ObjectPtr& object);

    void setObject(base::ObjectPtr object) override;
    bool isLast() const { return isLast_; }
    void setIsLast(bool last);
    std::shared_ptr<QVMsgBoxTableViewCellDelegate> msgBoxDelegate() const { return msgBoxDelegate_.lock(); }
    void setMsgBoxDelegate(std::weak_ptr<QVMsgBoxTableViewCellDelegate> delegate) {
        msgBoxDelegate_ = std::move(delegate);
    }

    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<ui::Button>& avatarButton() const { return avatarButton_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }
    const std::shared_ptr<QVMsgBoxEditView>& editView() const { return editView_; }
    // The badge on the icon: none, a red dot or a number.
    const std::shared_ptr<ui::Label>& badgeView() const { return badgeView_; }
    std::string badgeText() const;

private:
    void showBadge(std::int64_t count, bool number);

    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::Button> avatarButton_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::Label> badgeView_;
    std::shared_ptr<QVMsgBoxEditView> editView_;
    std::weak_ptr<QVMsgBoxTableViewCellDelegate> msgBoxDelegate_;
    bool isLast_ = false;
};

// The tab's rows: one section of sessions, newest first.
class QVMsgBoxDataSource : public BaseTableViewDataSource {
    QV_CLASS(QVMsgBoxDataSource, BaseTableViewDataSource)
public:
    QVMsgBoxDataSource();
    ~QVMsgBoxDataSource() override;

    const std::shared_ptr<BaseTableViewSectionObject>& sectionObject() const { return sectionObject_; }
    std::weak_ptr<RightEditProtocol> dataSourceDelegate;
    std::weak_ptr<QVMsgBoxTableViewCellDelegate> msgBoxDelegate;

    // Reads the sessions of the user's session service (none without one)
    // and calls back at once.
    void loadData(const std::function<void(bool, const base::Error*)>& completion);

    const BaseTableViewCellClass& tableViewCellClassForObject(ui::TableView& tableView,
                                                             const base::ObjectPtr& object) override;
    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<BaseTableViewSectionObject> sectionObject_;
};
