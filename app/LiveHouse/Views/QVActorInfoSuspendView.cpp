#include "app/LiveHouse/Views/QVActorInfoSuspendView.h"

#include "app/LiveHouse/Views/AnchorPanelLook.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kIconSide = 20;
constexpr double kArrowWidth = 30;
}

std::shared_ptr<QVActorInfoSuspendView> QVActorInfoSuspendView::create(double width) {
    auto bar = std::make_shared<QVActorInfoSuspendView>(width);
    bar->buildViews();
    return bar;
}

QVActorInfoSuspendView::QVActorInfoSuspendView(double width) : ui::View({0, 0, width, kHeight}) {}

QVActorInfoSuspendView::~QVActorInfoSuspendView() = default;

void QVActorInfoSuspendView::buildViews() {
    const double half = width(*this) / 2;
    setBackgroundColor(gfx::Color::clearColor());
    registerBgView_ = ui::View::create({0, 0, half, kHeight});
    releaseBgView_ = ui::View::create({half, 0, width(*this) - half, kHeight});
    for (const auto& back : {registerBgView_, releaseBgView_}) {
        back->setBackgroundColor(anchor_look::hex("0BABD1"));
        addSubview(back);
    }
    registerContainerView_ = ui::View::create({0, 0, half, kHeight});
    registerContainerView_->setUserInteractionEnabled(false);
    registerBgView_->addSubview(registerContainerView_);
    registerIcon_ = ui::ImageView::create(anchor_look::skin("dynamic_sign"));
    registerLabel_ = anchor_look::label({}, 15, gfx::Color::whiteColor());
    registerLabel_->setText("签到");
    registerContainerView_->addSubview(registerIcon_);
    registerContainerView_->addSubview(registerLabel_);
    registerBtn_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, half, kHeight});
    registerBgView_->addSubview(registerBtn_);
    didRegisterArrowImageView_ = ui::ImageView::create(anchor_look::skin("dynamic_sign_go"));
    didRegisterArrowImageView_->setHidden(true);
    registerBgView_->addSubview(didRegisterArrowImageView_);
    didRegisterBtn_ = ui::Button::create(ui::ButtonType::Custom, {half - kArrowWidth - 10, 0, kArrowWidth + 10, kHeight});
    didRegisterBtn_->setHidden(true);
    registerBgView_->addSubview(didRegisterBtn_);

    releaseIcon_ = ui::ImageView::create(anchor_look::skin("dynamic_new"));
    releaseLabel_ = anchor_look::label({}, 15, gfx::Color::whiteColor());
    releaseLabel_->setText("发动态");
    releaseBgView_->addSubview(releaseIcon_);
    releaseBgView_->addSubview(releaseLabel_);
    releaseBtn_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, width(*releaseBgView_), kHeight});
    releaseBgView_->addSubview(releaseBtn_);

    sepView_ = ui::View::create();
    sepView_->setBackgroundColor(anchor_look::hex("5EC7E1"));
    registerBgView_->addSubview(sepView_);
    sepSecondView_ = ui::View::create();
    sepSecondView_->setBackgroundColor(anchor_look::hex("5EC7E1"));
    releaseBgView_->addSubview(sepSecondView_);
    ssView_ = ui::View::create();
    ssView_->setBackgroundColor(anchor_look::hex("52C3DE"));
    addSubview(ssView_);
    for (const auto& line : {sepView_, sepSecondView_, ssView_}) line->setUserInteractionEnabled(false);
    layoutSubviews();
}

void QVActorInfoSuspendView::placeRegisterContent() {
    // Icon and text centred in the half, moved by the checked-in offset.
    registerLabel_->sizeToFit();
    const double contentWidth = kIconSide + 6 + width(*registerLabel_);
    const double x = (width(*registerBgView_) - contentWidth) / 2 + offsetConstant_;
    registerIcon_->setFrame({x, (kHeight - kIconSide) / 2, kIconSide, kIconSide});
    setLeft(*registerLabel_, x + kIconSide + 6);
    setCenterY(*registerLabel_, kHeight / 2);
    didRegisterArrowImageView_->sizeToFit();
    setRight(*didRegisterArrowImageView_, width(*registerBgView_) - 15);
    setCenterY(*didRegisterArrowImageView_, kHeight / 2);
    releaseLabel_->sizeToFit();
    const double releaseWidth = kIconSide + 6 + width(*releaseLabel_);
    const double rx = (width(*releaseBgView_) - releaseWidth) / 2;
    releaseIcon_->setFrame({rx, (kHeight - kIconSide) / 2, kIconSide, kIconSide});
    setLeft(*releaseLabel_, rx + kIconSide + 6);
    setCenterY(*releaseLabel_, kHeight / 2);
}

void QVActorInfoSuspendView::setIsRegister(bool registered) {
    isRegister_ = registered;
    registerLabel_->setText(registered ? "今日已签" : "签到");
    registerBgView_->setBackgroundColor(anchor_look::hex(registered ? "393939" : "0BABD1"));
    sepView_->setBackgroundColor(anchor_look::hex(registered ? "676767" : "5EC7E1"));
    didRegisterArrowImageView_->setHidden(!registered);
    didRegisterBtn_->setHidden(!registered);
    registerIcon_->setImage(anchor_look::skin(registered ? "dynamic_sign_finish" : "dynamic_sign"));
    offsetConstant_ = registered ? -15 : 0;
    placeRegisterContent();
}

void QVActorInfoSuspendView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (!registerBgView_) return;
    const double half = width(*this) / 2;
    registerBgView_->setFrame({0, 0, half, height(*this)});
    releaseBgView_->setFrame({half, 0, width(*this) - half, height(*this)});
    registerContainerView_->setFrame(registerBgView_->bounds());
    registerBtn_->setFrame(registerBgView_->bounds());
    releaseBtn_->setFrame(releaseBgView_->bounds());
    sepView_->setFrame({0, -0.5, width(*registerBgView_), 0.5});
    sepSecondView_->setFrame({0, -0.5, width(*releaseBgView_), 0.5});
    ssView_->setFrame({right(*registerBgView_) - 0.25, 0, 0.5, height(*this)});
    placeRegisterContent();
}
