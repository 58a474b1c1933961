#include "platform/ui/TextEditor.h"

#include <algorithm>

#include "platform/base/Utf8.h"

namespace ui {
namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = base::utf8::decode(text, at);
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i])) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

void TextEditor::setText(std::string_view text) {
    text_ = filtered(toUtf16(text));
    marked_.reset();
    select(text_.size(), text_.size());
}

void TextEditor::setSelectedRange(base::Range range) {
    std::size_t start = std::min(range.location, text_.size());
    std::size_t end = std::min(start + std::min(range.length, text_.size()), text_.size());
    select(start, end);
}

void TextEditor::select(std::size_t anchor, std::size_t caret) {
    anchor_ = anchor;
    base::Range next{std::min(anchor, caret), std::max(anchor, caret) - std::min(anchor, caret)};
    bool moved = !(next == selection_);
    selection_ = next;
    if (moved && selectionChanged) selectionChanged();
}

std::u16string TextEditor::displayed16() const {
    if (!marked_) return text_;
    std::u16string shown = text_;
    shown.replace(selection_.location, selection_.length, *marked_);
    return shown;
}

std::optional<base::Range> TextEditor::markedRange() const {
    if (!marked_) return std::nullopt;
    return base::Range{selection_.location, marked_->size()};
}

base::Range TextEditor::displayedSelection() const {
    if (!marked_) return selection_;
    return {selection_.location + markedSelection_.location, markedSelection_.length};
}

std::u16string TextEditor::filtered(std::u16string text) const {
    if (digitsOnly_) std::erase_if(text, [](char16_t c) { return c < u'0' || c > u'9'; });
    if (!multiline_) std::erase_if(text, [](char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; });
    return text;
}

bool TextEditor::replace(base::Range range, std::u16string replacement, bool ask) {
    if (ask && shouldChange && !shouldChange(range, toUtf8(replacement))) return false;
    text_.replace(range.location, range.length, replacement);
    std::size_t caret = range.location + replacement.size();
    anchor_ = caret;
    selection_ = {caret, 0};
    if (didChange) didChange();
    if (selectionChanged) selectionChanged();
    return true;
}

bool TextEditor::insertText(std::string_view text) {
    auto units = filtered(toUtf16(text));
    bool hadMarked = marked_.has_value();
    marked_.reset();
    if (units.empty()) {
        if (hadMarked && selectionChanged) selectionChanged();
        return false;
    }
    return replace(selection_, std::move(units), true);
}

void TextEditor::setMarkedText(std::string_view text, base::Range selected) {
    auto units = toUtf16(text);
    if (units.empty()) {
        marked_.reset();
    } else {
        marked_ = std::move(units);
        std::size_t at = std::min(selected.location, marked_->size());
        markedSelection_ = {at, std::min(selected.length, marked_->size() - at)};
    }
    if (selectionChanged) selectionChanged();
}

void TextEditor::unmarkText() {
    if (!marked_) return;
    std::string committed = toUtf8(*marked_);
    insertText(committed);
}

std::size_t TextEditor::previousPosition(std::size_t at) const {
    if (at == 0) return 0;
    --at;
    if (at > 0 && isLowSurrogate(text_[at]) && isHighSurrogate(text_[at - 1])) --at;
    return at;
}

std::size_t TextEditor::nextPosition(std::size_t at) const {
    if (at >= text_.size()) return text_.size();
    ++at;
    if (at < text_.size() && isLowSurrogate(text_[at]) && isHighSurrogate(text_[at - 1])) ++at;
    return at;
}

bool TextEditor::deleteBackward() {
    if (marked_) {
        // The input method owns its composition; a backspace shortens it.
        auto shorter = *marked_;
        shorter.pop_back();
        if (!shorter.empty() && isHighSurrogate(shorter.back())) shorter.pop_back();
        setMarkedText(toUtf8(shorter), {shorter.size(), 0});
        return true;
    }
    if (selection_.length > 0) return replace(selection_, {}, true);
    if (selection_.location == 0) return false;
    std::size_t from = previousPosition(selection_.location);
    return replace({from, selection_.location - from}, {}, true);
}

bool TextEditor::deleteForward() {
    if (marked_) return false;
    if (selection_.length > 0) return replace(selection_, {}, true);
    if (selection_.location >= text_.size()) return false;
    std::size_t to = nextPosition(selection_.location);
    return replace({selection_.location, to - selection_.location}, {}, true);
}

void TextEditor::moveLeft(bool extend) {
    if (marked_) return;
    std::size_t caret = anchor_ == selection_.location ? selection_.end() : selection_.location;
    if (extend) return select(anchor_, previousPosition(caret));
    if (selection_.length > 0) return select(selection_.location, selection_.location);
    std::size_t to = previousPosition(selection_.location);
    select(to, to);
}

void TextEditor::moveRight(bool extend) {
    if (marked_) return;
    std::size_t caret = anchor_ == selection_.location ? selection_.end() : selection_.location;
    if (extend) return select(anchor_, nextPosition(caret));
    if (selection_.length > 0) return select(selection_.end(), selection_.end());
    std::size_t to = nextPosition(selection_.location);
    select(to, to);
}

void TextEditor::moveToStart(bool extend) {
    if (marked_) return;
    select(extend ? anchor_ : 0, 0);
}

void TextEditor::moveToEnd(bool extend) {
    if (marked_) return;
    select(extend ? anchor_ : text_.size(), text_.size());
}

void TextEditor::moveVertically(int lines, bool extend) {
    if (marked_ || lines == 0) return;
    std::size_t caret = anchor_ == selection_.location ? selection_.end() : selection_.location;
    auto lineStart = [&](std::size_t at) {
        auto found = at == 0 ? std::u16string::npos : text_.rfind(u'\n', at - 1);
        return found == std::u16string::npos ? 0 : found + 1;
    };
    std::size_t start = lineStart(caret);
    std::size_t column = caret - start;
    std::size_t target = start;
    for (int i = 0; i < std::abs(lines); ++i) {
        if (lines < 0) {
            if (target == 0) {
                column = 0;
                break;
            }
            target = lineStart(target - 1);
        } else {
            auto end = text_.find(u'\n', target);
            if (end == std::u16string::npos) {
                target = text_.size();
                column = 0;
                break;
            }
            target = end + 1;
        }
    }
    auto end = text_.find(u'\n', target);
    std::size_t lineEnd = end == std::u16string::npos ? text_.size() : end;
    std::size_t to = std::min(target + column, lineEnd);
    select(extend ? anchor_ : to, to);
}

void TextEditor::selectAll() {
    if (marked_) return;
    select(0, text_.size());
}

std::string TextEditor::selectedText() const { return toUtf8(text_.substr(selection_.location, selection_.length)); }

bool TextEditor::replaceSelection(std::string_view text) {
    if (marked_) return false;
    auto units = filtered(toUtf16(text));
    if (units.empty() && selection_.length == 0) return false;
    return replace(selection_, std::move(units), true);
}

} // namespace ui
