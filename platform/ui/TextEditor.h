#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Range.h"

namespace ui {

// UTF-8 to UTF-16 and back; bad UTF-8 becomes U+FFFD, lone surrogates too.
std::u16string toUtf16(std::string_view text);
std::string toUtf8(std::u16string_view text);

// The text of an editable view: committed text with its selection, and an
// input method's marked text, which shows in place of the selection until it
// is committed. Positions and ranges count UTF-16 code units. Every change of
// the committed text by the user goes through `shouldChange` first (never
// for marked text, which is not the text yet), then `didChange`.
class TextEditor {
public:
    // Asked before the user replaces `range` of the committed text with `replacement`.
    std::function<bool(base::Range range, std::string_view replacement)> shouldChange;
    std::function<void()> didChange;
    // The caret, the selection or the marked text moved.
    std::function<void()> selectionChanged;

    // The committed text (UTF-8).
    std::string text() const { return toUtf8(text_); }
    const std::u16string& text16() const { return text_; }
    // Sets the text as a program does: no question asked, the marked text
    // dropped, the caret at the end.
    void setText(std::string_view text);

    base::Range selectedRange() const { return selection_; }
    void setSelectedRange(base::Range range);

    // What shows: the committed text with the marked text in place of the selection.
    std::u16string displayed16() const;
    std::string displayed() const { return toUtf8(displayed16()); }
    // The marked text's range in what shows; none without marked text.
    std::optional<base::Range> markedRange() const;
    // The caret (or selection) in what shows.
    base::Range displayedSelection() const;

    // Only digits get in (number and phone pads).
    void setDigitsOnly(bool digitsOnly) { digitsOnly_ = digitsOnly; }
    // Line breaks get in (a text view); a single line turns them into nothing.
    void setMultiline(bool multiline) { multiline_ = multiline; }

    // Typed or committed text: replaces the marked text (committing it with
    // this text) or the selection. False when refused or filtered to nothing.
    bool insertText(std::string_view text);
    // An input method's composition; empty ends it without committing.
    void setMarkedText(std::string_view text, base::Range selected);
    void unmarkText();
    bool hasMarkedText() const { return marked_.has_value(); }

    // The selection, or the character before (after) the caret.
    bool deleteBackward();
    bool deleteForward();
    void moveLeft(bool extend);
    void moveRight(bool extend);
    void moveToStart(bool extend);
    void moveToEnd(bool extend);
    // To the line above or below (by line breaks), keeping the column where it can.
    void moveVertically(int lines, bool extend);
    void selectAll();
    std::string selectedText() const;
    // Replaces the selection (a paste, a cut); false when refused.
    bool replaceSelection(std::string_view text);

private:
    bool replace(base::Range range, std::u16string replacement, bool ask);
    void select(std::size_t anchor, std::size_t caret);
    std::u16string filtered(std::u16string text) const;
    std::size_t previousPosition(std::size_t at) const;
    std::size_t nextPosition(std::size_t at) const;

    std::u16string text_;
    base::Range selection_;
    std::size_t anchor_ = 0;  // the fixed end of a selection being extended
    std::optional<std::u16string> marked_;
    base::Range markedSelection_;
    bool digitsOnly_ = false;
    bool multiline_ = false;
};

} // namespace ui
