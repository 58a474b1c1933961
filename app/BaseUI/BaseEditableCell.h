#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/BaseTableViewCell.h"
#include "app/BaseUI/RightEditProtocol.h"
#include "platform/ui/ScrollView.h"

namespace ui {
class GestureRecognizer;
class PanGestureRecognizer;
class TableView;
}

// A row whose content swipes left to reveal an edit view (a delete button,
// say) lying behind it at the right edge. At most one row of a table is
// open: opening one, or starting to swipe one, closes the others; a tap on
// any row while one is open only closes it; a table drag that starts outside
// the open row closes it. A tap on a closed row goes to the delegate.
// Main thread only.
class BaseEditableCell : public BaseTableViewCell, public ui::ScrollViewDelegate {
    QV_CLASS(BaseEditableCell, BaseTableViewCell)
public:
    explicit BaseEditableCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                              std::string reuseIdentifier = {});
    ~BaseEditableCell() override;

    // Puts the edit view behind the content at the right edge; the row closes (without moving).
    void addEditView(const std::shared_ptr<ui::View>& view);
    void setEditViewWidth(double width);
    void setObject(base::ObjectPtr object) override;
    void prepareForReuse() override;
    void cancelRightEditting();
    // Moves the content to the open or closed state, animated; opening closes the other rows.
    void updateCellState();
    void setCanRightEdited(bool can);
    void setContainingTableView(const std::shared_ptr<ui::TableView>& tableView);
    void removeOldTableViewPanObserver();

    void didMoveToSuperview() override;
    void layoutSubviews() override;

    // ---- Fields
    bool rightEditting() const { return rightEditting_; }
    void setRightEditting(bool editing) { rightEditting_ = editing; }
    bool canRightEdited() const { return canRightEdited_; }
    const std::shared_ptr<ui::View>& cellContentView() const { return cellContentView_; }
    std::shared_ptr<RightEditProtocol> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RightEditProtocol> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::View>& rightEditView() const { return rightEditView_; }
    const std::shared_ptr<ui::ScrollView>& cellScrollView() const { return cellScrollView_; }
    std::shared_ptr<ui::TableView> containingTableView() const { return containingTableView_.lock(); }
    const std::shared_ptr<ui::GestureRecognizer>& tableViewPanGestureRecognizer() const { return tablePan_; }

    // ---- The inner scroll view's delegate
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    // The tap on the row's content.
    void tapCell();

    struct PanObservation;

private:
    void wireToSelf();
    void decideOpenOrClosed();
    void closeAnimated();
    void tablePanStateDidChange(ui::GestureRecognizer& pan);
    double editWidth() const;
    std::vector<std::shared_ptr<BaseEditableCell>> otherVisibleEditableCells();

    bool rightEditting_ = false;
    bool canRightEdited_ = false;
    bool wired_ = false;
    std::shared_ptr<ui::View> cellContentView_;
    std::weak_ptr<RightEditProtocol> delegate_;
    std::shared_ptr<ui::View> rightEditView_;
    std::shared_ptr<ui::ScrollView> cellScrollView_;
    std::weak_ptr<ui::TableView> containingTableView_;
    std::shared_ptr<ui::GestureRecognizer> tablePan_;
    std::shared_ptr<PanObservation> panObservation_;
};
