#pragma once

// One like, comment or sponsorship in a post's lists on its detail page (row
// type 9): the round avatar, the name line, the time and the row's text line
// as the layout built them. A tap on the avatar or the name opens the user, a
// tap on a comment replies to it, a long press opens the menu of the
// layout's action bits, and the anchor sees "答谢" on others' sponsorships.
// The row only reports: the screen sends the thanks and the server decides.
// Main thread only.

#include <memory>

#include "app/FansGroup/Cells/QVFGCell.h"

namespace ui {
class Button;
class Label;
class TapGestureRecognizer;
} // namespace ui
class QVRichTextLabel;
class QVWebImageView;

class QVFGDetailUserCell : public QVFGCell {
    QV_CLASS(QVFGDetailUserCell, QVFGCell)
public:
    static constexpr double kAvatarSide = 35;

    using QVFGCell::QVFGCell;

    void setLayout(std::shared_ptr<QVFGLayout> layout) override;
    // The avatar or the name: the user's id to the screen.
    void didTapUser();

    // Copy only for an item with a text; delete, report and kick out always.
    bool canPerformMenuAction(std::string_view action) const override;
    // The reply tap leaves the avatar, the name and the thanks button alone.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

    const std::shared_ptr<QVWebImageView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<QVRichTextLabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<QVRichTextLabel>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::Button>& thanksButton() const { return thanksButton_; }
    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& tap() const { return tap_; }

protected:
    void buildViews() override;

private:
    void didTapContent();
    void didTapThanks();

    std::shared_ptr<QVWebImageView> avatarView_;
    std::shared_ptr<QVRichTextLabel> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<QVRichTextLabel> contentLabel_;
    std::shared_ptr<ui::Button> thanksButton_;
    std::shared_ptr<ui::View> bottomLine_;
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
};
