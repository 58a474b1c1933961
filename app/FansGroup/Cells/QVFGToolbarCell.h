#pragma once

// The like, comment and sponsor bar under a post in a list (row type 8). It
// has no edit menu. Half a second after each layout it sizes itself to the
// bar again (holding the cell until then). Main thread only.

#include <memory>

#include "app/FansGroup/Cells/QVFGCell.h"

class QVFGFeedActionView;

class QVFGToolbarCell : public QVFGCell {
    QV_CLASS(QVFGToolbarCell, QVFGCell)
public:
    using QVFGCell::QVFGCell;

    void setLayout(std::shared_ptr<QVFGLayout> layout) override;
    // The screen reaches the bar through it (its like animation, say).
    const std::shared_ptr<QVFGFeedActionView>& actionView() const { return actionView_; }
    // The table sizes the content view to the row; the bar's height wins.
    void layoutSubviews() override;

protected:
    void buildViews() override;

private:
    void fitToBar();

    std::shared_ptr<QVFGFeedActionView> actionView_;
};
