#include "app/UserCards/QVUCLoadingCoverView.h"

#include <algorithm>

#include "app/Tools/Category/StringQVAdd.h"
#include "app/UserCards/UserCardsText.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

std::shared_ptr<QVUCLoadingCoverView> QVUCLoadingCoverView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVUCLoadingCoverView>(frame);
    view->setUp();
    return view;
}

QVUCLoadingCoverView::QVUCLoadingCoverView(const gfx::Rect& frame) : ui::View(frame) {}

void QVUCLoadingCoverView::setUp() {
    setBackgroundColor(gfx::Color::whiteColor());
    setCornerRadius(5);
    errorText_ = userCardsLocalized("当前网络状态不给力，请稍后浏览。");
    loadingText_ = userCardsLocalized("努力加载中...");
    buttonText_ = userCardsLocalized("关闭");
    const double width = bounds().width();
    auto label = ui::Label::create({8, 0, width - 16, 21});
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(typeset::Font::systemFont(12));
    label->setTextColor(gfx::Color::grayColor());
    label->setNumberOfLines(0);
    label->setText(*loadingText_);
    addSubview(label);
    textLabel_ = label;
    auto spinner = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::Gray);
    spinner->setHidesWhenStopped(true);
    spinner->setCenter({width / 2, label->frame().maxY() + 8 + spinner->bounds().height() / 2});
    addSubview(spinner);
    activityIndicatorView_ = spinner;
    auto button = ui::Button::create(ui::ButtonType::System, {(width - 100) / 2, label->frame().maxY() + 8, 100, 35});
    button->setTitle(buttonText_);
    button->setCornerRadius(5);
    button->setBackgroundColor(gfx::Color::fromRgb(0xECECEE));
    button->setTitleColor(gfx::Color::fromRgb(0xA7A7A7));
    std::weak_ptr<QVUCLoadingCoverView> weak = std::static_pointer_cast<QVUCLoadingCoverView>(sharedView());
    button->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control& control) {
        auto self = weak.lock();
        if (self && self->buttonClickedBlock) self->buttonClickedBlock(static_cast<ui::Button&>(control));
    });
    addSubview(button);
    actionButton_ = button;
    setNeedsLayout();
}

void QVUCLoadingCoverView::setState(std::uint64_t state) {
    state_ = state;
    setNeedsLayout();
}

void QVUCLoadingCoverView::setErrorText(std::optional<std::string> text) {
    if (text == errorText_) return;
    errorText_ = std::move(text);
    setNeedsLayout();
}

void QVUCLoadingCoverView::setLoadingText(std::optional<std::string> text) {
    if (text == loadingText_) return;
    loadingText_ = std::move(text);
    setNeedsLayout();
}

void QVUCLoadingCoverView::setButtonText(std::string text) {
    if (text == buttonText_) return;
    buttonText_ = std::move(text);
    if (auto button = actionButton_.lock()) button->setTitle(buttonText_);
}

void QVUCLoadingCoverView::layoutSubviews() {
    ++layoutCount_;
    auto label = textLabel_.lock();
    auto spinner = activityIndicatorView_.lock();
    auto button = actionButton_.lock();
    if (!label || !spinner || !button) return;
    std::string text;
    std::shared_ptr<ui::View> anchor;
    if (state_ == kStateLoading) {
        text = loadingText_.value_or("");
        anchor = spinner;
        button->setHidden(true);
        spinner->startAnimating();
    } else if (state_ == kStateError) {
        text = errorText_.value_or("");
        anchor = button;
        button->setHidden(false);
        spinner->stopAnimating();
    } else {
        text = "Unkown";
        anchor = spinner;
        button->setHidden(false);
        spinner->stopAnimating();
    }
    const gfx::Rect b = bounds();
    anchor->setCenter({b.midX(), b.midY()});
    gfx::Size fit = sizeForFont(text, label->font(), {b.width() - 16, std::max(0.0, b.height() - anchor->frame().minY() - 16)},
                                typeset::LineBreakMode::WordWrap);
    label->setFrame({(b.width() - fit.width) / 2, anchor->frame().minY() - 8 - fit.height, fit.width, fit.height});
    label->setText(text);
}
