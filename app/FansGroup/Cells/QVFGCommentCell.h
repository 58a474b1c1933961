#pragma once

// A comment under a post in a list (row type 5): "name 回复 name：text" as the
// layout built it; a tap replies to it, a long press on the text opens the
// row's menu. The same row type stands for the see-all-comments row
// ("查看全部%d条评论" with an arrow), whose button alone opens the post.
// Main thread only.

#include <memory>

#include "app/FansGroup/Cells/QVFGCell.h"

namespace ui {
class Button;
class ImageView;
class TapGestureRecognizer;
} // namespace ui

class QVFGCommentCell : public QVFGCell {
    QV_CLASS(QVFGCommentCell, QVFGCell)
public:
    using QVFGCell::QVFGCell;

    void setLayout(std::shared_ptr<QVFGLayout> layout) override;
    // A tap on a comment (not on the see-all row): cellDidClickComment.
    void doReply();

    const std::shared_ptr<ui::Button>& seeMoreButton() const { return seeMoreButton_; }
    const std::shared_ptr<ui::ImageView>& seeMoreArrow() const { return seeMoreArrow_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& tapGesture() const { return tapGesture_; }

protected:
    void buildViews() override;

private:
    std::shared_ptr<ui::Button> seeMoreButton_;
    std::shared_ptr<ui::ImageView> seeMoreArrow_;
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture_;
};
