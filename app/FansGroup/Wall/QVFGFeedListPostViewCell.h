#pragma once

// One choice of the wall's post menu: a round 74-point button over its name.

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
} // namespace ui

class QVFGFeedListPostViewCell : public ui::View {
public:
    static constexpr double kWidth = 65;
    static constexpr double kHeight = 85;

    static std::shared_ptr<QVFGFeedListPostViewCell> create();
    QVFGFeedListPostViewCell();

    const std::shared_ptr<ui::Button>& button() const { return button_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    bool selected() const { return selected_; }
    void setSelected(bool selected) { selected_ = selected; }

private:
    void build();

    std::shared_ptr<ui::Button> button_;
    std::shared_ptr<ui::Label> label_;
    bool selected_ = false;
};
