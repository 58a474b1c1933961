#pragma once

// The fans group's notice at the top of a feed (row type 10): the text, a
// close button that tells the screen, and a hairline along the bottom. The
// layout's item is the notice text. Main thread only.

#include <memory>

#include "app/FansGroup/Cells/QVFGCell.h"

namespace ui {
class Button;
class Label;
} // namespace ui

class QVFGNoticeCell : public QVFGCell {
    QV_CLASS(QVFGNoticeCell, QVFGCell)
public:
    using QVFGCell::QVFGCell;

    void setLayout(std::shared_ptr<QVFGLayout> layout) override;

    const std::shared_ptr<ui::View>& backView() const { return backView_; }
    const std::shared_ptr<ui::Label>& noticeLabel() const { return noticeLabel_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<ui::View>& separatorLine() const { return separatorLine_; }

    void layoutSubviews() override;

protected:
    void buildViews() override;

private:
    // The close button keeps its distance to the back view's right and top
    // edges, the line sits on the content view's bottom.
    void placeEdges();

    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::Label> noticeLabel_;
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<ui::View> separatorLine_;
};
