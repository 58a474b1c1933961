#include "app/LiveHouse/Views/LuckPresentMessageBoxView.h"

#include "app/Tools/Category/ImageResource.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<LuckPresentMessageBoxView> LuckPresentMessageBoxView::create(const gfx::Rect& frame) {
    auto box = std::make_shared<LuckPresentMessageBoxView>(frame);
    box->build();
    return box;
}

LuckPresentMessageBoxView::LuckPresentMessageBoxView(const gfx::Rect& frame) : ui::View(frame) {}

void LuckPresentMessageBoxView::build() {
    setBackgroundColor(gfx::Color::clearColor());
    icon_ = std::make_shared<ui::ImageView>(gfx::Rect{180, -17, 58, 37});
    icon_->setImage(ImageResource::imageForKey("luck_present_messagebox_icon"));
    lblMessage_ = ui::Label::create({20, 15, kLabelWidth, 80});
    lblMessage_->setBackgroundColor(gfx::Color::clearColor());
    lblMessage_->setTextColor(gfx::Color::fromRgb(0xFF0000));
    // The bold sans face fontconfig gives for the name.
    lblMessage_->setFont(typeset::Font::create("Helvetica", kFontSize, typeset::FontWeight::Bold));
    lblMessage_->setTextAlignment(ui::TextAlignment::Center);
    lblMessage_->setNumberOfLines(0);
    okButton_ = ui::Button::create(ui::ButtonType::Custom, {82, 100, 55, 32});
    const auto red = gfx::Color::fromRgb(0xD8192E);
    okButton_->setCornerRadius(2);
    okButton_->setBorderWidth(2);
    okButton_->setBorderColor(red);
    okButton_->setBackgroundColor(red);
    okButton_->titleLabel()->setFont(typeset::Font::systemFont(14));
    okButton_->setTitleColor(gfx::Color::whiteColor());
    okButton_->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Highlighted);
    okButton_->setTitle("确定");
    std::weak_ptr<LuckPresentMessageBoxView> weak = std::static_pointer_cast<LuckPresentMessageBoxView>(shared_from_this());
    okButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto box = weak.lock()) box->tapOkButton();
    });
    addSubview(icon_);
    addSubview(lblMessage_);
    addSubview(okButton_);
    setHidden(true);
}

void LuckPresentMessageBoxView::setFrame(const gfx::Rect& frame) {
    ui::View::setFrame(frame);
    const double height = frame.size.height;
    if (lblMessage_) lblMessage_->setFrame({20, 15, kLabelWidth, height - 77});
    if (okButton_) okButton_->setFrame({82, height - 47, 55, 32});
    setNeedsDisplay();
}

void LuckPresentMessageBoxView::draw(gfx::Context& context, const gfx::Rect&) {
    const auto path = gfx::Path::withRect(bounds());
    context.setFillColor(gfx::Color::fromWhite(1, static_cast<double>(0.9f)));
    context.fillPath(path);
    context.setStrokeColor(gfx::Color::fromRgb(0xB02828, static_cast<double>(0.8f)));
    context.setLineWidth(2);
    context.strokePath(path);
}

void LuckPresentMessageBoxView::showMessageBox(const std::string& text) {
    setAlpha(0);
    setHidden(false);
    lblMessage_->setText(text);
    std::weak_ptr<LuckPresentMessageBoxView> weak = std::static_pointer_cast<LuckPresentMessageBoxView>(shared_from_this());
    ui::View::animate(kFadeSeconds, [weak] {
        if (auto box = weak.lock()) box->setAlpha(1);
    }, [weak](bool) {
        if (auto box = weak.lock()) box->setHidden(false);
    });
}

void LuckPresentMessageBoxView::tapOkButton() {
    std::weak_ptr<LuckPresentMessageBoxView> weak = std::static_pointer_cast<LuckPresentMessageBoxView>(shared_from_this());
    ui::View::animate(kFadeSeconds, [weak] {
        if (auto box = weak.lock()) box->setAlpha(0);
    }, [weak](bool) {
        if (auto box = weak.lock()) box->setHidden(true);
    });
}
