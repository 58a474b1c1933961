#pragma once

#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// The web screen's full-size network-failure panel: "网络出现异常", a hint and
// a "重新加载" button that asks the screen to load the page again. (The home
// feed's error view, kind 3, shows the same; this one serves until the web
// screen can take that view.)
class WebLoadErrorPanel : public ui::View {
public:
    static std::shared_ptr<WebLoadErrorPanel> create(const gfx::Rect& frame, std::function<void()> refreshPage);
    WebLoadErrorPanel(const gfx::Rect& frame, std::function<void()> refreshPage);

    const std::shared_ptr<ui::Label>& h1Label() const { return h1_; }
    const std::shared_ptr<ui::Label>& h2Label() const { return h2_; }
    const std::shared_ptr<ui::Button>& retBtn() const { return button_; }
    void layoutSubviews() override;

private:
    std::function<void()> refreshPage_;
    std::shared_ptr<ui::Label> h1_;
    std::shared_ptr<ui::Label> h2_;
    std::shared_ptr<ui::Button> button_;
};
