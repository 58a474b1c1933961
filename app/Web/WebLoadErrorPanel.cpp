#include "app/Web/WebLoadErrorPanel.h"

#include "app/Tools/Category/ColorQVAdd.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kWebErrorButtonWidth = 150;
constexpr double kWebErrorButtonHeight = 40;

} // namespace

std::shared_ptr<WebLoadErrorPanel> WebLoadErrorPanel::create(const gfx::Rect& frame, std::function<void()> refreshPage) {
    auto panel = std::make_shared<WebLoadErrorPanel>(frame, std::move(refreshPage));
    // Subviews join once the panel is owned (they keep a weak link up to it).
    panel->addSubview(panel->h1_);
    panel->addSubview(panel->h2_);
    panel->addSubview(panel->button_);
    panel->layoutSubviews();
    return panel;
}

WebLoadErrorPanel::WebLoadErrorPanel(const gfx::Rect& frame, std::function<void()> refreshPage)
    : View(frame), refreshPage_(std::move(refreshPage)) {
    setBackgroundColor(ColorQVAdd::colorWithRGB(0xf1f1f1));
    h1_ = ui::Label::create();
    h1_->setText("网络出现异常");
    h1_->setFont(typeset::Font::systemFont(20));
    h1_->setTextColor(ColorQVAdd::colorWithRGB(0x9d9e9f));
    h1_->setTextAlignment(ui::TextAlignment::Center);
    h2_ = ui::Label::create();
    h2_->setText("请稍后再试或点击重新加载");
    h2_->setFont(typeset::Font::systemFont(12));
    h2_->setTextColor(ColorQVAdd::colorWithRGB(0x9d9e9f));
    h2_->setTextAlignment(ui::TextAlignment::Center);
    button_ = ui::Button::create();
    button_->setBackgroundColor(ColorQVAdd::colorWithRGB(0xffd855));
    button_->setClipsToBounds(true);
    button_->setTitle("重新加载");
    button_->setTitleColor(gfx::Color::blackColor());
    button_->titleLabel()->setFont(typeset::Font::systemFont(16));
    button_->addHandler(ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        if (refreshPage_) refreshPage_();
    });
}

void WebLoadErrorPanel::layoutSubviews() {
    const gfx::Size size = bounds().size;
    const double block = 24 + 8 + 16 + 20 + kWebErrorButtonHeight;
    double y = (size.height - block) / 2;
    h1_->setFrame(gfx::Rect{0, y, size.width, 24});
    y += 24 + 8;
    h2_->setFrame(gfx::Rect{0, y, size.width, 16});
    y += 16 + 20;
    button_->setFrame(gfx::Rect{(size.width - kWebErrorButtonWidth) / 2, y, kWebErrorButtonWidth, kWebErrorButtonHeight});
}
