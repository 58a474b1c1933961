#include "app/FansGroup/PhotoPicker/QVImagePickerNav.h"

#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
constexpr gfx::Color kImagePickerNavAccent = gfx::Color::fromRgb(0xFFA000);
constexpr gfx::Color kImagePickerNavDim = gfx::Color::fromRgb(0x9D9E9F);
constexpr double kImagePickerNavStatus = 20;
}  // namespace

std::shared_ptr<QVImagePickerNav> QVImagePickerNav::defaultView() {
    return create({0, 0, ui::Screen::main().bounds().width(), kHeight});
}

std::shared_ptr<QVImagePickerNav> QVImagePickerNav::create(const gfx::Rect& frame) {
    auto bar = std::make_shared<QVImagePickerNav>(frame);
    bar->build();
    return bar;
}

QVImagePickerNav::QVImagePickerNav(const gfx::Rect& frame) : ui::View(frame) {}

void QVImagePickerNav::build() {
    const double W = bounds().width();
    const double H = bounds().height();
    setBackgroundColor(gfx::Color::fromRgb(0xF2F2F2));
    std::weak_ptr<QVImagePickerNav> weak = std::static_pointer_cast<QVImagePickerNav>(sharedView());

    closeButton_ = ui::Button::create(ui::ButtonType::Custom, {10, kImagePickerNavStatus, 44, 44});
    closeButton_->setImage(ImageResource::imageForKey("photo_close"));
    closeButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto bar = weak.lock();
        if (bar && bar->closeBlock_) bar->closeBlock_();
    });
    addSubview(closeButton_);

    titleButton_ = ui::Button::create(ui::ButtonType::Custom, {(W - 200) / 2, 0, 200, H});
    titleButton_->setCenter({W / 2, kImagePickerNavStatus + (H - kImagePickerNavStatus) / 2});
    titleButton_->setTitle(title_);
    titleButton_->setTitleColor(gfx::Color::fromRgb(0x424448));
    titleButton_->titleLabel()->setFont(typeset::Font::systemFont(18));
    titleButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto bar = weak.lock();
        if (bar && bar->changeGroupBlock_) bar->changeGroupBlock_(bar->isOpen_);
    });
    addSubview(titleButton_);

    okButton_ = ui::Button::create(ui::ButtonType::Custom, {W - 12 - 60, 0, 60, 30});
    okButton_->setCenter({W - 12 - 30, kImagePickerNavStatus + (H - kImagePickerNavStatus) / 2});
    okButton_->setTitleColor(kImagePickerNavDim);
    okButton_->titleLabel()->setFont(typeset::Font::systemFont(14));
    okButton_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
    okButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto bar = weak.lock();
        if (bar && bar->okBlock_) bar->okBlock_();
    });
    addSubview(okButton_);

    lineView_ = ui::View::create({0, H - 1, W, 1});
    lineView_->setBackgroundColor(gfx::Color::fromRgb(0xBEBFC1));
    addSubview(lineView_);
    setIsOpen(false);
}

void QVImagePickerNav::setIsOpen(bool open) {
    isOpen_ = open;
    titleButton_->setImage(ImageResource::imageForKey(open ? "photopicker_up" : "photopicker_down"));
    placeTitleArrow();
}

void QVImagePickerNav::placeTitleArrow() {
    // The arrow 4 points right of the text, both centred together.
    const double textWidth = ToolsHelper::calculateSize(title_, gfx::Size{200, 30}, 18).width;
    auto image = titleButton_->imageForState(ui::ControlState::Normal);
    const double imageWidth = image ? image->size().width : 0;
    titleButton_->setTitleEdgeInsets({0, -imageWidth - 2, 0, imageWidth + 2});
    titleButton_->setImageEdgeInsets({0, textWidth + 2, 0, -textWidth - 2});
}

void QVImagePickerNav::setTitle(const std::string& title) {
    title_ = title;
    titleButton_->setTitle(title);
    placeTitleArrow();
}

void QVImagePickerNav::setRightTitle(const std::string& title) {
    okButton_->setTitle(title);
    okButton_->setTitleColor(kImagePickerNavAccent);
}

void QVImagePickerNav::setRightTitle(const std::string& title, std::int64_t selectCount) {
    okButton_->setTitle(title);
    okButton_->setTitleColor(selectCount >= 1 ? kImagePickerNavAccent : kImagePickerNavDim);
}

void QVImagePickerNav::setRightHidden(bool hidden) { okButton_->setHidden(hidden); }

void QVImagePickerNav::setRightEnable(bool enabled) { okButton_->setEnabled(enabled); }
