#include "app/FansGroup/Detail/QVNavBar.h"

#include "app/FansGroup/Cells/QVFGCell.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<QVNavBar> QVNavBar::create() {
    auto bar = std::make_shared<QVNavBar>();
    bar->buildViews();
    return bar;
}

QVNavBar::QVNavBar() : ui::View({0, 0, QVFGCell::screenWidth(), kHeight}) {}

QVNavBar::~QVNavBar() = default;

void QVNavBar::buildViews() {
    const double width = bounds().width();
    backgroundView_ = ui::ImageView::create(ImageResource::imageForKey("navigationBarBackground"));
    backgroundView_->setFrame(bounds());
    backgroundView_->setAlpha(0.9);
    addSubview(backgroundView_);

    titleLabel_ = ui::Label::create({0, kStatusBarHeight, width, 44});
    titleLabel_->setBackgroundColor(gfx::Color::clearColor());
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setTextColor(gfx::Color::whiteColor());
    titleLabel_->setFont(typeset::Font::boldSystemFont(18));
    addSubview(titleLabel_);

    leftButton_ = ui::Button::create(ui::ButtonType::Custom, {0, kStatusBarHeight, 60, 44});
    rightButton_ = ui::Button::create(ui::ButtonType::Custom, {width - 60, kStatusBarHeight, 60, 44});
    for (const auto& button : {leftButton_, rightButton_}) {
        button->setExclusiveTouch(true);
        button->setHidden(true);
        button->titleLabel()->setFont(typeset::Font::systemFont(16));
        button->setTitleColor(gfx::Color::whiteColor());
        button->setTitleColor(gfx::Color::fromWhite(1, 0.7), ui::ControlState::Highlighted);
        addSubview(button);
    }

    bottomLine_ = ui::View::create({0, kHeight - 0.5, width, 0.5});
    bottomLine_->setBackgroundColor(gfx::Color::fromWhite(0, 0.1));
    bottomLine_->setUserInteractionEnabled(false);
    addSubview(bottomLine_);
}

void QVNavBar::layoutSubviews() {
    ui::View::layoutSubviews();
    if (!backgroundView_) return;
    const auto area = bounds();
    backgroundView_->setFrame(area);
    bottomLine_->setFrame({0, area.height() - 0.5, area.width(), 0.5});
}
