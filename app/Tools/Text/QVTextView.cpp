#include "app/Tools/Text/QVTextView.h"
#include "app/Tools/Text/QVTextViewScrollForwarder.h"
#include "app/Tools/Text/QVTextViewUpdateTarget.h"

#include <cmath>

#include <algorithm>
#include <limits>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextAttributeNames.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextContainerView.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Tools/Text/QVTextMagnifier.h"
#include "app/Tools/Text/QVTextParser.h"
#include "app/Tools/Text/QVTextSelectionView.h"
#include "app/Tools/Text/QVTransaction.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/ParagraphStyle.h"
#include "platform/base/NotificationCenter.h"
#include "platform/typeset/AttributedString.h"
#include "platform/ui/DataDetector.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextInputDelegate.h"

QV_REGISTER_CLASS(QVTextViewUpdateTarget, QV_METHOD(updateIfNeeded), QV_METHOD(updatePlaceholderIfNeeded))

std::shared_ptr<QVTextKeyboardObserver> makeTextViewKeyboardObserver(const std::shared_ptr<QVTextView>& view);

namespace {

// The steps in which the container view grows with the text (points).
constexpr double kTextViewContainerStep = 256;

std::size_t qvTextViewLength16(std::string_view text) { return typeset::toUtf16(text).size(); }

typeset::TextAttributes qvTextViewWithoutDiscontinuous(typeset::TextAttributes attributes, bool borders) {
    for (auto key : QVTextAllDiscontinuousAttributeKeys()) attributes.remove(key);
    if (borders) {
        attributes.remove(QVTextBorderAttributeName);
        attributes.remove(QVTextBackgroundBorderAttributeName);
    }
    return attributes;
}

bool qvTextViewSameRange(base::Range a, base::Range b) { return a.location == b.location && a.length == b.length; }

} // namespace

_QVTextViewUndoObject _QVTextViewUndoObject::objectWithText(const std::shared_ptr<const typeset::AttributedString>& text,
                                                          base::Range range) {
    _QVTextViewUndoObject object;
    object.text = text ? text : std::make_shared<const typeset::AttributedString>();
    object.selectedRange = range;
    return object;
}

std::shared_ptr<QVTextView> QVTextView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVTextView>(frame);
    view->initTextView();
    return view;
}

QVTextView::QVTextView(const gfx::Rect& frame) : ui::ScrollView(frame) {}

QVTextView::~QVTextView() = default;

void QVTextView::initTextView() {
    selectedTextRange_ = QVTextRange::defaultRange();
    linkTextAttributes_.setForegroundColor(gfx::Color(69 / 255.0, 111 / 255.0, 238 / 255.0, 1));
    {
        auto highlight = QVTextHighlight::highlightWithAttributes(nullptr);
        auto border = QVTextBorder::borderWithFillColor(gfx::Color(0.1, 0.1, 0.1, 0.2), 3);
        border->insets = gfx::EdgeInsets{-2, -2, -2, -2};
        highlight->setBorder(border);
        highlightTextAttributes_ = std::dynamic_pointer_cast<const base::Dictionary>(highlight->attributes()->copy());
    }
    innerText_ = std::make_shared<typeset::AttributedString>();
    innerContainer_ = QVTextContainer::containerWithSize(gfx::Size{0, 0}, textContainerInset_);
    typingAttributesHolder_ = typeset::AttributedString::make(" ");
    updateTarget_ = std::make_shared<QVTextViewUpdateTarget>();
    scrollForwarder_ = std::make_shared<QVTextViewScrollForwarder>(*this);
    ui::ScrollView::setDelegate(scrollForwarder_);
    updateTarget_->view = std::static_pointer_cast<QVTextView>(self());
    placeHolderView_ = std::make_shared<ui::ImageView>();
    placeHolderView_->setUserInteractionEnabled(false);
    placeHolderView_->setHidden(true);
    addSubview(placeHolderView_);
    containerView_ = QVTextContainerView::create();
    containerView_->setUserInteractionEnabled(false);
    containerView_->setHostView(std::static_pointer_cast<ui::View>(self()));
    addSubview(containerView_);
    selectionView_ = QVTextSelectionView::create();
    selectionView_->setHostView(std::static_pointer_cast<ui::View>(self()));
    selectionView_->setColor(gfx::Color(69 / 255.0, 111 / 255.0, 238 / 255.0, 1));
    addSubview(selectionView_);
    magnifierCaret_ = QVTextMagnifier::magnifierWithType(QVTextMagnifierTypeCaret);
    magnifierRanged_ = QVTextMagnifier::magnifierWithType(QVTextMagnifierTypeRanged);
    magnifierCaret_->setHostView(std::static_pointer_cast<ui::View>(containerView_));
    magnifierRanged_->setHostView(std::static_pointer_cast<ui::View>(containerView_));
    setMultipleTouchEnabled(false);
    // The view times its own touches (long press, caret drags); holding them back would skew that.
    setDelaysContentTouches(false);
    keyboardObserver_ = makeTextViewKeyboardObserver(std::static_pointer_cast<QVTextView>(self()));
    _updateInnerContainerSize();
    _update();
    // A new view starts its history here, so its first typing run can be undone.
    _resetUndoAndRedoStack();
}

// ---- Geometry of ranges

base::Range QVTextView::clampedRange(base::Range range) const {
    std::size_t length = innerText_->length();
    std::size_t location = std::min<std::size_t>(range.location, length);
    std::size_t end = std::min<std::size_t>(range.location + range.length, length);
    if (range.location + range.length < range.location) end = length;
    return base::Range{location, end - location};
}

QVTextRangePtr QVTextView::_correctedTextRange(const QVTextRangePtr& range) const {
    if (!range) return nullptr;
    return QVTextRange::rangeWithRange(clampedRange(range->asRange()), range->start()->affinity());
}

void QVTextView::notifyInput(void (ui::TextInputDelegate::*message)()) {
    if (auto delegate = inputDelegate_.lock()) ((*delegate).*message)();
}

void QVTextView::setSelection(base::Range range) { selectedTextRange_ = QVTextRange::rangeWithRange(clampedRange(range)); }

// ---- Typing attributes and mirrored properties

typeset::TextAttributes QVTextView::holderAttributes() const {
    return typingAttributesHolder_->attributesAt(0).value_or(typeset::TextAttributes());
}

void QVTextView::resetTypingHolderFrom(const typeset::TextAttributes& attributes) {
    typingAttributesHolder_->setAttributes(base::Range{0, 1}, attributes);
}

void QVTextView::_updateAttributesHolder() {
    if (innerText_->length() == 0) return;
    auto end = selectedTextRange_->asRange().location + selectedTextRange_->asRange().length;
    std::size_t index = end == 0 ? 0 : end - 1;
    auto attributes = innerText_->attributesAt(index).value_or(typeset::TextAttributes());
    resetTypingHolderFrom(qvTextViewWithoutDiscontinuous(std::move(attributes), true));
}

void QVTextView::_updateOuterProperties() {
    _updateAttributesHolder();
    _setText(QVTextPlainTextForRange(*innerText_, QVTextRangeOfAll(*innerText_)));
    _setFont(QVTextFontAtIndex(*typingAttributesHolder_, 0));
    _setTextColor(QVTextColorAtIndex(*typingAttributesHolder_, 0));
    std::shared_ptr<const typeset::ParagraphStyle> styleHolder;
    _setTextAlignment(typeset::interfaceAlignmentFromAlignment(
        QVTextEffectiveParagraphStyle(*typingAttributesHolder_, 0, styleHolder).alignment));
    _setSelectedRange(selectedTextRange_->asRange());
    _setTypingAttributes(holderAttributes());
    // Compared before copying: most edits are told apart by the plain text already.
    if (!attributedText_ || !attributedText_->isEqual(*innerText_)) _setAttributedText(innerText_);
}

// ---- Replacement

void QVTextView::replaceRange(const QVTextRangePtr& range, std::optional<std::string> text) {
    if (!range) return;
    std::string string = text.value_or(std::string());
    if (range->isEmpty() && string.empty()) return;
    base::Range r = clampedRange(range->asRange());
    if (auto delegate = outerDelegate_.lock())
        if (!delegate->textViewShouldChangeTextInRange(*this, r, string)) return;

    bool wasEmpty = innerText_->length() == 0;
    if (!wasEmpty && r.location == 0 && r.length == innerText_->length() && string.empty())
        resetTypingHolderFrom(qvTextViewWithoutDiscontinuous(
            innerText_->attributesAt(0).value_or(typeset::TextAttributes()), false));
    bool markInserted = false;
    if (typingAttributesOnce_) {
        typingAttributesOnce_ = false;
        markInserted = !wasEmpty && r.length == 0 && !string.empty();
    }
    selectedWithoutEdit_ = false;
    deleteConfirm_ = false;

    replaceRangeInternal(r, string);

    auto holder = holderAttributes();
    if (wasEmpty) {
        innerText_->setAttributes(QVTextRangeOfAll(*innerText_), holder);
    } else if (markInserted) {
        base::Range inserted{r.location, qvTextViewLength16(string)};
        for (const auto& [key, value] : holder.entries()) innerText_->addAttribute(key, value, inserted);
    }
    _parseText();
    _updateOuterProperties();
    _update();
    if (isFirstResponder()) _scrollRangeToVisible(selectedTextRange_);
    auto self = std::static_pointer_cast<QVTextView>(this->self());
    if (auto delegate = outerDelegate_.lock()) {
        delegate->textViewDidChange(*this);
        delegate->textViewDidChangeSelection(*this);
    }
    lastTypeRange_ = selectedTextRange_->asRange();
    base::NotificationCenter::defaultCenter().postOnMainThread(QVTextViewTextDidChangeNotification, self);
}

void QVTextView::replaceRangeInternal(base::Range r, const std::string& string) {
    std::size_t t = qvTextViewLength16(string);
    base::Range s = selectedTextRange_->asRange();
    std::size_t rEnd = r.location + r.length, sEnd = s.location + s.length;
    std::size_t iStart = std::max(r.location, s.location), iEnd = std::min(rEnd, sEnd);
    std::size_t i = iEnd > iStart ? iEnd - iStart : 0;
    std::optional<base::Range> next;
    if (qvTextViewSameRange(r, s)) {
        next = base::Range{s.location + t, 0};
    } else if (r.length != t) {
        if (i > 0 && i == s.length) next = base::Range{r.location + t, 0};
        else if (i > 0 && r.location >= s.location && rEnd <= sEnd) next = base::Range{s.location, s.length - r.length + t};
        else if (i > 0 && r.location < s.location) next = base::Range{r.location + t, s.length - i};
        else if (i > 0) next = base::Range{s.location, s.length - i};
        else if (rEnd <= s.location) next = base::Range{s.location + t - r.length, s.length};
        else next = s;
    }
    if (next) notifyInput(&ui::TextInputDelegate::selectionWillChange);
    if (next) notifyInput(&ui::TextInputDelegate::selectionDidChange);
    notifyInput(&ui::TextInputDelegate::textWillChange);
    innerText_->replaceCharacters(r, std::string_view(string));
    QVTextRemoveDiscontinuousAttributesInRange(*innerText_, base::Range{r.location, t});
    // The new selection is clamped against the text as it now stands.
    if (next) setSelection(*next);
    notifyInput(&ui::TextInputDelegate::textDidChange);
}

bool QVTextView::insertText(std::string_view input) {
    if (!editable_) return false;
    if (input.empty()) return true;
    std::string text(input);
    // Text arriving during a composition commits it in place of the marked text.
    if (markedTextRange_) {
        setMarkedText(text, base::Range{qvTextViewLength16(text), 0});
        unmarkText();
        return true;
    }
    if (!qvTextViewSameRange(selectedTextRange_->asRange(), lastTypeRange_)) {
        _saveToUndoStack();
        _resetRedoStack();
    }
    replaceRange(selectedTextRange_, text);
    return true;
}

void QVTextView::deleteBackward() {
    _updateIfNeeded();
    base::Range s = selectedTextRange_->asRange();
    if (s.location == 0 && s.length == 0) return;
    typingAttributesOnce_ = false;
    if (s.location > 0 && s.length == 0 && !deleteConfirm_) {
        base::Range effective{0, 0};
        auto value = innerText_->attribute(QVTextBindingAttributeName, s.location - 1, &effective,
                                           QVTextRangeOfAll(*innerText_));
        auto binding = std::dynamic_pointer_cast<const QVTextBinding>(value);
        if (binding && binding->deleteConfirm) {
            deleteConfirm_ = true;
            notifyInput(&ui::TextInputDelegate::selectionWillChange);
            setSelection(effective);
            notifyInput(&ui::TextInputDelegate::selectionDidChange);
            _updateOuterProperties();
            _updateSelectionView();
            if (auto delegate = outerDelegate_.lock()) delegate->textViewDidChangeSelection(*this);
            return;
        }
    }
    deleteConfirm_ = false;
    QVTextRangePtr target;
    if (s.length == 0) {
        if (innerLayout_)
            target = innerLayout_->textRangeByExtendingPosition(selectedTextRange_->end(), QVTextLayoutDirectionLeft, 1);
        if (!target || target->asRange().location + target->asRange().length > innerText_->length())
            target = QVTextRange::rangeWithRange(base::Range{s.location, 0});
    } else {
        target = selectedTextRange_;
    }
    if (!qvTextViewSameRange(s, lastTypeRange_)) {
        _saveToUndoStack();
        _resetRedoStack();
    }
    replaceRange(target, std::string());
}

// ---- Marked text

void QVTextView::setMarkedText(std::string_view markedText, base::Range relative) {
    _updateIfNeeded();
    if (!qvTextViewSameRange(selectedTextRange_->asRange(), lastTypeRange_)) {
        _saveToUndoStack();
        _resetRedoStack();
    }
    bool wasEmpty = innerText_->length() == 0;
    if (!wasEmpty) _updateAttributesHolder();
    if (!selectedTextRange_->isEmpty()) replaceRange(selectedTextRange_, std::string());
    notifyInput(&ui::TextInputDelegate::textWillChange);
    notifyInput(&ui::TextInputDelegate::selectionWillChange);
    std::string m(markedText);
    std::size_t mLength = qvTextViewLength16(m);
    std::size_t base = 0;
    base::Range marked;
    if (markedTextRange_) {
        base::Range old = clampedRange(markedTextRange_->asRange());
        innerText_->replaceCharacters(old, std::string_view(m));
        marked = base::Range{old.location, mLength};
        base = old.location;
    } else {
        base::Range s = selectedTextRange_->asRange();
        marked = base::Range{s.location + s.length, mLength};
        innerText_->replaceCharacters(base::Range{marked.location, 0}, std::string_view(m));
        base = s.location;
    }
    setSelection(base::Range{base + relative.location, relative.length});
    marked = clampedRange(marked);
    if (marked.length > 0) {
        markedTextRange_ = QVTextRange::rangeWithRange(marked);
        if (wasEmpty) innerText_->setAttributes(marked, holderAttributes());
        QVTextRemoveDiscontinuousAttributesInRange(*innerText_, marked);
    } else {
        markedTextRange_ = nullptr;
    }
    notifyInput(&ui::TextInputDelegate::selectionDidChange);
    notifyInput(&ui::TextInputDelegate::textDidChange);
    _updateOuterProperties();
    _updateLayout();
    _scrollRangeToVisible(selectedTextRange_);
    if (auto delegate = outerDelegate_.lock()) delegate->textViewDidChangeSelection(*this);
    lastTypeRange_ = selectedTextRange_->asRange();
}

void QVTextView::unmarkText() {
    markedTextRange_ = nullptr;
    _endTouchTracking();
    _hideMenu();
    if (_parseText()) needUpdate_ = true;
    _updateIfNeeded();
    _updateOuterProperties();
    // The composition's underline goes with it.
    _updateSelectionView();
    _scrollRangeToVisible(selectedTextRange_);
}

void QVTextView::setSelectedTextRange(const QVTextRangePtr& range) {
    if (!range) return;
    auto corrected = _correctedTextRange(range);
    if (qvTextViewSameRange(corrected->asRange(), selectedTextRange_->asRange())) return;
    _updateIfNeeded();
    _endTouchTracking();
    // A selection moved by keys or by code leaves the menu of the old one behind.
    _hideMenu();
    typingAttributesOnce_ = false;
    deleteConfirm_ = false;
    notifyInput(&ui::TextInputDelegate::selectionWillChange);
    selectedTextRange_ = corrected;
    notifyInput(&ui::TextInputDelegate::selectionDidChange);
    _updateOuterProperties();
    _updateSelectionView();
    if (isFirstResponder()) _scrollRangeToVisible(selectedTextRange_);
    if (auto delegate = outerDelegate_.lock()) delegate->textViewDidChangeSelection(*this);
}

std::string QVTextView::textInRange(const QVTextRangePtr& range) const {
    if (!range) return std::string();
    auto r = clampedRange(range->asRange());
    return typeset::toUtf8(std::u16string_view(innerText_->utf16()).substr(r.location, r.length));
}

// ---- Whole content

void QVTextView::setText(std::optional<std::string> text) {
    if (text == text_ || (text && text_ && *text == *text_)) return;
    selectedWithoutEdit_ = false;
    deleteConfirm_ = false;
    _resetUndoAndRedoStack();
    replaceRange(QVTextRange::rangeWithRange(QVTextRangeOfAll(*innerText_)), text.value_or(std::string()));
}

void QVTextView::setAttributedText(std::shared_ptr<const typeset::AttributedString> text) {
    if (text == attributedText_ && text) return;
    typingAttributesOnce_ = false;
    // Copied as the layout copies it: a long text with room to grow in.
    auto w = text ? text->copyWithRoom(0) : std::make_shared<typeset::AttributedString>();
    if (w->length() == 0) {
        replaceRange(QVTextRange::rangeWithRange(QVTextRangeOfAll(*innerText_)), std::string());
        return;
    }
    // The delegate decides before anything, the property included, changes.
    if (auto delegate = outerDelegate_.lock())
        if (!delegate->textViewShouldChangeTextInRange(*this, QVTextRangeOfAll(*innerText_), w->string())) return;
    _setAttributedText(text);
    selectedWithoutEdit_ = false;
    deleteConfirm_ = false;
    notifyInput(&ui::TextInputDelegate::selectionWillChange);
    notifyInput(&ui::TextInputDelegate::textWillChange);
    innerText_ = w;
    _parseText();
    setSelection(QVTextRangeOfAll(*innerText_));
    notifyInput(&ui::TextInputDelegate::textDidChange);
    notifyInput(&ui::TextInputDelegate::selectionDidChange);
    if (innerText_->length() > 0)
        resetTypingHolderFrom(innerText_->attributesAt(innerText_->length() - 1).value_or(typeset::TextAttributes()));
    _updateOuterProperties();
    _updateLayout();
    if (auto delegate = outerDelegate_.lock()) {
        delegate->textViewDidChange(*this);
        delegate->textViewDidChangeSelection(*this);
    }
    if (!insideUndoBlock_) _resetUndoAndRedoStack();
    base::NotificationCenter::defaultCenter().postOnMainThread(QVTextViewTextDidChangeNotification, self());
}

bool QVTextView::_parseText() {
    if (!textParser_) return false;
    base::Range range = selectedTextRange_->asRange();
    notifyInput(&ui::TextInputDelegate::textWillChange);
    bool changed = textParser_->parseText(*innerText_, &range);
    notifyInput(&ui::TextInputDelegate::textDidChange);
    range = clampedRange(range);
    if (!qvTextViewSameRange(range, selectedTextRange_->asRange())) {
        notifyInput(&ui::TextInputDelegate::selectionWillChange);
        setSelection(range);
        notifyInput(&ui::TextInputDelegate::selectionDidChange);
    }
    return changed;
}

// ---- Property setters

void QVTextView::setFont(std::shared_ptr<const typeset::Font> font) {
    // An equal font is no change: the history and the layout stay.
    if (font == font_ || (font && font_ && font->isEqual(*font_))) return;
    typingAttributesOnce_ = false;
    QVTextSetFont(*typingAttributesHolder_, font, base::Range{0, 1});
    QVTextSetFont(*innerText_, font, QVTextRangeOfAll(*innerText_));
    _setFont(font);
    _resetUndoAndRedoStack();
    _commitUpdate();
}

void QVTextView::setTextColor(std::optional<gfx::Color> color) {
    if (color == textColor_) return;
    typingAttributesOnce_ = false;
    QVTextSetColor(*typingAttributesHolder_, color, base::Range{0, 1});
    QVTextSetColor(*innerText_, color, QVTextRangeOfAll(*innerText_));
    _setTextColor(color);
    _resetUndoAndRedoStack();
    _commitUpdate();
}

void QVTextView::setTextAlignment(int alignment) {
    if (alignment == textAlignment_) return;
    QVTextSetAlignment(*typingAttributesHolder_, alignment, base::Range{0, 1});
    QVTextSetAlignment(*innerText_, alignment, QVTextRangeOfAll(*innerText_));
    _setTextAlignment(alignment);
    _resetUndoAndRedoStack();
    _commitUpdate();
}

void QVTextView::setTextParser(std::shared_ptr<QVTextParser> parser) {
    if (parser == textParser_) return;
    _setTextParser(parser);
    if (textParser_ && text_ && !text_->empty())
        replaceRange(QVTextRange::rangeWithRange(QVTextRangeOfAll(*innerText_)), *text_);
    _resetUndoAndRedoStack();
    _commitUpdate();
}

void QVTextView::setTypingAttributes(const typeset::TextAttributes& attributes) {
    typingAttributesOnce_ = true;
    for (const auto& [key, value] : attributes.entries()) typingAttributesHolder_->addAttribute(key, value, base::Range{0, 1});
    _setTypingAttributes(holderAttributes());
    _commitUpdate();
}

void QVTextView::setTextContainerInset(gfx::EdgeInsets insets) {
    if (insets == textContainerInset_) return;
    _setTextContainerInset(insets);
    innerContainer_->setInsets(insets);
    _commitUpdate();
}

void QVTextView::setSelectedRange(base::Range range) {
    if (markedTextRange_) return;
    if (qvTextViewSameRange(range, selectedRange_)) return;
    typingAttributesOnce_ = false;
    auto corrected = _correctedTextRange(QVTextRange::rangeWithRange(clampedRange(range)));
    _endTouchTracking();
    selectedTextRange_ = corrected;
    // The caret or the highlighted range on screen follows at once.
    _updateSelectionView();
    _setSelectedRange(selectedTextRange_->asRange());
    if (!insideUndoBlock_) _resetUndoAndRedoStack();
}

void QVTextView::setEditable(bool editable) {
    if (editable == editable_) return;
    editable_ = editable;
    if (!editable) resignFirstResponder();
}

bool QVTextView::hasText() const { return innerText_->length() > 0; }

// ---- Layout

std::shared_ptr<QVTextLayout> QVTextView::textLayout() {
    _updateIfNeeded();
    return innerLayout_;
}

void QVTextView::_commitUpdate() {
    needUpdate_ = true;
    if (auto transaction = QVTransaction::transactionWithTarget(updateTarget_, base::Selector::named("updateIfNeeded")))
        transaction->commit();
}

void QVTextView::_updateIfNeeded() {
    if (needUpdate_) _update();
}

void QVTextView::_update() {
    needUpdate_ = false;
    _updateLayout();
}

gfx::Size QVTextView::_getVisibleSize() const {
    auto insets = contentInset();
    return gfx::Size{std::max(0.0, bounds().size.width - insets.left - insets.right),
                     std::max(0.0, bounds().size.height - insets.top - insets.bottom)};
}

void QVTextView::_updateInnerContainerSize() {
    auto visible = _getVisibleSize();
    if (verticalForm_) innerContainer_->setSize(gfx::Size{std::numeric_limits<double>::max(), visible.height});
    else innerContainer_->setSize(gfx::Size{visible.width, std::numeric_limits<double>::max()});
}

void QVTextView::layoutSubviews() {
    ui::ScrollView::layoutSubviews();
    auto size = bounds().size;
    if (size.width == laidOutBoundsSize_.width && size.height == laidOutBoundsSize_.height) return;
    bool widthChanged = size.width != laidOutBoundsSize_.width;
    laidOutBoundsSize_ = size;
    // A new width wraps the text again; any new size places the placeholder again.
    if (widthChanged) {
        _updateInnerContainerSize();
        _commitUpdate();
    }
    _commitPlaceholderUpdate();
}

void QVTextView::_updateLayout() {
    std::size_t length = innerText_->length();
    // Room for the paragraph end added below.
    auto working = innerText_->copyWithRoom(1);
    placeHolderView_->setHidden(length > 0);
    delectedText_ = _detectText(*working) ? working : nullptr;
    working->append("\r");
    base::Range tail{length, 1};
    QVTextRemoveDiscontinuousAttributesInRange(*working, tail);
    working->removeAttribute(QVTextBorderAttributeName, tail);
    working->removeAttribute(QVTextBackgroundBorderAttributeName, tail);
    auto holder = holderAttributes();
    if (length == 0) working->setAttributes(QVTextRangeOfAll(*working), holder);
    auto selection = selectedTextRange_->asRange();
    if (selection.location + selection.length == length)
        for (const auto& [key, value] : holder.entries()) working->addAttribute(key, value, tail);
    // Typing changes a paragraph or two: the rest keeps its shaping and its lines.
    auto previousLayout = innerLayout_;
    // Handed over rather than shared: a text only the layout holds is not copied again.
    const std::size_t laidOutLength = working->length();
    innerLayout_ = QVTextLayout::layoutWithContainer(
        innerContainer_, std::shared_ptr<const typeset::AttributedString>(std::move(working)), {0, laidOutLength},
        previousLayout);
    if (innerLayout_) {
        gfx::Size content{_getVisibleSize().width, innerLayout_->textBoundingSize().height};
        containerView_->setLayoutWithFadeDuration(innerLayout_, 0);
        // A top-aligned block draws the same in a taller view: the view grows in
        // steps, so a line that wraps does not resize (and repaint) it whole.
        double height = content.height;
        if (textVerticalAlignment_ == QVTextVerticalAlignmentTop && !innerContainer_->isVerticalForm())
            height = std::ceil(height / kTextViewContainerStep) * kTextViewContainerStep;
        containerView_->setFrame(gfx::Rect{0, 0, content.width, height});
        setContentSize(content);
    }
    showingHighlight_ = false;
    _updateSelectionView();
    // Released here, not on a background queue: a long text's blocks of
    // lines then come back before the next key lays out, which otherwise took
    // fresh pages whenever the queue was late.
    previousLayout.reset();
}

void QVTextView::setTextVerticalAlignment(QVTextVerticalAlignment alignment) {
    if (alignment == textVerticalAlignment_) return;
    _setTextVerticalAlignment(alignment);
    containerView_->setTextVerticalAlignment(alignment);
    _commitUpdate();
}

gfx::Point QVTextView::_convertPointToLayout(gfx::Point point) {
    _updateIfNeeded();
    auto origin = containerView_->frame().origin;
    auto at = containerView_->drawingPoint();
    return gfx::Point{point.x - origin.x - at.x, point.y - origin.y - at.y};
}

gfx::Point QVTextView::_convertPointFromLayout(gfx::Point point) {
    _updateIfNeeded();
    auto origin = containerView_->frame().origin;
    auto at = containerView_->drawingPoint();
    return gfx::Point{point.x + origin.x + at.x, point.y + origin.y + at.y};
}

// ---- Data detection

void QVTextView::setDataDetectorTypes(std::uint64_t types) {
    if (types == dataDetectorTypes_) return;
    _setDataDetectorTypes(types);
    std::int64_t checking = 0;
    if (types & ui::kDataDetectorPhoneNumber) checking |= ui::kTextCheckingTypePhoneNumber;
    if (types & ui::kDataDetectorLink) checking |= ui::kTextCheckingTypeLink;
    if (types & ui::kDataDetectorAddress) checking |= ui::kTextCheckingTypeAddress;
    if (types & ui::kDataDetectorCalendarEvent) checking |= ui::kTextCheckingTypeDate;
    dataDetector_ = checking ? std::make_shared<ui::DataDetector>(checking) : nullptr;
    _resetUndoAndRedoStack();
    _commitUpdate();
}

void QVTextView::setLinkTextAttributes(const typeset::TextAttributes& attributes) {
    if (attributes == linkTextAttributes_) return;
    _setLinkTextAttributes(attributes);
    if (dataDetector_) _commitUpdate();
}

void QVTextView::setHighlightable(bool highlightable) {
    if (highlightable == highlightable_) return;
    highlightable_ = highlightable;
    _commitUpdate();
}

bool QVTextView::_shouldDetectText() const {
    if (!dataDetector_ || !highlightable_) return false;
    if (linkTextAttributes_.empty() && (!highlightTextAttributes_ || highlightTextAttributes_->count() == 0)) return false;
    return !isFirstResponder() && !containerView_->isFirstResponder();
}

bool QVTextView::_detectText(typeset::AttributedString& text) const {
    if (!_shouldDetectText() || text.length() == 0) return false;
    bool any = false;
    for (const auto& match : dataDetector_->matches(text.utf16())) {
        auto type = match.resultType;
        if (type != ui::kTextCheckingTypeDate && type != ui::kTextCheckingTypeAddress &&
            type != ui::kTextCheckingTypeLink && type != ui::kTextCheckingTypePhoneNumber)
            continue;
        any = true;
        if (highlightTextAttributes_ && highlightTextAttributes_->count() > 0)
            QVTextSetTextHighlight(text, QVTextHighlight::highlightWithAttributes(highlightTextAttributes_), match.range);
        for (const auto& [key, value] : linkTextAttributes_.entries()) text.addAttribute(key, value, match.range);
    }
    return any;
}

