#include "app/BaseUI/QVNotificationBar.h"

#include <algorithm>

#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"

namespace {
constexpr double kNotificationBarInset = 5;
constexpr double kNotificationBarTrailing = 15;
constexpr double kNotificationBarCloseTrailing = 10;
} // namespace

QVNotificationBar::QVNotificationBar() = default;

std::shared_ptr<QVNotificationBar> QVNotificationBar::initWithContent(const std::string& content,
                                                                      const std::shared_ptr<gfx::Image>& closeImage,
                                                                      std::int64_t barStyle) {
    auto bar = std::make_shared<QVNotificationBar>();
    bar->setCloseImage(closeImage);
    bar->setContent(content);
    bar->setBarStyle(barStyle);
    return bar;
}

const std::shared_ptr<ui::Label>& QVNotificationBar::contentLabel() {
    if (!label_) {
        label_ = std::make_shared<ui::Label>();
        label_->setBackgroundColor(gfx::Color(0, 0, 0, 0));
        label_->setTextAlignment(ui::TextAlignment::Center);
        label_->setTextColor(gfx::Color::blackColor());
        label_->setNumberOfLines(0);
        addSubview(label_);
    }
    return label_;
}

const std::shared_ptr<ui::Button>& QVNotificationBar::closeButton() {
    if (!button_) {
        button_ = ui::Button::create();
        std::weak_ptr<QVNotificationBar> weak = std::static_pointer_cast<QVNotificationBar>(sharedView());
        button_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            auto bar = weak.lock();
            if (bar && bar->closeButtonClickedBlock_) {
                auto block = bar->closeButtonClickedBlock_;
                block(bar);
            }
        });
        addSubview(button_);
    }
    return button_;
}

void QVNotificationBar::setContent(const std::string& content) {
    if (content == content_ && label_) return;
    content_ = content;
    contentLabel()->setText(content);
}

void QVNotificationBar::setContentColor(const gfx::Color& color) { contentLabel()->setTextColor(color); }

void QVNotificationBar::setContentFont(std::shared_ptr<const typeset::Font> font) {
    contentLabel()->setFont(std::move(font));
}

void QVNotificationBar::setCloseImage(std::shared_ptr<gfx::Image> image) {
    closeImage_ = std::move(image);
    closeButton()->setImage(closeImage_);
    setCloseImageSize(closeImage_ ? closeImage_->size() : gfx::Size());
}

void QVNotificationBar::setCloseImageSize(gfx::Size size) {
    closeImageSize_ = size;
    setNeedsLayout();
}

void QVNotificationBar::setBarStyle(std::int64_t style) {
    barStyle_ = style;
    if (style == kBarStylePlain) {
        displayCloseButton_ = false;
    } else if (style == kBarStyleClosable) {
        displayCloseButton_ = true;
    }
    closeButton()->setHidden(!displayCloseButton_);
    setNeedsLayout();
}

bool QVNotificationBar::pointInside(gfx::Point point, const ui::Event*) const {
    return displayCloseButton_ && button_ && !button_->hidden() && button_->frame().contains(point);
}

void QVNotificationBar::setTopInset(double inset) {
    topInset_ = std::max(0.0, inset);
    setNeedsLayout();
}

void QVNotificationBar::layoutSubviews() {
    gfx::Rect area = bounds();
    area.origin.y += topInset_;
    area.size.height = std::max(0.0, area.size.height - topInset_);
    double closeWidth = displayCloseButton_ ? closeImageSize_.width : 0;
    double labelWidth = std::max(0.0, area.width() - kNotificationBarInset - kNotificationBarTrailing - closeWidth);
    double labelHeight = std::max(0.0, area.height() - kNotificationBarInset);
    contentLabel()->setFrame(gfx::Rect(kNotificationBarInset, area.minY() + kNotificationBarInset, labelWidth, labelHeight));
    auto& button = closeButton();
    button->setHidden(!displayCloseButton_);
    if (displayCloseButton_) {
        button->setFrame(gfx::Rect(area.width() - kNotificationBarCloseTrailing - closeImageSize_.width,
                                   area.minY() + (area.height() - closeImageSize_.height) / 2, closeImageSize_.width,
                                   closeImageSize_.height));
    }
}
