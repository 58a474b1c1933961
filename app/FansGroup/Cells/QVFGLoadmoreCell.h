#pragma once

// The foot of a feed list (row type 13): loading, more to load, or nothing
// more ("木有更多内容了" in lists; empty in the detail). The layout's item is
// the state as a number; picture mode makes the cell without a layout.
// Main thread only.

#include <cstdint>
#include <memory>

#include "app/FansGroup/Cells/QVFGCell.h"

namespace ui {
class ActivityIndicatorView;
class Label;
} // namespace ui

class QVFGLoadmoreCell : public QVFGCell {
    QV_CLASS(QVFGLoadmoreCell, QVFGCell)
public:
    static constexpr std::uint64_t kStateNoMore = 0;
    static constexpr std::uint64_t kStateLoading = 1;
    static constexpr std::uint64_t kStateMore = 2;

    using QVFGCell::QVFGCell;

    void setLayout(std::shared_ptr<QVFGLayout> layout) override;
    std::uint64_t state() const { return state_; }
    // Stores the state and shows it; a value other than 0, 1 and 2 is stored
    // and changes nothing on screen.
    void setState(std::uint64_t state);

    const std::shared_ptr<ui::ActivityIndicatorView>& indicator() const { return indicator_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }

protected:
    void buildViews() override;

private:
    std::shared_ptr<ui::ActivityIndicatorView> indicator_;
    std::shared_ptr<ui::Label> label_;
    std::uint64_t state_ = kStateNoMore;
};
