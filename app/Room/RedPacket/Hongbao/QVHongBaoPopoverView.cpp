#include "app/Room/RedPacket/Hongbao/QVHongBaoPopoverView.h"

#include <cstdio>

#include "app/Room/RedPacket/Hongbao/QVHongBaoDescObj.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Timer.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

std::shared_ptr<ui::Label> envelopeLabel(const gfx::Rect& frame, std::shared_ptr<typeset::Font> font, gfx::Color color,
                                         const std::string& text = {}) {
    auto label = ui::Label::create(frame);
    label->setFont(std::move(font));
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(text);
    return label;
}

std::shared_ptr<ui::Button> envelopeCoin() {
    auto coin = ui::Button::create(ui::ButtonType::Custom, {0, 0, 46, 43});
    coin->setUserInteractionEnabled(false);
    coin->setImage(ImageResource::imageForKey("btn_rob_normal"));
    coin->setImage(ImageResource::imageForKey("btn_rob_pressed"), ui::ControlState::Highlighted);
    if (!ImageResource::imageForKey("btn_rob_normal")) {
        // Without the skin's coin the button still shows what it is.
        coin->setBackgroundColor(gfx::Color::fromRgb(0xFFC93C));
        coin->setCornerRadius(21);
        coin->setTitle("抢");
        coin->setTitleColor(gfx::Color::fromRgb(0xC8272E));
    }
    return coin;
}

} // namespace

std::shared_ptr<QVHongBaoPopoverView> QVHongBaoPopoverView::create() {
    auto view = std::make_shared<QVHongBaoPopoverView>();
    view->creatUI();
    return view;
}

QVHongBaoPopoverView::QVHongBaoPopoverView() : ui::View(gfx::Rect{}) {}

QVHongBaoPopoverView::~QVHongBaoPopoverView() {
    if (timer_) timer_->invalidate();
}

void QVHongBaoPopoverView::creatUI() {
    const auto yellow = gfx::Color::fromRgb(0xFFF75C);
    backgroudView_ = ui::View::create();
    backgroudView_->setBackgroundColor(gfx::Color::fromWhite(0, 0.3));
    addSubview(backgroudView_);
    hongbaoContentView_ = ui::View::create({0, 0, kSide, kSide});
    hongbaoContentView_->setBackgroundColor(gfx::Color::clearColor());
    addSubview(hongbaoContentView_);
    hongbaoBgImageView_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, kSide, kSide});
    if (auto art = ImageResource::imageForKey("hongbao_bg")) hongbaoBgImageView_->setImage(art);
    else {
        hongbaoBgImageView_->setBackgroundColor(gfx::Color::fromRgb(0xD33A31));
        hongbaoBgImageView_->setCornerRadius(12);
        hongbaoBgImageView_->setClipsToBounds(true);
    }
    hongbaoContentView_->addSubview(hongbaoBgImageView_);
    hongbaoCloseBtn_ = ui::Button::create(ui::ButtonType::Custom, {kSide - 40, 0, 40, 40});
    if (auto art = ImageResource::imageForKey("hongbao_cancel")) hongbaoCloseBtn_->setImage(art);
    else hongbaoCloseBtn_->setTitle("✕");
    hongbaoCloseBtn_->setContentMode(ui::ContentMode::Center);
    hongbaoContentView_->addSubview(hongbaoCloseBtn_);
    hongbaoDescLabel_ = envelopeLabel({(kSide - 180) / 2, 100, 180, 50}, typeset::Font::systemFont(12), gfx::Color::whiteColor());
    hongbaoDescLabel_->setNumberOfLines(2);
    hongbaoContentView_->addSubview(hongbaoDescLabel_);
    hongbaoValidTimeLabel_ = envelopeLabel({0, 150, kSide, 12}, typeset::Font::systemFont(10), gfx::Color::whiteColor());
    hongbaoContentView_->addSubview(hongbaoValidTimeLabel_);
    qiangHongbaoValidTimeLabel_ = envelopeLabel({(kSide - 100) / 2, 150, 100, 55}, typeset::Font::boldSystemFont(50), yellow);
    hongbaoContentView_->addSubview(qiangHongbaoValidTimeLabel_);
    qiangHonegbaoDescLabel_ = envelopeLabel({0, 205, kSide, 40}, typeset::Font::systemFont(10), gfx::Color::whiteColor(),
                                            "抢红包倒计时");
    hongbaoContentView_->addSubview(qiangHonegbaoDescLabel_);
    flipView_ = ui::View::create({(kSide - 46) / 2, 193.5 - 21.5, 46, 43});
    qiangBtn_ = envelopeCoin();
    qiangBtn2_ = envelopeCoin();
    flipView_->addSubview(qiangBtn_);
    hongbaoContentView_->addSubview(flipView_);
    hongbaoExpiredLabel_ = envelopeLabel({0, 172, kSide, 40}, typeset::Font::systemFont(24), yellow, "已过期");
    hongbaoContentView_->addSubview(hongbaoExpiredLabel_);
    hongbaoDetailBtn_ = ui::Button::create(ui::ButtonType::Custom, {(kSide - 100) / 2, kSide - 40, 100, 40});
    hongbaoDetailBtn_->setTitle("查看领取详情 >");
    hongbaoDetailBtn_->titleLabel()->setFont(typeset::Font::systemFont(10));
    hongbaoDetailBtn_->setTitleColor(gfx::Color::fromRgb(0xFFF74C));
    hongbaoContentView_->addSubview(hongbaoDetailBtn_);
}

void QVHongBaoPopoverView::popFromView(const std::shared_ptr<ui::View>& host, const QVHongBaoDescObj& packet, bool,
                                       gfx::Point origin) {
    if (!host) return;
    setFrame({0, 0, host->bounds().size.width, host->bounds().size.height});
    hongbaoDescLabel_->setText(packet.hongBaoTheme);
    updateGrabHongbaoValidTime(packet.time2Grab, packet.time2Expired);
    host->addSubview(sharedView());
    backgroudView_->setFrame(bounds());
    hongbaoContentView_->setFrame({origin.x, origin.y, kSide, kSide});
    hongbaoContentView_->setAlpha(0);
    backgroudView_->setAlpha(0);
    hongbaoContentView_->setTransform(gfx::AffineTransform::scale(0.7, 0.7));
    std::weak_ptr<QVHongBaoPopoverView> weak = std::static_pointer_cast<QVHongBaoPopoverView>(shared_from_this());
    auto finalState = [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->hongbaoContentView_->setAlpha(1);
        self->hongbaoContentView_->setTransform(gfx::AffineTransform::identity());
        self->backgroudView_->setAlpha(0.3);
    };
    ui::View::animate(0.4, finalState, [finalState](bool) { finalState(); });
}

std::string QVHongBaoPopoverView::restTime2Expired(std::int64_t seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2lld:%.2lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return std::string("剩余时间：") + text;
}

void QVHongBaoPopoverView::updateGrabHongbaoValidTime(std::int64_t t, std::int64_t e) {
    if (isGrabing_ || (e > 0 && isGrabOver_)) return;
    qiangHongbaoValidTimeLabel_->setText(std::to_string(t));
    hongbaoValidTimeLabel_->setText(restTime2Expired(e));
    if (e < 1) {
        showEnd("已过期");
        return;
    }
    const bool waiting = t >= 1;
    qiangHongbaoValidTimeLabel_->setHidden(!waiting);
    qiangHonegbaoDescLabel_->setHidden(!waiting);
    hongbaoValidTimeLabel_->setHidden(waiting);
    flipView_->setHidden(waiting);
    hongbaoDetailBtn_->setHidden(waiting);
    hongbaoExpiredLabel_->setHidden(true);
}

void QVHongBaoPopoverView::showEnd(const std::string& text) {
    hongbaoValidTimeLabel_->setText("红包");
    hongbaoExpiredLabel_->setText(text);
    hongbaoValidTimeLabel_->setHidden(false);
    hongbaoExpiredLabel_->setHidden(false);
    hongbaoDetailBtn_->setHidden(false);
    flipView_->setHidden(true);
    qiangHongbaoValidTimeLabel_->setHidden(true);
    qiangHonegbaoDescLabel_->setHidden(true);
}

void QVHongBaoPopoverView::setIsGrabOver(bool over) {
    isGrabOver_ = over;
    if (over) showEnd("已抢光");
}

void QVHongBaoPopoverView::startGrabAnimation() {
    if (isGrabing_) return;
    if (timer_) timer_->invalidate();
    std::weak_ptr<QVHongBaoPopoverView> weak = std::static_pointer_cast<QVHongBaoPopoverView>(shared_from_this());
    timer_ = base::Timer::scheduled(std::chrono::seconds(1), true, [weak](base::Timer&) {
        if (auto self = weak.lock()) self->flip();
    });
    isGrabing_ = true;
}

void QVHongBaoPopoverView::endGrabAnimation() {
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
    isGrabing_ = false;
}

void QVHongBaoPopoverView::flip() {
    auto shown = qiangBtn_->superview() ? qiangBtn_ : qiangBtn2_;
    auto other = shown == qiangBtn_ ? qiangBtn2_ : qiangBtn_;
    ui::View::transition(flipView_, 0.6,
                         ui::AnimationOptions::TransitionFlipFromRight | ui::AnimationOptions::BeginFromCurrentState,
                         [shown, other, holder = flipView_] {
                             shown->removeFromSuperview();
                             holder->addSubview(other);
                         });
}

void QVHongBaoPopoverView::close(bool animated) {
    endGrabAnimation();
    if (!animated) {
        removeFromSuperview();
        return;
    }
    std::weak_ptr<QVHongBaoPopoverView> weak = std::static_pointer_cast<QVHongBaoPopoverView>(shared_from_this());
    ui::View::animate(
        0.2,
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->hongbaoContentView_->setAlpha(0);
            self->backgroudView_->setAlpha(0);
            self->hongbaoContentView_->setTransform(gfx::AffineTransform::scale(0.7, 0.7));
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            self->removeFromSuperview();
            self->hongbaoContentView_->setTransform(gfx::AffineTransform::identity());
        });
}
