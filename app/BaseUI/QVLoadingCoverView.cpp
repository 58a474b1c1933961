#include "app/BaseUI/QVLoadingCoverView.h"

#include <algorithm>

#include "platform/base/Bundle.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kLoadingCoverSpinnerGap = 8;

const char* loadingCoverKeyForState(std::uint64_t state) {
    switch (state) {
    case 0: return kQVLoadingCoverViewStateReady;
    case 1: return kQVLoadingCoverViewStateLoading;
    case 2: return kQVLoadingCoverViewStateFinish;
    default: return kQVLoadingCoverViewStateError;
    }
}

}  // namespace

std::shared_ptr<QVLoadingCoverView> QVLoadingCoverView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVLoadingCoverView>(frame);
    view->_commonInit();
    return view;
}

QVLoadingCoverView::QVLoadingCoverView(const gfx::Rect& frame)
    : ui::View(frame), textInStateDictionary_(_defaultDictionary()) {}

void QVLoadingCoverView::_commonInit() {
    auto indicator = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::Gray);
    auto label = ui::Label::create({0, 0, 100, 21});
    label->setNumberOfLines(1);
    label->setText(base::Bundle::main()->localizedString("正在加载...", "", "QuenVar"));
    addSubview(indicator);
    addSubview(label);
    indicatorView_ = indicator;
    textLabel_ = label;
}

QVLoadingCoverView::TextTable QVLoadingCoverView::_defaultDictionary() {
    return {
        {kQVLoadingCoverViewStateReady, "准备"},
        {kQVLoadingCoverViewStateLoading, "正在加载..."},
        {kQVLoadingCoverViewStateFinish, "加载完成"},
        {kQVLoadingCoverViewStateError, "Error"},
    };
}

std::string QVLoadingCoverView::_textInState(std::uint64_t state) {
    if (auto delegate = delegate_.lock()) {
        if (auto text = delegate->loadingCoverViewTextAtState(*this, state)) return *text;
    }
    if (!textInStateDictionary_) return {};
    auto found = textInStateDictionary_->find(loadingCoverKeyForState(state));
    return found == textInStateDictionary_->end() ? std::string() : found->second;
}

void QVLoadingCoverView::setState(std::uint64_t state) {
    if (state == state_) return;
    state_ = state;
    if (auto label = textLabel()) label->setText(_textInState(state));
    if (auto indicator = indicatorView()) {
        if (state == 1)
            indicator->startAnimating();
        else
            indicator->stopAnimating();
    }
    setNeedsLayout();
}

void QVLoadingCoverView::setText(std::string text) {
    if (auto label = textLabel()) label->setText(std::move(text));
}

std::string QVLoadingCoverView::text() const {
    auto label = textLabel();
    return label ? label->text() : std::string();
}

void QVLoadingCoverView::showInView(const std::shared_ptr<ui::View>& view) {
    if (superview()) removeFromSuperview();
    if (view) view->addSubview(sharedView());
}

void QVLoadingCoverView::hide() {
    if (superview()) setHidden(true);
}

void QVLoadingCoverView::layoutSubviews() {
    auto label = textLabel();
    auto indicator = indicatorView();
    if (!label || !indicator) return;
    // The label's natural size, whatever width it had before.
    gfx::Size natural = label->sizeThatFits({0, 0});
    gfx::Size spinner = indicator->frame().size;
    gfx::Rect text{label->frame().origin, natural};
    text.size.width = std::min(text.width(), std::max(0.0, bounds().width() - 2 * (spinner.width + kLoadingCoverSpinnerGap)));
    text.origin = {(bounds().width() - text.width()) / 2, (bounds().height() - text.height()) / 2};
    label->setFrame(text);
    indicator->setCenter({text.minX() - kLoadingCoverSpinnerGap - spinner.width / 2, text.midY()});
}
