#pragma once
// The notices of one type, like a chat history: oldest at the top, newest at
// the bottom, older pages loaded when the list reaches its top (the spinner
// row above the oldest notice), the touched notice kept in place. The first
// page marks the type read, here and at the server. "编辑列表" selects notices
// to delete; a tap on a notice with a link opens it through the router.
// The notices come from the user's remind message service. Main thread;
// completions hold the screen weakly and do nothing once it has gone. It does
// not listen for new notices: they show when the list is opened again.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "platform/gfx/Point.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
class View;
} // namespace ui
class QVMsgBoxListItem;
class QVRemindMessageService;
class QVTableView;

// Section 0's only row: the spinner over the oldest notice.
class QVMsgBoxListLoadingCell : public ui::TableViewCell {
    QV_CLASS(QVMsgBoxListLoadingCell, ui::TableViewCell)
public:
    static constexpr double kHeight = 40;
    QVMsgBoxListLoadingCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    bool isLoading() const { return isLoading_; }
    void setIsLoading(bool loading);
    const std::shared_ptr<ui::ActivityIndicatorView>& indicator() const { return indicator_; }

private:
    bool isLoading_ = false;
    std::shared_ptr<ui::ActivityIndicatorView> indicator_;
};

class QVMsgBoxListController : public BaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
    QV_CLASS(QVMsgBoxListController, BaseViewController)
public:
    static constexpr double kTopInset = 64;
    static constexpr double kEditBarHeight = 45;
    static constexpr const char* kEmptyText = "这里已经空空如也了哦";
    static constexpr const char* kNotYetText = "暂时没有最新消息哦，下拉页面可加载更多内容";

    // The name of a message type (also the session rows'); empty for a type without one.
    static std::string titleForType(std::uint64_t type);
    // None for a type without a title (6 or 0, say).
    static std::shared_ptr<QVMsgBoxListController> initWithType(std::uint64_t type);
    explicit QVMsgBoxListController(std::uint64_t type);
    ~QVMsgBoxListController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The next older page.
    void refresh();
    // The right bar button: toggles edit mode unless a page is loading.
    void edit();
    void setIsEditing(bool editing);
    void selectAll();
    void updateSelectAllBtn();
    void deleteSelected();
    void setLoadingHidden(bool hidden);
    void setShowEmptyTip(bool show);
    bool isLoadingCellVisible() const;

    // ---- Table
    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool shouldHighlightRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;
    void scrollViewDidScrollToTop(ui::ScrollView& scrollView) override;

    // ---- Fields
    std::uint64_t type() const { return type_; }
    const std::shared_ptr<QVTableView>& tableView() const { return tableView_; }
    const std::vector<std::shared_ptr<QVMsgBoxListItem>>& items() const { return items_; }
    bool isEditing() const { return isEditing_; }
    bool isLoading() const { return isLoading_; }
    bool noMore() const { return noMore_; }
    bool loadingHidden() const { return loadingHidden_; }
    bool showEmptyTip() const { return showEmptyTip_; }
    const std::shared_ptr<QVMsgBoxListLoadingCell>& loadingCell() const { return loadingCell_; }
    const std::shared_ptr<ui::View>& editToolbar() const { return editToolbar_; }
    const std::shared_ptr<ui::Button>& editSelectAllBtn() const { return editSelectAllBtn_; }
    const std::shared_ptr<ui::Button>& editDeleteBtn() const { return editDeleteBtn_; }
    const std::shared_ptr<ui::ImageView>& emptyTipView() const { return emptyTipView_; }
    const std::shared_ptr<ui::Label>& emptyTipLabel() const { return emptyTipLabel_; }

private:
    std::weak_ptr<QVMsgBoxListController> weakSelf();
    std::shared_ptr<QVRemindMessageService> service() const;
    void pageArrived(const std::vector<base::ObjectPtr>& objects);
    void setEditBarShown(bool shown);
    void setRightButton(const char* image);
    void forEachVisibleMessageCell(const std::function<void(class QVMsgBoxListCell&)>& action);

    std::uint64_t type_;
    std::shared_ptr<QVTableView> tableView_;
    std::vector<std::shared_ptr<QVMsgBoxListItem>> items_;
    bool isEditing_ = false;
    bool isLoading_ = false;
    bool noMore_ = false;
    bool loadingHidden_ = false;
    bool readMarkSent_ = false;
    std::shared_ptr<QVMsgBoxListLoadingCell> loadingCell_;
    std::shared_ptr<ui::View> editToolbar_;
    std::shared_ptr<ui::Button> editSelectAllBtn_;
    std::shared_ptr<ui::Button> editDeleteBtn_;
    bool showEmptyTip_ = false;
    std::shared_ptr<ui::ImageView> emptyTipView_;
    std::shared_ptr<ui::Label> emptyTipLabel_;
    gfx::Point lastOffset_{0, 0};
};
