#include "app/Tools/Text/QVTextView.h"

#include <algorithm>

#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextParser.h"
#include "app/Tools/Text/QVTextSelectionView.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/PropertyObserver.h"
#include "platform/base/String.h"
#include "platform/base/Value.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"

// Observers receive values as objects; kinds without an object form (colours,
// attribute sets, paths, modifiers) arrive as null and are read back from the view.
namespace {

base::ObjectPtr qvTextViewBoxObject(const std::shared_ptr<const base::Object>& object) {
    return std::const_pointer_cast<base::Object>(object);
}

base::ObjectPtr qvTextViewBoxText(const std::optional<std::string>& text) {
    return text ? base::ObjectPtr(base::String::make(*text)) : nullptr;
}

bool qvTextViewSameObject(const std::shared_ptr<const base::Object>& a, const std::shared_ptr<const base::Object>& b) {
    if (a == b) return true;
    return a && b && a->isEqual(*b);
}

const gfx::EdgeInsets kQVTextViewHorizontalInsets{6, 4, 6, 4};
const gfx::EdgeInsets kQVTextViewVerticalInsets{4, 6, 4, 6};

} // namespace

void QVTextView::announceChange(std::string_view key, const base::ObjectPtr& oldValue, const base::ObjectPtr& newValue,
                                const std::function<void()>& store) {
    base::notifyPropertyWillChange(*this, key, oldValue);
    store();
    base::notifyPropertyChange(*this, key, oldValue, newValue);
}

void QVTextView::_setText(const std::optional<std::string>& text) {
    if (text == text_) return;
    // A long text is boxed (copied twice) only for an observer to read.
    if (!base::hasPropertyObserver(*this)) {
        text_ = text;
        return;
    }
    announceChange("text", qvTextViewBoxText(text_), qvTextViewBoxText(text), [&] { text_ = text; });
}

void QVTextView::_setFont(const std::shared_ptr<const typeset::Font>& font) {
    if (qvTextViewSameObject(font, font_)) return;
    announceChange("font", qvTextViewBoxObject(font_), qvTextViewBoxObject(font), [&] { font_ = font; });
}

void QVTextView::_setTextColor(const std::optional<gfx::Color>& color) {
    if (color == textColor_) return;
    announceChange("textColor", nullptr, nullptr, [&] { textColor_ = color; });
}

void QVTextView::_setTextAlignment(int alignment) {
    if (alignment == textAlignment_) return;
    announceChange("textAlignment", base::Number::make(textAlignment_), base::Number::make(alignment),
                   [&] { textAlignment_ = alignment; });
}

void QVTextView::_setDataDetectorTypes(std::uint64_t types) {
    if (types == dataDetectorTypes_) return;
    announceChange("dataDetectorTypes", base::Number::make(static_cast<unsigned long long>(dataDetectorTypes_)),
                   base::Number::make(static_cast<unsigned long long>(types)), [&] { dataDetectorTypes_ = types; });
}

void QVTextView::_setLinkTextAttributes(const typeset::TextAttributes& attributes) {
    if (attributes == linkTextAttributes_) return;
    announceChange("linkTextAttributes", nullptr, nullptr, [&] { linkTextAttributes_ = attributes; });
}

void QVTextView::_setHighlightTextAttributes(const std::shared_ptr<const base::Dictionary>& attributes) {
    if (qvTextViewSameObject(attributes, highlightTextAttributes_)) return;
    // A copy, so a caller's mutable dictionary cannot change it behind the view's back.
    std::shared_ptr<const base::Dictionary> copied;
    if (attributes) copied = std::dynamic_pointer_cast<const base::Dictionary>(attributes->copy());
    announceChange("highlightTextAttributes", qvTextViewBoxObject(highlightTextAttributes_), qvTextViewBoxObject(copied),
                   [&] { highlightTextAttributes_ = copied; });
}

void QVTextView::_setTextParser(const std::shared_ptr<QVTextParser>& parser) {
    if (parser == textParser_) return;
    announceChange("textParser", nullptr, nullptr, [&] { textParser_ = parser; });
}

void QVTextView::_setAttributedText(const std::shared_ptr<const typeset::AttributedString>& text) {
    if (qvTextViewSameObject(text, attributedText_)) return;
    std::shared_ptr<const typeset::AttributedString> copied;
    if (text) copied = text->copyWithRoom(0);
    announceChange("attributedText", qvTextViewBoxObject(attributedText_), qvTextViewBoxObject(copied),
                   [&] { attributedText_ = copied; });
}

void QVTextView::_setTextVerticalAlignment(QVTextVerticalAlignment alignment) {
    if (alignment == textVerticalAlignment_) return;
    announceChange("textVerticalAlignment", base::Number::make(static_cast<long long>(textVerticalAlignment_)),
                   base::Number::make(static_cast<long long>(alignment)), [&] { textVerticalAlignment_ = alignment; });
}

void QVTextView::_setTextContainerInset(gfx::EdgeInsets insets) {
    if (insets == textContainerInset_) return;
    announceChange("textContainerInset", base::Value::make(textContainerInset_), base::Value::make(insets),
                   [&] { textContainerInset_ = insets; });
}

void QVTextView::_setExclusionPaths(const std::vector<gfx::Path>& paths) {
    if (paths == exclusionPaths_) return;
    announceChange("exclusionPaths", nullptr, nullptr, [&] { exclusionPaths_ = paths; });
}

void QVTextView::_setVerticalForm(bool vertical) {
    if (vertical == verticalForm_) return;
    announceChange("verticalForm", base::Number::make(verticalForm_), base::Number::make(vertical),
                   [&] { verticalForm_ = vertical; });
}

void QVTextView::_setLinePositionModifier(const std::shared_ptr<const QVTextLinePositionModifier>& modifier) {
    if (modifier == linePositionModifier_) return;
    announceChange("linePositionModifier", nullptr, nullptr, [&] { linePositionModifier_ = modifier; });
}

void QVTextView::_setSelectedRange(base::Range range) {
    if (range.location == selectedRange_.location && range.length == selectedRange_.length) return;
    announceChange("selectedRange", base::Value::make(selectedRange_), base::Value::make(range),
                   [&] { selectedRange_ = range; });
}

void QVTextView::_setTypingAttributes(const typeset::TextAttributes& attributes) {
    if (attributes == typingAttributes_) return;
    announceChange("typingAttributes", nullptr, nullptr, [&] { typingAttributes_ = attributes; });
}

// ---- Properties of the container's shape

void QVTextView::setHighlightTextAttributes(std::shared_ptr<const base::Dictionary> attributes) {
    if (qvTextViewSameObject(attributes, highlightTextAttributes_)) return;
    _setHighlightTextAttributes(attributes);
    if (dataDetector_) _commitUpdate();
}

void QVTextView::applyExclusionPathsToContainer() {
    if (!verticalForm_) {
        innerContainer_->setExclusionPaths(exclusionPaths_);
        return;
    }
    // The vertical container is wider than the view and anchored at its right
    // edge; the caller's paths stay in view coordinates, the container gets moved copies.
    double dx = innerContainer_->size().width - bounds().size.width;
    std::vector<gfx::Path> moved;
    moved.reserve(exclusionPaths_.size());
    for (const auto& path : exclusionPaths_) moved.push_back(path.applying(gfx::AffineTransform::translation(dx, 0)));
    innerContainer_->setExclusionPaths(std::move(moved));
}

void QVTextView::setExclusionPaths(std::vector<gfx::Path> paths) {
    if (paths == exclusionPaths_) return;
    _setExclusionPaths(paths);
    applyExclusionPathsToContainer();
    _commitUpdate();
}

void QVTextView::setVerticalForm(bool vertical) {
    if (vertical == verticalForm_) return;
    _setVerticalForm(vertical);
    innerContainer_->setVerticalForm(vertical);
    selectionView_->setVerticalForm(vertical);
    _updateInnerContainerSize();
    // Only the default insets turn with the text; insets the caller chose stay.
    auto insets = innerContainer_->insets();
    if (vertical && insets == kQVTextViewHorizontalInsets) {
        innerContainer_->setInsets(kQVTextViewVerticalInsets);
        _setTextContainerInset(kQVTextViewVerticalInsets);
    } else if (!vertical && insets == kQVTextViewVerticalInsets) {
        innerContainer_->setInsets(kQVTextViewHorizontalInsets);
        _setTextContainerInset(kQVTextViewHorizontalInsets);
    }
    applyExclusionPathsToContainer();
    _keyboardChanged();
    _commitUpdate();
}

void QVTextView::setLinePositionModifier(std::shared_ptr<const QVTextLinePositionModifier> modifier) {
    if (modifier == linePositionModifier_) return;
    _setLinePositionModifier(modifier);
    innerContainer_->setLinePositionModifier(modifier);
    _commitUpdate();
}
