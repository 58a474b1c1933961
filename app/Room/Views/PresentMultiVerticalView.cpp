#include "app/Room/Views/PresentMultiVerticalView.h"

#include "app/Room/Views/GiftPanelMetrics.h"
#include "app/Room/Views/QVPresentTextField.h"
#include "app/Room/Views/QVSponsorGuidePopView.h"
#include "app/Tools/Category/ImageViewQVAdd.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/DispatchQueue.h"
#include "platform/gfx/Path.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeView.h"
#include "platform/ui/TapGestureRecognizer.h"

using gift_panel::hex;

std::shared_ptr<PresentMultiVerticalView> PresentMultiVerticalView::initWithFrame(
    const gfx::Rect& frame, std::weak_ptr<PresentVerticalViewDelegate> delegate, bool canMultiPresent) {
    auto panel = std::make_shared<PresentMultiVerticalView>(frame, std::move(delegate), canMultiPresent);
    panel->build();
    return panel;
}

void PresentMultiVerticalView::build() {
    PresentVerticalView::build();
    const double w = bounds().width();
    auto bar = floatToolBarView();
    auto weak = std::weak_ptr<PresentMultiVerticalView>(std::static_pointer_cast<PresentMultiVerticalView>(sharedView()));

    avatarHolder_ = ui::View::create({0, 0, 52, kBarHeight});
    avatarHolder_->setBackgroundColor(gfx::Color::clearColor());
    auto web = QVWebImageView::create({10, 6, 32, 32});
    avartarImView_ = web;
    avartarImView_->setBackgroundColor(hex(0xF7F7F7));
    ImageViewQVAdd::setImageWithContentMode(*avartarImView_, gift_panel::skinImage("toolbar_portrait_none"));
    avartarImView_->setCornerRadius(16);
    avartarImView_->setClipsToBounds(true);
    avartarImView_->setBorderWidth(1);
    avartarImView_->setBorderColor(hex(0xFFCB17));
    avatarHolder_->addSubview(avartarImView_);
    auto avatarTap = std::make_shared<ui::TapGestureRecognizer>();
    avatarTap->addHandler([weak](ui::GestureRecognizer& r) {
        auto panel = weak.lock();
        if (panel && r.state() == ui::GestureRecognizerState::Ended) panel->handleAvatarTap();
    });
    avatarHolder_->addGestureRecognizer(avatarTap);
    bar->addSubview(avatarHolder_);

    separator_ = ui::ShapeView::create(bar->bounds());
    separator_->setUserInteractionEnabled(false);
    separator_->setStrokeColor(hex(0xE8E8E8));
    separator_->setLineWidth(0.5);
    separator_->setFillColor(gfx::Color::clearColor());
    gfx::Path notch;
    notch.moveTo({52, 0});
    notch.lineTo({52, 17.5});
    notch.lineTo({48, 22});
    notch.lineTo({52, 26.5});
    notch.lineTo({52, 44});
    separator_->setPath(notch);
    bar->addSubview(separator_);

    giftHolder_ = ui::View::create({52, 0, 52, kBarHeight});
    auto giftTap = std::make_shared<ui::TapGestureRecognizer>();
    giftTap->addHandler([weak](ui::GestureRecognizer& r) {
        auto panel = weak.lock();
        if (panel && r.state() == ui::GestureRecognizerState::Ended) panel->handlePresentTap();
    });
    giftHolder_->addGestureRecognizer(giftTap);
    bar->addSubview(giftHolder_);

    auto gift = selectImView();
    gift->setFrame({62, 6, 32, 32});
    bar->bringSubviewToFront(gift);
    auto inner = selectImViewInner();
    inner->setFrame(gift->frame().insetBy(5, 5));
    bar->bringSubviewToFront(inner);
    // Taps on the gift image reach the gift holder's recogniser through it.
    gift->setUserInteractionEnabled(false);
    inner->setUserInteractionEnabled(false);

    auto countBox = baseTextFieldView();
    countBox->setFrame({104, 7, w - 179, 30});
    auto field = presentCountField();
    field->setFrame({0, 0, w - 179, 30});

    forcusView_ = avartarImView_;
    isFirstShow_ = true;
}

void PresentMultiVerticalView::handleAvatarTap() {
    clearFocus();
    setFocusOn(avartarImView_);
    setActiveTabIndex(0);
    handleTabSwitchScrollAnimated(true);
}

void PresentMultiVerticalView::handlePresentTap() {
    clearFocus();
    setFocusOn(selectImView());
    setActiveTabIndex(1);
    handleTabSwitchScrollAnimated(true);
}

void PresentMultiVerticalView::setFocusOn(const std::shared_ptr<ui::View>& view) {
    forcusView_ = view;
    setCurrentFocus();
}

void PresentMultiVerticalView::forcusTextField(bool focus) {
    clearFocus();
    if (focus) {
        setFocusOn(baseTextFieldView());
        dismissGuide();
        return;
    }
    setFocusOn(selectImView());
    const auto generation = ++guideGeneration_;
    auto weak = std::weak_ptr<PresentMultiVerticalView>(std::static_pointer_cast<PresentMultiVerticalView>(sharedView()));
    base::DispatchQueue::main().after(std::chrono::milliseconds(260), [weak, generation] {
        auto panel = weak.lock();
        if (!panel || panel->guideGeneration_ != generation) return;
        if (panel->isShow() && panel->vOpenType() == 0) panel->askForGuide();
    });
}

void PresentMultiVerticalView::clearFocus() {
    for (const auto& view : {std::static_pointer_cast<ui::View>(avartarImView_), std::static_pointer_cast<ui::View>(selectImView()),
                             std::static_pointer_cast<ui::View>(baseTextFieldView())}) {
        if (!view) continue;
        view->setBorderWidth(0);
        view->setBorderColor(gfx::Color::clearColor());
    }
    hideMultiPopType(0);
}

void PresentMultiVerticalView::setCurrentFocus() {
    if (!forcusView_) return;
    forcusView_->setBorderWidth(1);
    forcusView_->setBorderColor(hex(0xFFCB17));
}

void PresentMultiVerticalView::hideMultiPopType(std::int64_t type) {
    if (vOpenType() == 1 || type == 1) dismissGuide();
}

void PresentMultiVerticalView::showFloatTooBar(std::function<void()>) {
    if (isFloatBarShow() || !isShow()) return;
    auto weak = std::weak_ptr<PresentMultiVerticalView>(std::static_pointer_cast<PresentMultiVerticalView>(sharedView()));
    PresentVerticalView::showFloatTooBar([weak] {
        if (auto panel = weak.lock()) panel->askForGuide();
    });
}

void PresentMultiVerticalView::askForGuide() {
    const bool visible = guidePop_ && guidePop_->popoverVisiable();
    if (vOpenType() == 0) {
        const bool emptyAvatar = avartarImView_ && avartarImView_->image() &&
                                 avartarImView_->image() == gift_panel::skinImage("toolbar_portrait_none");
        if (emptyAvatar && !isSelectAnchor_ && !visible) showPopMultiGuide(kChooseAnchorGuide);
    } else if (vOpenType() == 1) {
        if (isFirstShow_ && !visible) showPopMultiGuide(kOtherAnchorGuide);
        isFirstShow_ = false;
    }
}

void PresentMultiVerticalView::hideFloatToolBar(std::function<void()>) {
    PresentVerticalView::hideFloatToolBar(nullptr);
    dismissGuide();
}

void PresentMultiVerticalView::showPopMultiGuide(const std::string& text) {
    dismissGuide();
    auto font = gift_panel::systemFont(12);
    const double width = widthForFont(text, font);
    auto content = ui::View::create({0, 0, width + 20, 30});
    content->setBackgroundColor(gfx::Color::clearColor());
    auto label = ui::Label::create({10, 0, width, 30});
    label->setFont(font);
    label->setTextColor(gfx::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setNumberOfLines(2);
    label->setText(text);
    content->addSubview(label);
    guidePop_ = QVSponsorGuidePopView::initWithContentView(content, 1);
    guidePop_->setShrinkEffectEnabled(false);
    auto owner = presentDelegate();
    auto host = owner ? owner->suView() : nullptr;
    guidePop_->popFromView(avartarImView_, host, floatToolBarView());
}

void PresentMultiVerticalView::dismissGuide() {
    if (guidePop_ && guidePop_->popoverVisiable()) guidePop_->dismiss();
}
