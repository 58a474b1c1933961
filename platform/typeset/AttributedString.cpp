#include "platform/typeset/AttributedString.h"

#include <algorithm>
#include <fmt/format.h>
#include <unicode/ubrk.h>
#include <unicode/utf16.h>

#include "platform/base/Utf8.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/Utf8.h"

namespace typeset {

std::u16string toUtf16(std::string_view utf8) {
    // Decoded in one pass: a list of the characters first would take a long
    // text's size many times over in fresh memory.
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        char32_t codepoint = kReplacementCharacter;
        if (base::utf8::sequenceLength(utf8, at) == 0)
            ++at;
        else
            codepoint = base::utf8::decode(utf8, at);
        if (codepoint >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((codepoint - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((codepoint - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(codepoint));
        }
    }
    return out;
}

namespace {

// The bytes toUtf8 writes for `units`.
std::size_t attributedUtf8Size(std::u16string_view units) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char16_t c = units[i];
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (U16_IS_LEAD(c) && i + 1 < units.size() && U16_IS_TRAIL(units[i + 1])) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

bool attributedSplitsPair(std::u16string_view units, std::size_t at) {
    return at > 0 && at < units.size() && U16_IS_LEAD(units[at - 1]) && U16_IS_TRAIL(units[at]);
}

} // namespace

std::string toUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() * 3);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacementCharacter;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

AttributedString::AttributedString(std::string_view text, TextAttributes attributes)
    : AttributedString(std::u16string_view(toUtf16(text)), std::move(attributes)) {}

AttributedString::AttributedString(std::u16string_view text, TextAttributes attributes)
    : text_(text), utf8_(toUtf8(text)) {
    if (!text_.empty()) runs_.push_back({{0, text_.size()}, std::move(attributes)});
}

std::shared_ptr<AttributedString> AttributedString::make(std::string_view text, TextAttributes attributes) {
    return std::make_shared<AttributedString>(text, std::move(attributes));
}

std::shared_ptr<AttributedString> AttributedString::make(std::u16string_view text, TextAttributes attributes) {
    return std::make_shared<AttributedString>(text, std::move(attributes));
}

std::size_t AttributedString::runIndexAt(std::size_t position) const {
    auto run = std::upper_bound(runs_.begin(), runs_.end(), position,
                                [](std::size_t p, const AttributeRun& r) { return p < r.range.location; });
    if (run == runs_.begin()) return runs_.size();
    --run;
    return run->range.contains(position) ? static_cast<std::size_t>(run - runs_.begin()) : runs_.size();
}

std::optional<TextAttributes> AttributedString::attributesAt(std::size_t index, base::Range* effectiveRange) const {
    std::size_t i = runIndexAt(index);
    if (i == runs_.size()) return std::nullopt;
    if (effectiveRange) *effectiveRange = runs_[i].range;
    return runs_[i].attributes;
}

namespace {
base::Range clipRangeToAttributed(base::Range range, base::Range limit) {
    std::size_t start = std::max(range.location, limit.location);
    std::size_t end = std::min(range.end(), limit.end());
    return {start, end > start ? end - start : 0};
}
} // namespace

std::optional<TextAttributes> AttributedString::attributesAt(std::size_t index, base::Range* longestRange,
                                                             base::Range inRange) const {
    // Runs are merged, so a run is already the longest effective range.
    base::Range run;
    auto attributes = attributesAt(index, &run);
    if (attributes && longestRange) *longestRange = clipRangeToAttributed(run, inRange);
    return attributes;
}

base::ConstObjectPtr AttributedString::attribute(std::string_view name, std::size_t index,
                                                 base::Range* effectiveRange) const {
    std::size_t i = runIndexAt(index);
    if (i == runs_.size()) return nullptr;
    if (effectiveRange) *effectiveRange = runs_[i].range;
    return runs_[i].attributes.get(name);
}

base::ConstObjectPtr AttributedString::attribute(std::string_view name, std::size_t index, base::Range* longestRange,
                                                 base::Range inRange) const {
    std::size_t i = runIndexAt(index);
    if (i == runs_.size()) return nullptr;
    auto value = runs_[i].attributes.get(name);
    if (longestRange) {
        std::size_t first = i, last = i;
        while (first > 0 && runs_[first - 1].range.end() > inRange.location &&
               base::isEqual(runs_[first - 1].attributes.get(name), value))
            --first;
        while (last + 1 < runs_.size() && runs_[last + 1].range.location < inRange.end() &&
               base::isEqual(runs_[last + 1].attributes.get(name), value))
            ++last;
        base::Range whole{runs_[first].range.location, runs_[last].range.end() - runs_[first].range.location};
        *longestRange = clipRangeToAttributed(whole, inRange);
    }
    return value;
}

void AttributedString::enumerateAttributes(base::Range range, bool, const AttributesVisitor& visit) const {
    if (!range.fitsIn(length()) || range.length == 0) return;
    bool stop = false;
    for (std::size_t i = runIndexAt(range.location); i < runs_.size() && !stop; ++i) {
        if (runs_[i].range.location >= range.end()) break;
        visit(runs_[i].attributes, clipRangeToAttributed(runs_[i].range, range), stop);
    }
}

void AttributedString::enumerateAttribute(std::string_view name, base::Range range, bool longestEffectiveRange,
                                          const AttributeVisitor& visit) const {
    if (!range.fitsIn(length()) || range.length == 0) return;
    bool stop = false;
    std::size_t i = runIndexAt(range.location);
    while (i < runs_.size() && !stop && runs_[i].range.location < range.end()) {
        auto value = runs_[i].attributes.get(name);
        std::size_t last = i;
        if (longestEffectiveRange)
            while (last + 1 < runs_.size() && runs_[last + 1].range.location < range.end() &&
                   base::isEqual(runs_[last + 1].attributes.get(name), value))
                ++last;
        base::Range whole{runs_[i].range.location, runs_[last].range.end() - runs_[i].range.location};
        visit(value, clipRangeToAttributed(whole, range), stop);
        i = last + 1;
    }
}

std::shared_ptr<AttributedString> AttributedString::attributedSubstring(base::Range range) const {
    if (!range.fitsIn(length())) return nullptr;
    auto out = std::make_shared<AttributedString>();
    out->text_ = text_.substr(range.location, range.length);
    out->utf8_ = toUtf8(out->text_);
    enumerateAttributes(range, false, [&](const TextAttributes& attributes, base::Range r, bool&) {
        out->runs_.push_back({{r.location - range.location, r.length}, attributes});
    });
    return out;
}

namespace {

// Opening a break iterator is costly; pointing one at a text is not. One per
// thread, pointed at the whole text on each use, so a cluster of any length is found whole.
UBreakIterator* composedCharacterBreaker() {
    struct Holder {
        UBreakIterator* iterator = nullptr;
        Holder() {
            UErrorCode status = U_ZERO_ERROR;
            iterator = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
            if (U_FAILURE(status)) iterator = nullptr;
        }
        ~Holder() {
            if (iterator) ubrk_close(iterator);
        }
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;
    };
    thread_local Holder holder;
    return holder.iterator;
}

} // namespace

base::Range AttributedString::rangeOfComposedCharacterSequence(std::size_t index) const {
    if (index >= text_.size()) return {index, 0};
    UBreakIterator* it = composedCharacterBreaker();
    UErrorCode status = U_ZERO_ERROR;
    if (it) ubrk_setText(it, reinterpret_cast<const UChar*>(text_.data()), static_cast<int32_t>(text_.size()), &status);
    if (!it || U_FAILURE(status)) return {index, 1};
    // following() first: preceding() moves an offset inside a surrogate pair back.
    int32_t end = ubrk_following(it, static_cast<int32_t>(index));
    if (end == UBRK_DONE) end = static_cast<int32_t>(text_.size());
    int32_t start = ubrk_preceding(it, end);
    if (start == UBRK_DONE) start = 0;
    return {static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)};
}

void AttributedString::enumerateComposedCharacterSequences(
    base::Range range, const std::function<void(base::Range, bool& stop)>& visit) const {
    if (!range.fitsIn(length()) || range.length == 0) return;
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* it = ubrk_open(UBRK_CHARACTER, "", reinterpret_cast<const UChar*>(text_.data()),
                                   static_cast<int32_t>(text_.size()), &status);
    if (U_FAILURE(status)) return;
    int32_t start = ubrk_isBoundary(it, static_cast<int32_t>(range.location))
                        ? static_cast<int32_t>(range.location)
                        : ubrk_preceding(it, static_cast<int32_t>(range.location));
    bool stop = false;
    while (!stop && start != UBRK_DONE && static_cast<std::size_t>(start) < range.end()) {
        int32_t end = ubrk_following(it, start);
        if (end == UBRK_DONE) break;
        visit({static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)}, stop);
        start = end;
    }
    ubrk_close(it);
}

namespace {
bool isParagraphSeparatorUnit(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }
} // namespace

base::Range AttributedString::paragraphRange(base::Range range) const {
    std::size_t start = std::min(range.location, text_.size());
    while (start > 0 && !isParagraphSeparatorUnit(text_[start - 1])) --start;
    std::size_t end = std::min(range.end(), text_.size());
    if (range.length > 0 && end > start && isParagraphSeparatorUnit(text_[end - 1])) {
        // the range already ends with its separator (a CR of a CRLF takes the LF along)
        if (text_[end - 1] == u'\r' && end < text_.size() && text_[end] == u'\n') ++end;
        return {start, end - start};
    }
    while (end < text_.size() && !isParagraphSeparatorUnit(text_[end])) ++end;
    if (end < text_.size()) {
        if (text_[end] == u'\r' && end + 1 < text_.size() && text_[end + 1] == u'\n') ++end;
        ++end;
    }
    return {start, end - start};
}

void AttributedString::splice(base::Range range, std::u16string_view text, std::vector<AttributeRun> newRuns) {
    splitAt(range.location);
    splitAt(range.end());
    std::vector<AttributeRun> out;
    out.reserve(runs_.size() + newRuns.size());
    std::ptrdiff_t delta = static_cast<std::ptrdiff_t>(text.size()) - static_cast<std::ptrdiff_t>(range.length);
    bool inserted = false;
    auto insertNew = [&] {
        for (AttributeRun& run : newRuns) {
            run.range.location += range.location;
            out.push_back(std::move(run));
        }
        inserted = true;
    };
    for (AttributeRun& run : runs_) {
        if (run.range.end() <= range.location) {
            out.push_back(std::move(run));
            continue;
        }
        if (run.range.location >= range.location && run.range.end() <= range.end()) continue;  // replaced
        if (!inserted) insertNew();
        run.range.location = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(run.range.location) + delta);
        out.push_back(std::move(run));
    }
    if (!inserted) insertNew();
    runs_ = std::move(out);
    // The UTF-8 copy changes only where the units do, unless the change cuts
    // or joins a surrogate pair; its offset is counted from the nearer end.
    const std::u16string_view before(text_);
    bool whole = attributedSplitsPair(before, range.location) || attributedSplitsPair(before, range.end());
    std::size_t byteStart = 0, byteLength = 0;
    if (!whole) {
        byteStart = range.location <= before.size() / 2
                        ? attributedUtf8Size(before.substr(0, range.location))
                        : utf8_.size() - attributedUtf8Size(before.substr(range.location));
        byteLength = attributedUtf8Size(before.substr(range.location, range.length));
    }
    text_.replace(range.location, range.length, text);
    whole = whole || attributedSplitsPair(text_, range.location) ||
            attributedSplitsPair(text_, range.location + text.size());
    if (whole)
        utf8_ = toUtf8(text_);
    else
        utf8_.replace(byteStart, byteLength, toUtf8(text));
    mergeNeighbours();
}

bool AttributedString::replaceCharacters(base::Range range, std::u16string_view text) {
    if (!range.fitsIn(length())) return false;
    TextAttributes inherited;
    std::size_t source = range.length > 0 ? range.location
                         : range.location > 0 ? range.location - 1
                                              : range.location;
    if (auto attributes = attributesAt(source)) inherited = std::move(*attributes);
    std::vector<AttributeRun> runs;
    if (!text.empty()) runs.push_back({{0, text.size()}, std::move(inherited)});
    splice(range, text, std::move(runs));
    return true;
}

bool AttributedString::replaceCharacters(base::Range range, std::string_view text) {
    return replaceCharacters(range, std::u16string_view(toUtf16(text)));
}

bool AttributedString::replaceCharacters(base::Range range, const AttributedString& text) {
    if (!range.fitsIn(length())) return false;
    std::u16string units = text.text_;  // `text` may be this very string
    std::vector<AttributeRun> runs = text.runs_;
    splice(range, units, std::move(runs));
    return true;
}

bool AttributedString::setAttributes(base::Range range, const TextAttributes& attributes) {
    return change(range, [&](TextAttributes& a) { a = attributes; });
}

bool AttributedString::addAttribute(std::string_view name, base::ConstObjectPtr value, base::Range range) {
    return change(range, [&](TextAttributes& a) { a.set(name, value); });
}

bool AttributedString::addAttributes(const TextAttributes& attributes, base::Range range) {
    return change(range, [&](TextAttributes& a) { a.merge(attributes); });
}

bool AttributedString::setForegroundColor(base::Range range, std::optional<gfx::Color> color) {
    return change(range, [&](TextAttributes& a) { a.setForegroundColor(color); });
}

bool AttributedString::setFont(base::Range range, std::shared_ptr<const Font> font) {
    return change(range, [&](TextAttributes& a) { a.setFont(font); });
}

template <class Change>
bool AttributedString::change(base::Range range, Change&& apply) {
    if (!range.fitsIn(length())) return false;
    if (range.length == 0) return true;
    splitAt(range.location);
    splitAt(range.end());
    for (std::size_t i = runIndexAt(range.location); i < runs_.size() && runs_[i].range.location < range.end(); ++i)
        apply(runs_[i].attributes);
    mergeNeighbours();
    return true;
}

// Makes `position` the start of a run (when it is inside the text).
void AttributedString::splitAt(std::size_t position) {
    std::size_t i = runIndexAt(position);
    if (i == runs_.size() || runs_[i].range.location == position) return;
    AttributeRun tail{{position, runs_[i].range.end() - position}, runs_[i].attributes};
    runs_[i].range.length = position - runs_[i].range.location;
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
}

void AttributedString::mergeNeighbours() {
    // In place: a long text's runs are not copied to a list of their own size.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (runs_[i].range.length == 0) continue;
        if (kept > 0 && runs_[kept - 1].attributes == runs_[i].attributes) {
            runs_[kept - 1].range.length += runs_[i].range.length;
        } else {
            if (kept != i) runs_[kept] = std::move(runs_[i]);
            ++kept;
        }
    }
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(kept), runs_.end());
}

void AttributedString::append(const AttributedString& other) { replaceCharacters({length(), 0}, other); }

bool AttributedString::replaceEach(const std::vector<Replacement>& replacements) {
    std::size_t previousEnd = 0;
    for (const Replacement& replacement : replacements) {
        if (!replacement.range.fitsIn(length()) || replacement.range.location < previousEnd) return false;
        previousEnd = replacement.range.end();
    }
    std::u16string text;
    text.reserve(text_.size());
    std::vector<AttributeRun> runs;
    runs.reserve(runs_.size() + 2 * replacements.size());
    std::size_t runIndex = 0;
    // Old units [from, to) with their runs, at the end of the new text.
    auto keep = [&](std::size_t from, std::size_t to) {
        if (from >= to) return;
        const std::size_t at = text.size();
        text.append(text_, from, to - from);
        while (runIndex < runs_.size() && runs_[runIndex].range.end() <= from) ++runIndex;
        for (std::size_t i = runIndex; i < runs_.size() && runs_[i].range.location < to; ++i) {
            const std::size_t start = std::max(from, runs_[i].range.location);
            const std::size_t end = std::min(to, runs_[i].range.end());
            runs.push_back({{at + start - from, end - start}, runs_[i].attributes});
        }
    };
    std::size_t cursor = 0;
    for (const Replacement& replacement : replacements) {
        keep(cursor, replacement.range.location);
        if (!replacement.text.empty()) {
            runs.push_back({{text.size(), replacement.text.size()}, replacement.attributes});
            text.append(replacement.text);
        }
        cursor = replacement.range.end();
    }
    keep(cursor, text_.size());
    text_ = std::move(text);
    runs_ = std::move(runs);
    utf8_ = toUtf8(text_);
    mergeNeighbours();
    return true;
}

void AttributedString::append(std::string_view text, TextAttributes attributes) {
    append(AttributedString(text, std::move(attributes)));
}

base::Range AttributedString::byteRangeOf(base::Range range) const {
    // Counted, not converted: a long text's bytes are not copied to be measured.
    const std::u16string_view units(text_);
    const std::size_t from = std::min(range.location, units.size());
    const std::size_t to = std::min(range.location + std::min(range.length, units.size()), units.size());
    if (from == 0 && to == units.size()) return {0, utf8_.size()};
    std::size_t start = attributedUtf8Size(units.substr(0, from));
    std::size_t end = to > from ? attributedUtf8Size(units.substr(0, to)) : start;
    return {start, std::max(start, end) - start};
}

bool AttributedString::isEqual(const base::Object& other) const {
    auto attributed = dynamic_cast<const AttributedString*>(&other);
    return attributed && attributed->text_ == text_ && attributed->runs_ == runs_;
}

std::size_t AttributedString::hash() const { return std::hash<std::u16string>()(text_); }

std::string AttributedString::description() const {
    std::string out;
    for (const AttributeRun& run : runs_) {
        out += toUtf8(std::u16string_view(text_).substr(run.range.location, run.range.length));
        out += "{";
        for (const auto& [name, value] : run.attributes.entries())
            out += fmt::format(" {} = {};", name, base::describe(value));
        out += " }";
    }
    return out;
}

base::ObjectPtr AttributedString::copy() const { return std::make_shared<AttributedString>(*this); }

std::shared_ptr<AttributedString> AttributedString::copyWithRoom(std::size_t units) const {
    constexpr std::size_t kStep = 64 * 1024;
    auto stepped = [](std::size_t size) { return size < kStep ? size : (size / kStep + 1) * kStep; };
    auto copy = std::make_shared<AttributedString>();
    copy->text_.reserve(stepped(text_.size() + units));
    copy->utf8_.reserve(stepped(utf8_.size() + 4 * units));
    // Assigned into the room made above.
    copy->text_ = text_;
    copy->utf8_ = utf8_;
    copy->runs_ = runs_;
    return copy;
}

} // namespace typeset
