#include "app/Room/Views/QVMessageTextView.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"

namespace {

std::string messageTextTrimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

} // namespace

std::shared_ptr<QVMessageTextView> QVMessageTextView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVMessageTextView>(frame);
    view->setup();
    return view;
}

QVMessageTextView::QVMessageTextView(const gfx::Rect& frame)
    : ui::TextView(frame), placeHolderTextColor_(gfx::Color::lightGrayColor()) {}

void QVMessageTextView::setup() {
    placeHolderLabel_ = ui::Label::create();
    placeHolderLabel_->setBackgroundColor(gfx::Color::clearColor());
    placeHolderLabel_->setLineBreakMode(typeset::LineBreakMode::TruncateTail);
    placeHolderLabel_->setNumberOfLines(1);
    placeHolderLabel_->setUserInteractionEnabled(false);
    addSubview(placeHolderLabel_);
    std::weak_ptr<QVMessageTextView> weak = std::static_pointer_cast<QVMessageTextView>(sharedView());
    changeToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::kTextViewTextDidChangeNotification, sharedView(), [weak](const base::Notification&) {
            if (auto self = weak.lock()) {
                self->redrawPlaceHolder();
                self->checkContentSize();
            }
        });
    lastContentSize_ = contentSize();
    redrawPlaceHolder();
}

std::int64_t QVMessageTextView::maxCharactersPerLine() { return 33; }

std::int64_t QVMessageTextView::numberOfLinesForMessage(const std::string& message) {
    return static_cast<std::int64_t>(typeset::toUtf16(message).size()) / maxCharactersPerLine() + 1;
}

std::int64_t QVMessageTextView::numberOfLinesOfText() const { return numberOfLinesForMessage(text()); }

void QVMessageTextView::setPlaceHolder(const std::string& placeHolder) {
    if (placeHolder == placeHolder_) return;
    std::string shown = placeHolder;
    const std::u16string units = typeset::toUtf16(placeHolder);
    if (static_cast<std::int64_t>(units.size()) > maxCharactersPerLine()) {
        const auto keep = static_cast<std::size_t>(maxCharactersPerLine() - 8);
        shown = messageTextTrimmed(typeset::toUtf8(std::u16string_view(units).substr(0, keep))) + "...";
    }
    placeHolder_ = shown;
    redrawPlaceHolder();
}

void QVMessageTextView::setPlaceHolderTextColor(const gfx::Color& color) {
    if (color == placeHolderTextColor_) return;
    placeHolderTextColor_ = color;
    redrawPlaceHolder();
}

void QVMessageTextView::setText(std::string text) {
    ui::TextView::setText(std::move(text));
    redrawPlaceHolder();
    checkContentSize();
}

void QVMessageTextView::setFont(std::shared_ptr<const typeset::Font> font) {
    ui::TextView::setFont(std::move(font));
    redrawPlaceHolder();
    checkContentSize();
}

void QVMessageTextView::setTextAlignment(ui::TextAlignment alignment) {
    ui::TextView::setTextAlignment(alignment);
    redrawPlaceHolder();
}

void QVMessageTextView::setTextContainerInset(const gfx::EdgeInsets& inset) {
    ui::TextView::setTextContainerInset(inset);
    redrawPlaceHolder();
    checkContentSize();
}

gfx::Size QVMessageTextView::sizeThatFits(gfx::Size size) const { return {size.width, contentSize().height}; }

void QVMessageTextView::layoutSubviews() {
    ui::TextView::layoutSubviews();
    redrawPlaceHolder();
    checkContentSize();
}

void QVMessageTextView::redrawPlaceHolder() {
    if (!placeHolderLabel_) return;
    const bool shown = text().empty() && !placeHolder_.empty();
    placeHolderLabel_->setHidden(!shown);
    if (!shown) return;
    placeHolderLabel_->setText(placeHolder_);
    placeHolderLabel_->setFont(font());
    placeHolderLabel_->setTextColor(placeHolderTextColor_);
    placeHolderLabel_->setTextAlignment(textAlignment());
    const double height = std::ceil(font()->lineHeight());
    const gfx::Rect frame{10, 7, std::max(0.0, bounds().width() - 10), height};
    if (placeHolderLabel_->frame() != frame) placeHolderLabel_->setFrame(frame);
}

void QVMessageTextView::checkContentSize() {
    const gfx::Size size = contentSize();
    if (size == lastContentSize_) return;
    lastContentSize_ = size;
    // Less text leaves no offset past its end (the placeholder sits at the top).
    const double furthest = std::max(0.0, size.height - bounds().height());
    if (contentOffset().y > furthest) setContentOffset({contentOffset().x, furthest});
    if (contentSizeChanged) contentSizeChanged(*this);
}
