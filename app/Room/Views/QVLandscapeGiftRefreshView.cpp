#include "app/Room/Views/QVLandscapeGiftRefreshView.h"

#include "app/Room/Views/GiftPanelMetrics.h"
#include "app/Room/Views/QVLandscapeGiftBottomView.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using gift_panel::hex;

std::shared_ptr<QVLandscapeGiftRefreshView> QVLandscapeGiftRefreshView::initWithFrame(const gfx::Rect& frame) {
    auto cover = std::make_shared<QVLandscapeGiftRefreshView>(frame);
    cover->build();
    return cover;
}

QVLandscapeGiftRefreshView::QVLandscapeGiftRefreshView(const gfx::Rect& frame) : ui::View(frame) {}

void QVLandscapeGiftRefreshView::build() {
    const double w = bounds().width();
    const double h = bounds().height();
    const double bar = QVLandscapeGiftBottomView::kHeight;
    setBackgroundColor(hex(0xEFF0F1));
    containerView_ = ui::View::create({(w - 280) / 2, (h - bar - 75) / 2, 280, 75});
    containerView_->setBackgroundColor(gfx::Color::clearColor());
    addSubview(containerView_);

    imageView_ = ui::ImageView::create(gift_panel::skinImage("noNet_vertical"));
    imageView_->setFrame({0, 0, 75, 75});
    imageView_->setContentMode(ui::ContentMode::ScaleToFill);
    imageView_->setBackgroundColor(gfx::Color::clearColor());
    containerView_->addSubview(imageView_);

    const double left = imageView_->frame().maxX() + 20;
    descLabel_ = ui::Label::create({left, 0, containerView_->bounds().width() - left, 30});
    descLabel_->setText(kFailedText);
    descLabel_->setFont(gift_panel::systemFont(12));
    descLabel_->setTextColor(hex(0x828282));
    descLabel_->setTextAlignment(ui::TextAlignment::Center);
    descLabel_->setBackgroundColor(gfx::Color::clearColor());
    containerView_->addSubview(descLabel_);

    refreshButton_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, 140, 38});
    refreshButton_->setCenter({descLabel_->center().x, descLabel_->frame().maxY() + 19});
    refreshButton_->setTitle(std::string(kRefreshTitle));
    refreshButton_->setTitleColor(hex(0x828282));
    refreshButton_->setBackgroundColor(gfx::Color::clearColor());
    refreshButton_->setCornerRadius(4);
    refreshButton_->setClipsToBounds(true);
    refreshButton_->setBorderWidth(1);
    refreshButton_->setBorderColor(hex(0x828282));
    std::weak_ptr<QVLandscapeGiftRefreshView> weak = std::static_pointer_cast<QVLandscapeGiftRefreshView>(sharedView());
    refreshButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto cover = weak.lock()) cover->refreshTapped();
    });
    containerView_->addSubview(refreshButton_);

    activityView_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::Gray);
    activityView_->setCenter(refreshButton_->center());
    activityView_->setHidesWhenStopped(true);
    activityView_->setHidden(true);
    containerView_->addSubview(activityView_);

    bottomView_ = QVLandscapeGiftBottomView::initWithFrame({0, h - bar, w, bar});
    addSubview(bottomView_);
}

void QVLandscapeGiftRefreshView::setIsLoading(bool loading) {
    isLoading_ = loading;
    if (loading) {
        activityView_->startAnimating();
        activityView_->setHidden(false);
    } else {
        activityView_->stopAnimating();
        activityView_->setHidden(true);
    }
    refreshButton_->setHidden(loading);
}

void QVLandscapeGiftRefreshView::setCanMultiSendGift(bool multi) { bottomView_->setCanMultiSendGift(multi); }

void QVLandscapeGiftRefreshView::refreshTapped() {
    setIsLoading(true);
    if (auto block = refreshBlock) block();
}
