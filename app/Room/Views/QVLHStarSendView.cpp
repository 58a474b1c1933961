#include "app/Room/Views/QVLHStarSendView.h"

#include "app/BaseUI/QVCircleProgressView.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kLHStarSide = 32;

} // namespace

std::shared_ptr<QVLHStarSendView> QVLHStarSendView::initWithFrame(const gfx::Rect& frame) {
    auto view = std::make_shared<QVLHStarSendView>(frame);
    view->build();
    return view;
}

QVLHStarSendView::QVLHStarSendView(const gfx::Rect& frame) : ui::View(frame) {}

void QVLHStarSendView::build() {
    const double w = bounds().width();
    const double h = bounds().height();
    sendBtn_ = ui::Button::create(ui::ButtonType::Custom, bounds());
    sendBtn_->setImage(gift_panel::skinImage("toolbar_btn_star"));
    sendBtn_->setImage(gift_panel::skinImage("toolbar_btn_star_disable"), ui::ControlState::Disabled);
    // The star stands left in the button, 32 points square, centred vertically.
    const double inset = (h - kLHStarSide) / 2;
    sendBtn_->setImageEdgeInsets({inset, 0, inset, w - kLHStarSide});
    sendBtn_->setEnabled(false);
    addSubview(sendBtn_);

    containerView_ = ui::View::create({0, (h - kLHStarSide) / 2, kLHStarSide, kLHStarSide});
    containerView_->setUserInteractionEnabled(false);
    addSubview(containerView_);
    progressView_ = QVCircleProgressView::create(containerView_->bounds(), 0, 4, gfx::Color::fromRgb(0xED840E),
                                                 gfx::Color::clearColor(), gfx::Color::clearColor());
    progressView_->setUserInteractionEnabled(false);
    containerView_->addSubview(progressView_);

    const gfx::Rect box = containerView_->frame();
    countLabel_ = ui::Label::create({0, 0, 21, 21});
    countLabel_->setCenter({box.maxX() - 7.5, box.minY() + 5});
    countLabel_->setBackgroundColor(gfx::Color::redColor());
    countLabel_->setTextColor(gfx::Color::whiteColor());
    countLabel_->setFont(gift_panel::boldSystemFont(12));
    countLabel_->setTextAlignment(ui::TextAlignment::Center);
    countLabel_->setCornerRadius(10.5);
    countLabel_->setClipsToBounds(true);
    countLabel_->setAlpha(0);
    countLabel_->setUserInteractionEnabled(false);
    addSubview(countLabel_);
}

void QVLHStarSendView::setStarCount(std::int64_t count) {
    const std::int64_t old = starCount_;
    starCount_ = count;
    countLabel_->setText(std::to_string(count));
    const double alpha = count != 0 ? 1 : 0;
    static constexpr auto options = ui::AnimationOptions::BeginFromCurrentState;
    std::weak_ptr<ui::Label> weak = countLabel_;
    if (count > old) {
        ui::View::animate(
            kBadgeSteps, 0, options,
            [&] {
                countLabel_->setAlpha(alpha);
                countLabel_->setTransform(gfx::AffineTransform::scale(1.1, 1.1));
            },
            [weak](bool) {
                ui::View::animate(
                    kBadgeSteps, 0, options,
                    [weak] {
                        if (auto label = weak.lock()) label->setTransform(gfx::AffineTransform::scale(0.9, 0.9));
                    },
                    [weak](bool) {
                        ui::View::animate(kBadgeSteps, 0, options, [weak] {
                            if (auto label = weak.lock()) label->setTransform(gfx::AffineTransform::identity());
                        });
                    });
            });
        return;
    }
    ui::View::animate(kBadgeSteps, 0, options, [&] { countLabel_->setAlpha(alpha); });
}

void QVLHStarSendView::setProgress(double progress, double duration) {
    progressView_->setProgressWithDuration(progress, duration);
}

double QVLHStarSendView::currentDisplayProgress() const { return progressView_->currentDisplayProgress(); }
