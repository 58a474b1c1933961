#pragma once

// The follow button on the right of a Me list row: "关注" with a plus on
// yellow (state 0), "已关注" with a tick on grey (1), "互相关注" on grey (2);
// every state presses to #dddddd. Main thread only.

#include <cstdint>
#include <memory>

#include "platform/ui/Button.h"

namespace ui {
class ImageView;
class Label;
}

class QVAttentBtn : public ui::Button {
public:
    static std::shared_ptr<QVAttentBtn> create(const gfx::Rect& frame);
    explicit QVAttentBtn(const gfx::Rect& frame);  // use create()

    // Stores the state and restyles; a value other than 0, 1, 2 only sets the pressed background.
    void updateAttentBtnState(std::int64_t state);
    std::int64_t state() const { return state_; }

    const std::shared_ptr<ui::ImageView>& icon() const { return icon_; }
    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::View>& bV() const { return bV_; }

private:
    void buildSubviews();

    std::int64_t state_ = 0;
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::View> bV_;
};
