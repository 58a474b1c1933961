#pragma once
// One fans-wall activity message as the dynamic message list shows it: a
// layout that lays out the row's three rich texts and its height once, off
// the table's drawing path, and the cell that draws it: the sender's round
// avatar, name and time, the activity text, a one-line quotation, and on the
// right a square with the post's thumbnail or up to three lines of its text.
// A deleted post's activity and a live-house message show their text in a grey
// bubble. A long press on the activity text offers "复制文字". Main thread
// (a layout may be made on any thread and is then only read).

#include <memory>
#include <string>
#include <string_view>

#include "app/BaseUI/BaseTableViewCell.h"
#include "platform/base/Object.h"

namespace ui {
class GestureRecognizer;
class ImageView;
class Label;
class View;
} // namespace ui
class QVDynamicMessage;
class QVDynamicMsgCell;
class QVRichTextLabel;
class QVRichTextLayout;
class QVWebImageView;

// What the list hears from a row (both optional).
class QVDynamicMsgCellDelegate {
public:
    virtual ~QVDynamicMsgCellDelegate() = default;
    virtual void cellDidEnterFeedDetail(QVDynamicMsgCell& /*cell*/) {}
    virtual void cellDidEnterLiveHouse(QVDynamicMsgCell& /*cell*/) {}
};

class QVDynamicMsgLayout : public base::Object {
    QV_CLASS(QVDynamicMsgLayout, base::Object)
public:
    // None for no message.
    static std::shared_ptr<QVDynamicMsgLayout> layoutWithItem(std::shared_ptr<QVDynamicMessage> item);
    void doLayout();
    void doLayoutForBody(const QVDynamicMessage& item);
    void doLayoutForSource(const QVDynamicMessage& item);
    void doLayoutForDetail(const QVDynamicMessage& item);

    // The width of the text column: W - 140s.
    static double columnWidth();

    std::shared_ptr<QVDynamicMessage> item;
    double height = 0;
    std::shared_ptr<QVRichTextLayout> richText;
    std::shared_ptr<QVRichTextLayout> richSource;
    std::shared_ptr<QVRichTextLayout> richDetail;
    double sourceHeight = 0;
    double textHeight = 0;
};

class QVDynamicMsgCell : public BaseTableViewCell {
    QV_CLASS(QVDynamicMsgCell, BaseTableViewCell)
public:
    static constexpr const char* kCopyAction = "doCopy";

    QVDynamicMsgCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~QVDynamicMsgCell() override;

    const std::shared_ptr<QVDynamicMsgLayout>& layout() const { return layout_; }
    // A layout without a message is ignored.
    void setLayout(std::shared_ptr<QVDynamicMsgLayout> layout);
    void setObject(base::ObjectPtr object) override;
    std::shared_ptr<QVDynamicMsgCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVDynamicMsgCellDelegate> delegate) { delegate_ = std::move(delegate); }
    bool isLast() const { return isLast_; }
    void setIsLast(bool last) { isLast_ = last; }

    // The copy menu: a recogniser only as it begins (aimed at 70 % of its
    // view's height), a view at its bounds inset by 5; anything else nothing.
    void doShowMenu(const std::shared_ptr<ui::GestureRecognizer>& recognizer);
    void doShowMenu(const std::shared_ptr<ui::View>& view);
    void doCopy();
    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformMenuAction(std::string_view action) const override { return action == kCopyAction; }
    void performMenuAction(std::string_view action) override;

    const std::shared_ptr<ui::View>& topView() const { return topView_; }
    const std::shared_ptr<QVWebImageView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<QVRichTextLabel>& bodyLabel() const { return bodyLabel_; }
    const std::shared_ptr<QVRichTextLabel>& sourceLabel() const { return sourceLabel_; }
    const std::shared_ptr<QVRichTextLabel>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<QVWebImageView>& rightImageView() const { return rightImageView_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }

private:
    void doLayoutForBody(const QVDynamicMessage& item);
    void doLayoutForDetail(const QVDynamicMessage& item);
    void doLayoutForSource(const QVDynamicMessage& item);
    void showMenuAt(const gfx::Rect& rect, const std::shared_ptr<ui::View>& view);
    void bodyTapped();

    std::shared_ptr<ui::View> topView_;
    std::shared_ptr<QVWebImageView> avatarView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<QVRichTextLabel> bodyLabel_;
    std::shared_ptr<QVRichTextLabel> sourceLabel_;
    std::shared_ptr<QVRichTextLabel> detailLabel_;
    std::shared_ptr<QVWebImageView> rightImageView_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<QVDynamicMsgLayout> layout_;
    std::weak_ptr<QVDynamicMsgCellDelegate> delegate_;
    bool isLast_ = false;
};
