#include "app/FansGroup/QVCommunityRankCircleView.h"

#include "app/BaseUI/QVCircleProgressView.h"
#include "app/FansGroup/QVComunityRankCircleObject.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"

std::shared_ptr<QVCommunityRankCircleView> QVCommunityRankCircleView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVCommunityRankCircleView>(frame);
    view->initial();
    return view;
}

QVCommunityRankCircleView::QVCommunityRankCircleView(const gfx::Rect& frame) : ui::View(frame) {}

void QVCommunityRankCircleView::initial() {
    const double w = bounds().width();
    if (!progressView_) {
        progressView_ = QVCircleProgressView::create({0, 0, w, w}, 0, 5, gfx::Color::fromRgb(0xCF8700),
                                                     gfx::Color::fromRgb(0xF6EBD0), gfx::Color::fromRgb(0xFDF9EE, 0.1));
        addSubview(progressView_);
    }
    if (!innerView_) {
        const gfx::Rect ring = progressView_->bounds();
        innerView_ = ui::View::create({ring.midX() - 24, ring.midY() - 16.5, 48, 33});
        innerView_->setBackgroundColor(gfx::Color::clearColor());
        progressView_->addSubview(innerView_);
    }
    const double innerWidth = innerView_->bounds().width();
    const double innerHeight = innerView_->bounds().height();
    if (!imageBottomLabel_) {
        imageBottomLabel_ = ui::Label::create({0, innerHeight - 15, innerWidth, 15});
        imageBottomLabel_->setBackgroundColor(gfx::Color::clearColor());
        imageBottomLabel_->setTextColor(gfx::Color::fromRgb(0x414141));
        imageBottomLabel_->setFont(typeset::Font::systemFont(12));
        imageBottomLabel_->setTextAlignment(ui::TextAlignment::Center);
        innerView_->addSubview(imageBottomLabel_);
    }
    if (!imageView_) {
        imageView_ = QVWebImageView::create({(innerWidth - 20 + 6) / 2, 0, 20, 15});
        innerView_->addSubview(imageView_);
    }
    if (!titleLabel_) {
        titleLabel_ = ui::Label::create({-20, progressView_->frame().height(), w + 40, 25});
        titleLabel_->setBackgroundColor(gfx::Color::clearColor());
        titleLabel_->setTextAlignment(ui::TextAlignment::Center);
        titleLabel_->setTextColor(gfx::Color::fromRgb(0x2D2D2D));
        titleLabel_->setFont(typeset::Font::systemFont(12));
        addSubview(titleLabel_);
    }
    setBackgroundColor(gfx::Color::clearColor());
}

void QVCommunityRankCircleView::setRankObject(std::shared_ptr<QVComunityRankCircleObject> circle) {
    rankObject_ = std::move(circle);
    reloadCircleView();
}

void QVCommunityRankCircleView::reloadCircleView() {
    if (!rankObject_) return;
    const auto& circle = *rankObject_;
    progressView_->setProgressStrokeColor(circle.progressStrokeColor());
    progressView_->setBackgroundStrokeColor(circle.backGroundStrokeColor());
    progressView_->setFillColor(circle.fillColor());
    progressView_->setProgress(circle.progress(), true);
    titleLabel_->setText(circle.bottomTitle());
    imageBottomLabel_->setText(circle.title());
    const double innerHeight = innerView_->bounds().height();
    gfx::Rect label = imageBottomLabel_->frame();
    auto url = circle.url();
    // Only web addresses load.
    const bool web = url && (url->utf8().rfind("http://", 0) == 0 || url->utf8().rfind("https://", 0) == 0);
    if (web) {
        imageBottomLabel_->setFrame({label.minX(), innerHeight - 15, label.width(), label.height()});
        imageView_->setHidden(false);
        imageView_->setImageWithURL(url->utf8());
    } else {
        imageBottomLabel_->setFrame({label.minX(), (innerHeight - label.height()) / 2, label.width(), label.height()});
        imageView_->setHidden(true);
    }
}
