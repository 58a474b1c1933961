#include "app/Room/RedPacket/Views/RMPLUEnvelopView.h"

#include "app/Room/RedPacket/Views/RMDefaultEnvelopeView.h"
#include "app/Room/RedPacket/Views/RedEnvelopeLook.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace look = red_envelope_look;

namespace {

constexpr double kPLUNumberSize = 50;

} // namespace

std::shared_ptr<RMPLUEnvelopView> RMPLUEnvelopView::create() {
    auto view = std::make_shared<RMPLUEnvelopView>();
    view->setupConfig();
    view->createUI();
    return view;
}

RMPLUEnvelopView::RMPLUEnvelopView() : RedEnvelopeBaseView("envelope_bg") {}

void RMPLUEnvelopView::createContent() {
    avatarImageView();
    nameLabel();
    titleLabel();
    validTimeLabel();
    grabButton();
    descLabel();
    detailButton();
}

const std::shared_ptr<QVWebImageView>& RMPLUEnvelopView::avatarImageView() {
    if (!avatarImageView_) {
        avatarImageView_ = QVWebImageView::create({(look::kEnvelopeSide - 38) / 2, 67, 38, 38});
        avatarImageView_->setBackgroundColor(gfx::Color::lightGrayColor());
        avatarImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
        avatarImageView_->setCornerRadius(19);
        avatarImageView_->setClipsToBounds(true);
        addSubview(avatarImageView_);
    }
    return avatarImageView_;
}

const std::shared_ptr<ui::Label>& RMPLUEnvelopView::nameLabel() {
    if (!nameLabel_) {
        nameLabel_ = look::label({(look::kEnvelopeSide - 180) / 2, bottom(*avatarImageView()) + 7, 180, 13}, 12,
                                 gfx::Color::whiteColor());
        addSubview(nameLabel_);
    }
    return nameLabel_;
}

const std::shared_ptr<ui::Label>& RMPLUEnvelopView::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = look::label({(look::kEnvelopeSide - 180) / 2, bottom(*nameLabel()) + 7, 180, 12}, 11,
                                  gfx::Color::whiteColor());
        titleLabel_->setNumberOfLines(2);
        titleLabel_->setText(kTitleText);
        addSubview(titleLabel_);
    }
    return titleLabel_;
}

const std::shared_ptr<ui::Label>& RMPLUEnvelopView::validTimeLabel() {
    if (!validTimeLabel_) {
        validTimeLabel_ = look::label({(look::kEnvelopeSide - 100) / 2, bottom(*titleLabel()), 100, 55}, kPLUNumberSize,
                                      QVColorFromHex(look::kNumberColor), ui::TextAlignment::Center, true);
        addSubview(validTimeLabel_);
    }
    return validTimeLabel_;
}

const std::shared_ptr<ui::Button>& RMPLUEnvelopView::grabButton() {
    if (!grabButton_) {
        const double middle = centerY(*validTimeLabel());
        grabButton_ = wire(look::grabButton({(look::kEnvelopeSide - 46) / 2, middle - 55.0 / 2, 46, 55}),
                           &RMPLUEnvelopView::grabButtonClicked);
    }
    return grabButton_;
}

const std::shared_ptr<ui::Label>& RMPLUEnvelopView::descLabel() {
    if (!descLabel_) {
        const gfx::Rect grab = grabButton()->frame();
        descLabel_ = look::label({grab.midX() - 90, grab.maxY() + 11, 180, 12}, 11, gfx::Color{1, 1, 0, 1});
        addSubview(descLabel_);
    }
    return descLabel_;
}

const std::shared_ptr<ui::Button>& RMPLUEnvelopView::detailButton() {
    if (!detailButton_) {
        detailButton_ = wire(look::detailButton({(look::kEnvelopeSide - 100) / 2, look::kEnvelopeSide - 10 - 40, 100, 40}),
                             &RMPLUEnvelopView::detailButtonClicked);
    }
    return detailButton_;
}

std::string RMPLUEnvelopView::restTime2Expired(std::int64_t seconds) {
    return RMDefaultEnvelopeView::restTime2Expired(seconds);
}

void RMPLUEnvelopView::updateGrabHongbaoValidTime(std::int64_t countDown, std::int64_t time2Expired) {
    if (grabing_ || (time2Expired >= 1 && grabOver_) || grabbed_) return;
    look::setShrinkingBoldText(*validTimeLabel(), std::to_string(countDown), kPLUNumberSize);
    if (countDown >= 1 && time2Expired >= 1) {
        grabButton()->setHidden(true);
        detailButton()->setHidden(true);
        validTimeLabel()->setHidden(false);
        descLabel()->setHidden(false);
    } else if (time2Expired >= 1) {
        grabButton()->setHidden(false);
        descLabel()->setHidden(false);
        detailButton()->setHidden(true);
        validTimeLabel()->setHidden(true);
    } else {
        look::setShrinkingBoldText(*validTimeLabel(), "已过期", kPLUNumberSize);
        validTimeLabel()->setHidden(false);
        detailButton()->setHidden(false);
        grabButton()->setHidden(true);
        descLabel()->setHidden(true);
    }
}

void RMPLUEnvelopView::setGrabbed(bool grabbed) {
    grabbed_ = grabbed;
    detailButton()->setHidden(!grabbed);
    validTimeLabel()->setHidden(!grabbed);
    if (grabbed) look::setShrinkingBoldText(*validTimeLabel(), "已领取", kPLUNumberSize);
    grabButton()->setHidden(grabbed);
    descLabel()->setHidden(grabbed);
}
