#pragma once

// A post of the viewer's own that failed to publish (row type 12): a white
// rounded "内容发送失败" button alone on the list's ground; tapping it hands
// the row, and with it the failed post (the layout's item), to the screen.
// Main thread only.

#include <memory>

#include "app/FansGroup/Cells/QVFGCell.h"

namespace ui {
class Button;
}

class QVFGRetryCell : public QVFGCell {
    QV_CLASS(QVFGRetryCell, QVFGCell)
public:
    using QVFGCell::QVFGCell;

    void setLayout(std::shared_ptr<QVFGLayout> layout) override;
    const std::shared_ptr<ui::Button>& retryButton() const { return retryButton_; }

protected:
    void buildViews() override;

private:
    std::shared_ptr<ui::Button> retryButton_;
};
