#include "app/Discover/DCAnchorCardView.h"

#include "app/Discover/DCAnchorViewModel.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"

std::shared_ptr<DCAnchorCardView> DCAnchorCardView::create(const gfx::Rect& frame) {
    auto card = std::make_shared<DCAnchorCardView>(frame);
    card->build();
    return card;
}

DCAnchorCardView::DCAnchorCardView(const gfx::Rect& frame) : ui::Control(frame) {}

void DCAnchorCardView::build() {
    setBackgroundColor(gfx::Color::whiteColor());
    setClipsToBounds(true);
    cover_ = QVWebImageView::create();
    cover_->setContentMode(ui::ContentMode::ScaleAspectFill);
    cover_->setClipsToBounds(true);
    cover_->setBackgroundColor(gfx::Color::fromRgb(0xDDDDDD));
    cover_->setUserInteractionEnabled(false);
    addSubview(cover_);
    phoneMark_ = ui::Label::create();
    phoneMark_->setText("手机");
    phoneMark_->setFont(typeset::Font::systemFont(10));
    phoneMark_->setTextColor(gfx::Color::whiteColor());
    phoneMark_->setTextAlignment(ui::TextAlignment::Center);
    phoneMark_->setBackgroundColor(gfx::Color::fromRgb(0xFF4E7A, 0.9));
    phoneMark_->setCornerRadius(3);
    phoneMark_->setClipsToBounds(true);
    addSubview(phoneMark_);
    name_ = ui::Label::create();
    name_->setFont(typeset::Font::systemFont(14));
    name_->setTextColor(gfx::Color::fromRgb(0x333333));
    addSubview(name_);
    fans_ = ui::Label::create();
    fans_->setFont(typeset::Font::systemFont(11));
    fans_->setTextColor(gfx::Color::fromRgb(0x999999));
    addSubview(fans_);
    status_ = ui::Label::create();
    status_->setFont(typeset::Font::systemFont(11));
    status_->setTextColor(gfx::Color::fromRgb(0x666666));
    status_->setTextAlignment(ui::TextAlignment::Right);
    addSubview(status_);
    addHandler(ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        if (tapped_ && model_) tapped_(model_);
    });
}

void DCAnchorCardView::setViewModel(std::shared_ptr<DCAnchorViewModel> model) {
    model_ = std::move(model);
    setHidden(!model_);
    if (!model_) return;
    cover_->setImageWithURL(model_->coverURL());
    phoneMark_->setHidden(!model_->isPhone());
    name_->setText(model_->name());
    fans_->setText(model_->fansText());
    status_->setAttributedText(model_->statusText());
}

void DCAnchorCardView::layoutSubviews() {
    ui::Control::layoutSubviews();
    const double width = bounds().width();
    cover_->setFrame({0, 0, width, width});
    phoneMark_->setFrame({6, 6, 30, 16});
    name_->setFrame({6, width + 4, width - 12, 20});
    fans_->setFrame({6, width + 25, width / 2, 18});
    status_->setFrame({width / 2 - 20, width + 25, width / 2 + 14, 18});
}
