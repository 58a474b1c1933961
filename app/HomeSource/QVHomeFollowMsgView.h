#pragma once

// The follow tab's new-content bar: a yellow strip under the navigation bar
// with one centred line of text and a clear button over all of it, whose
// action the owner sets. Main thread only.

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
} // namespace ui

class QVHomeFollowMsgView : public ui::View {
public:
    static constexpr double kHeight = 44;
    // At y 64 (44 on systems before 7.0), the screen's width, 44 high; visible.
    static std::shared_ptr<QVHomeFollowMsgView> createFollowMsgView();
    explicit QVHomeFollowMsgView(const gfx::Rect& frame);

    const std::shared_ptr<ui::Label>& msgLabel() const { return msgLabel_; }
    const std::shared_ptr<ui::Button>& resBtn() const { return resBtn_; }

private:
    void createElements();

    std::shared_ptr<ui::Label> msgLabel_;
    std::shared_ptr<ui::Button> resBtn_;
};
