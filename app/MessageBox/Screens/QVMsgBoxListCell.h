#pragma once
// One notice of the list of one type: a centred time line over a white card,
// laid out as icon and text (template 1), as a card with title, picture, text
// and link row (template 2), or as a line saying the version cannot show it.
// In edit mode the card slides right and a select circle fades in; the item
// keeps the edit state so that redrawn rows show it. Main thread.

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class View;
} // namespace ui
class QVMsgBoxListItem;
class QVWebImageView;

class QVMsgBoxListCell : public ui::TableViewCell {
    QV_CLASS(QVMsgBoxListCell, ui::TableViewCell)
public:
    static constexpr double kTimeLineHeight = 33;
    static constexpr double kEditShift = 40;

    QVMsgBoxListCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~QVMsgBoxListCell() override;

    const std::shared_ptr<QVMsgBoxListItem>& item() const { return item_; }
    void setItem(std::shared_ptr<QVMsgBoxListItem> item);
    void setEdit(bool editing, bool animated);
    void setEditSelected(bool selected, bool animated);
    // The card greys while the row is held and fades back to white after;
    // selection has no look of its own.
    void showHighlight(bool highlighted);
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

    const std::shared_ptr<ui::Label>& msgTimeLabel() const { return msgTimeLabel_; }
    const std::shared_ptr<ui::View>& msgInnerView() const { return msgInnerView_; }
    const std::shared_ptr<ui::Label>& msgTitleLabel() const { return msgTitleLabel_; }
    const std::shared_ptr<ui::Label>& msgDetailLabel() const { return msgDetailLabel_; }
    const std::shared_ptr<ui::Label>& msgLinkLabel() const { return msgLinkLabel_; }
    const std::shared_ptr<QVWebImageView>& msgImageView() const { return msgImageView_; }
    const std::shared_ptr<ui::View>& msgLineView() const { return msgLineView_; }
    const std::shared_ptr<ui::ImageView>& msgLinkArrow() const { return msgLinkArrow_; }
    const std::shared_ptr<ui::Button>& msgSelectButton() const { return msgSelectButton_; }

private:
    void layoutCard(double w, double cardHeight);
    void layoutIconText(double w, double cardHeight);

    std::shared_ptr<QVMsgBoxListItem> item_;
    std::shared_ptr<ui::Label> msgTimeLabel_;
    std::shared_ptr<ui::View> msgInnerView_;
    std::shared_ptr<ui::Label> msgTitleLabel_;
    std::shared_ptr<ui::Label> msgDetailLabel_;
    std::shared_ptr<ui::Label> msgLinkLabel_;
    std::shared_ptr<QVWebImageView> msgImageView_;
    std::shared_ptr<ui::View> msgLineView_;
    std::shared_ptr<ui::ImageView> msgLinkArrow_;
    std::shared_ptr<ui::Button> msgSelectButton_;
};
