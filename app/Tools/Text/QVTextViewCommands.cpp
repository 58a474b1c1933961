#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/PasteboardQVText.h"
#include "app/Tools/Text/QVTextView.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/typeset/AttributedString.h"
#include "platform/ui/Pasteboard.h"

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

void QVTextView::paste() {
    if (!editable_) return;
    auto& pasteboard = ui::Pasteboard::general();
    std::shared_ptr<typeset::AttributedString> rich;
    // Rich text is taken only when allowed, and only through the kit's allow-listed decoder.
    if (allowsPasteAttributedString_) rich = QVPasteboardAttributedString(pasteboard);
    if (rich && rich->length() > 0) {
        _saveToUndoStack();
        _resetRedoStack();
        auto s = selectedTextRange_->asRange();
        auto plain = rich->string();
        replaceRange(selectedTextRange_, plain);
        // The characters went in through the one replacement path; their attributes follow.
        base::Range inserted{s.location, rich->length()};
        if (innerText_->length() >= inserted.location + inserted.length &&
            std::u16string_view(innerText_->utf16()).substr(inserted.location, inserted.length) == rich->utf16()) {
            innerText_->replaceCharacters(inserted, *rich);
            _updateOuterProperties();
            _update();
        }
        return;
    }
    auto text = pasteboard.string();
    if (text && !text->empty()) {
        _saveToUndoStack();
        _resetRedoStack();
        replaceRange(selectedTextRange_, *text);
    }
}
