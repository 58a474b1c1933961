#include "app/Room/RedPacket/Views/RMDefaultEnvelopeView.h"

#include <cstdio>

#include "app/Room/RedPacket/Views/RedEnvelopeLook.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace look = red_envelope_look;

namespace {

constexpr const char* kGrabDescText = "抢红包倒计时";
constexpr const char* kEmptiedText = "已抢光";
constexpr const char* kExpiredText = "已过期";

} // namespace

std::shared_ptr<RMDefaultEnvelopeView> RMDefaultEnvelopeView::create() {
    auto view = std::make_shared<RMDefaultEnvelopeView>();
    view->setupConfig();
    view->createUI();
    return view;
}

RMDefaultEnvelopeView::RMDefaultEnvelopeView() : RedEnvelopeBaseView("hongbao_bg") {}

void RMDefaultEnvelopeView::createContent() {
    titleLabel();
    validTimeLabel();
    grabValidTimeLabel();
    grabDescLabel();
    grabButton();
    expiredLabel();
    detailButton();
}

const std::shared_ptr<ui::Label>& RMDefaultEnvelopeView::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = look::label({(look::kEnvelopeSide - 180) / 2, 100, 180, 50}, 12, gfx::Color::whiteColor());
        titleLabel_->setNumberOfLines(2);
        addSubview(titleLabel_);
    }
    return titleLabel_;
}

const std::shared_ptr<ui::Label>& RMDefaultEnvelopeView::validTimeLabel() {
    if (!validTimeLabel_) {
        validTimeLabel_ = look::label({0, bottom(*titleLabel()), look::kEnvelopeSide, 12}, 10, gfx::Color::whiteColor());
        addSubview(validTimeLabel_);
    }
    return validTimeLabel_;
}

const std::shared_ptr<ui::Label>& RMDefaultEnvelopeView::grabValidTimeLabel() {
    if (!grabValidTimeLabel_) {
        grabValidTimeLabel_ = look::label({(look::kEnvelopeSide - 100) / 2, bottom(*validTimeLabel()), 100, 55}, 50,
                                          QVColorFromHex(look::kNumberColor), ui::TextAlignment::Center, true);
        addSubview(grabValidTimeLabel_);
    }
    return grabValidTimeLabel_;
}

const std::shared_ptr<ui::Label>& RMDefaultEnvelopeView::grabDescLabel() {
    if (!grabDescLabel_) {
        grabDescLabel_ = look::label({0, look::kEnvelopeSide - 5 - 40, look::kEnvelopeSide, 40}, 10, gfx::Color::whiteColor());
        grabDescLabel_->setText(kGrabDescText);
        addSubview(grabDescLabel_);
    }
    return grabDescLabel_;
}

const std::shared_ptr<ui::Button>& RMDefaultEnvelopeView::grabButton() {
    if (!grabButton_) {
        const double middle = centerY(*grabValidTimeLabel());
        grabButton_ = wire(look::grabButton({(look::kEnvelopeSide - 46) / 2, middle - 55.0 / 2, 46, 55}),
                           &RMDefaultEnvelopeView::grabButtonClicked);
    }
    return grabButton_;
}

const std::shared_ptr<ui::Button>& RMDefaultEnvelopeView::grabButtonFlip() {
    if (!grabButtonFlip_) {
        grabButtonFlip_ = wire(look::grabButton(grabButton()->frame()), &RMDefaultEnvelopeView::grabButtonClicked);
    }
    return grabButtonFlip_;
}

const std::shared_ptr<ui::Label>& RMDefaultEnvelopeView::expiredLabel() {
    if (!expiredLabel_) {
        expiredLabel_ = look::label({0, bottom(*validTimeLabel()) + 10, look::kEnvelopeSide, 40}, 24,
                                    QVColorFromHex(look::kNumberColor));
        expiredLabel_->setText(kExpiredText);
        addSubview(expiredLabel_);
    }
    return expiredLabel_;
}

const std::shared_ptr<ui::Button>& RMDefaultEnvelopeView::detailButton() {
    if (!detailButton_) {
        const double middle = centerY(*grabDescLabel());
        detailButton_ = wire(look::detailButton({(look::kEnvelopeSide - 100) / 2, middle - 20, 100, 40}),
                             &RMDefaultEnvelopeView::detailButtonClicked);
    }
    return detailButton_;
}

std::string RMDefaultEnvelopeView::restTime2Expired(std::int64_t seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "剩余时间：%.2lld:%.2lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

void RMDefaultEnvelopeView::updateGrabHongbaoValidTime(std::int64_t countDown, std::int64_t time2Expired) {
    if (grabOver_) expiredLabel()->setText(kEmptiedText);
    // An emptied packet keeps its look until its time runs out; a received
    // one keeps it for good.
    if (grabing_ || (time2Expired >= 1 && grabOver_) || grabbed_) return;
    grabValidTimeLabel()->setText(std::to_string(countDown));
    validTimeLabel()->setText(restTime2Expired(time2Expired));
    if (countDown >= 1 && time2Expired >= 1) {
        validTimeLabel()->setHidden(true);
        grabButton()->setHidden(true);
        detailButton()->setHidden(true);
        expiredLabel()->setHidden(true);
        grabValidTimeLabel()->setHidden(false);
        grabDescLabel()->setHidden(false);
    } else if (time2Expired >= 1) {
        validTimeLabel()->setHidden(false);
        grabButton()->setHidden(false);
        detailButton()->setHidden(false);
        grabValidTimeLabel()->setHidden(true);
        grabDescLabel()->setHidden(true);
        expiredLabel()->setHidden(true);
    } else {
        setOverDue(true);
    }
}

void RMDefaultEnvelopeView::setGrabbed(bool grabbed) {
    grabbed_ = grabbed;
    detailButton()->setHidden(!grabbed);
    validTimeLabel()->setHidden(!grabbed);
    if (grabbed) validTimeLabel()->setText("已领取");
    grabButton()->setHidden(grabbed);
    grabDescLabel()->setHidden(grabbed);
    // A received envelope shows no countdown and no ended text beside "已领取".
    if (grabbed) {
        grabValidTimeLabel()->setHidden(true);
        expiredLabel()->setHidden(true);
    }
}

void RMDefaultEnvelopeView::showEnded(const char* text) {
    validTimeLabel()->setText("红包");
    expiredLabel()->setText(text);
    validTimeLabel()->setHidden(false);
    expiredLabel()->setHidden(false);
    detailButton()->setHidden(false);
    grabButton()->setHidden(true);
    grabValidTimeLabel()->setHidden(true);
    grabDescLabel()->setHidden(true);
}

void RMDefaultEnvelopeView::setGrabOver(bool grabOver) {
    grabOver_ = grabOver;
    if (grabOver) showEnded(kEmptiedText);
}

void RMDefaultEnvelopeView::setOverDue(bool overDue) {
    overDue_ = overDue;
    if (overDue) showEnded(kExpiredText);
}
