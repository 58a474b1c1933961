#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/PasteboardQVText.h"
#include "app/Tools/Text/QVTextView.h"
#include "app/Tools/QVAnimatedImage.h"
#include "app/Tools/QVAnimatedImageView.h"
#include "app/Tools/QVGIFImage.h"
#include "platform/base/Data.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/typeset/AttributedString.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"

// ---- First responder

bool QVTextView::canBecomeFirstResponder() const {
    if (!editable_ || !selectable_ || ignoreFirstResponder_) return false;
    if (auto delegate = outerDelegate_.lock()) return delegate->textViewShouldBeginEditing(const_cast<QVTextView&>(*this));
    return true;
}

bool QVTextView::canResignFirstResponder() const {
    if (auto delegate = outerDelegate_.lock()) return delegate->textViewShouldEndEditing(const_cast<QVTextView&>(*this));
    return true;
}

bool QVTextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!ui::ScrollView::becomeFirstResponder()) return false;
    _endTouchTracking();
    _hideMenu();
    selectedWithoutEdit_ = false;
    _commitUpdate();
    _updateIfNeeded();
    _updateSelectionView();
    std::weak_ptr<QVTextView> weakSelf = std::static_pointer_cast<QVTextView>(self());
    base::DispatchQueue::main().async([weakSelf] {
        if (auto view = weakSelf.lock()) view->_scrollRangeToVisible(view->selectedTextRange());
    });
    if (auto delegate = outerDelegate_.lock()) delegate->textViewDidBeginEditing(*this);
    base::NotificationCenter::defaultCenter().postOnMainThread(QVTextViewTextDidBeginEditingNotification, self());
    return true;
}

bool QVTextView::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (!ui::ScrollView::resignFirstResponder()) return false;
    // Ending editing ends a composition as it stands.
    if (markedTextRange_) unmarkText();
    selectedWithoutEdit_ = false;
    _endTouchTracking();
    _hideMenu();
    _commitUpdate();
    _updateIfNeeded();
    _updateSelectionView();
    _restoreInsetsAnimated(true);
    if (auto delegate = outerDelegate_.lock()) delegate->textViewDidEndEditing(*this);
    base::NotificationCenter::defaultCenter().postOnMainThread(QVTextViewTextDidEndEditingNotification, self());
    return true;
}

bool QVTextView::handleEditingKey(ui::EditingKey key, ui::KeyModifiers) {
    auto s = selectedTextRange_->asRange();
    switch (key) {
    case ui::EditingKey::Backspace:
        if (!editable_) return false;
        deleteBackward();
        return true;
    case ui::EditingKey::Return:
        return insertText("\n");
    case ui::EditingKey::Left:
        setSelectedTextRange(QVTextRange::rangeWithRange(base::Range{s.length ? s.location : (s.location ? s.location - 1 : 0), 0}));
        return true;
    case ui::EditingKey::Right:
        setSelectedTextRange(QVTextRange::rangeWithRange(
            base::Range{s.length ? s.location + s.length : std::min(s.location + 1, innerText_->length()), 0}));
        return true;
    case ui::EditingKey::Home:
        setSelectedTextRange(QVTextRange::rangeWithRange(base::Range{0, 0}));
        return true;
    case ui::EditingKey::End:
        setSelectedTextRange(QVTextRange::rangeWithRange(base::Range{innerText_->length(), 0}));
        return true;
    case ui::EditingKey::SelectAll:
        selectAll();
        return true;
    case ui::EditingKey::Copy:
        copy();
        return true;
    case ui::EditingKey::Cut:
        cut();
        return true;
    case ui::EditingKey::Paste:
        paste();
        return true;
    default:
        return false;
    }
}

// ---- Edit commands

void QVTextView::selectAll() {
    setSelectedTextRange(QVTextRange::rangeWithRange(QVTextRangeOfAll(*innerText_)));
    _updateIfNeeded();
    _updateSelectionView();
    _hideMenu();
    _showMenu();
}

void QVTextView::copy() {
    _endTouchTracking();
    auto s = selectedTextRange_->asRange();
    if (s.length == 0) return;
    auto piece = innerText_->attributedSubstring(s);
    if (piece) QVPasteboardSetAttributedString(ui::Pasteboard::general(), *piece);
}

void QVTextView::cut() {
    auto s = selectedTextRange_->asRange();
    if (!editable_ || s.length == 0) return;
    copy();
    _saveToUndoStack();
    _resetRedoStack();
    replaceRange(selectedTextRange_, std::string());
}

namespace {

// The pasteboard's picture: a GIF first (kept animated), then a decoded image,
// then plain image data; encoded bytes are checked before any decoding.
std::shared_ptr<gfx::Image> qvTextViewPastedImage(ui::Pasteboard& pasteboard) {
    const double scale = ui::Screen::main().scale();
    if (auto gif = QVPasteboardGIFData(pasteboard); gif && QVPasteboardImageDataIsAcceptable(gif->span()))
        if (auto image = QVGIFImage::imageWithData(gif->span(), scale)) return image;
    for (const char* type : {QVPasteboardTypePNG, QVPasteboardTypeJPEG, QVPasteboardTypeImage}) {
        auto data = QVPasteboardDataForType(pasteboard, type);
        if (!data || !QVPasteboardImageDataIsAcceptable(data->span())) continue;
        if (auto image = gfx::Image::fromData(data->span(), scale); image.ok()) return image.value();
    }
    return nullptr;
}

} // namespace

bool QVTextView::pasteImage() {
    auto image = qvTextViewPastedImage(ui::Pasteboard::general());
    if (!image) return false;
    auto size = image->size();
    if (size.width <= 1 || size.height <= 1) return false;
    base::ObjectPtr content = image;
    // A picture with frames plays in the text.
    if (auto animated = std::dynamic_pointer_cast<QVAnimatedImage>(image); animated && animated->animatedImageCount() >= 2)
        if (auto view = QVAnimatedImageView::create(image)) content = view;
    auto piece = QVTextAttachmentStringWithContent(content, 0, size.width, size.height, 0);
    if (!piece || piece->length() == 0) return false;
    auto typing = holderAttributes();
    for (const auto& [key, value] : typing.entries()) piece->addAttribute(key, value, QVTextRangeOfAll(*piece));
    pasteAttributedString(*piece);
    return true;
}

// The characters go in through the one replacement path (undo, delegate,
// notifications); the pasted attributes follow over the same range.
void QVTextView::pasteAttributedString(const typeset::AttributedString& rich) {
    _saveToUndoStack();
    _resetRedoStack();
    auto s = selectedTextRange_->asRange();
    replaceRange(selectedTextRange_, rich.string());
    base::Range inserted{s.location, rich.length()};
    if (innerText_->length() >= inserted.location + inserted.length &&
        std::u16string_view(innerText_->utf16()).substr(inserted.location, inserted.length) == rich.utf16()) {
        innerText_->replaceCharacters(inserted, rich);
        _updateOuterProperties();
        _update();
    }
}

void QVTextView::paste() {
    if (!editable_) return;
    _endTouchTracking();
    auto& pasteboard = ui::Pasteboard::general();
    std::shared_ptr<typeset::AttributedString> rich;
    // Rich text is taken only when allowed, and only through the kit's allow-listed decoder.
    if (allowsPasteAttributedString_) rich = QVPasteboardAttributedString(pasteboard);
    if (rich && rich->length() > 0) {
        pasteAttributedString(*rich);
        return;
    }
    if (allowsPasteImage_ && pasteImage()) return;
    auto text = pasteboard.string();
    if (text && !text->empty()) {
        _saveToUndoStack();
        _resetRedoStack();
        replaceRange(selectedTextRange_, *text);
    }
}
