#include "platform/typeset/AttributedString.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/typeset/Font.h"

namespace typeset {

AttributedString::AttributedString(std::string_view text, TextAttributes attributes)
    : text_(base::sanitizeUtf8(text)), length_(text_.length()) {
    if (length_ > 0) runs_.push_back({{0, length_}, std::move(attributes)});
}

std::shared_ptr<AttributedString> AttributedString::make(std::string_view text, TextAttributes attributes) {
    return std::make_shared<AttributedString>(text, std::move(attributes));
}

std::optional<TextAttributes> AttributedString::attributesAt(std::size_t index, base::Range* effectiveRange) const {
    auto run = std::find_if(runs_.begin(), runs_.end(), [&](const AttributeRun& r) { return r.range.contains(index); });
    if (run == runs_.end()) return std::nullopt;
    if (effectiveRange) *effectiveRange = run->range;
    return run->attributes;
}

bool AttributedString::setAttributes(base::Range range, const TextAttributes& attributes) {
    return change(range, [&](TextAttributes& a) { a = attributes; });
}

bool AttributedString::setForegroundColor(base::Range range, std::optional<gfx::Color> color) {
    return change(range, [&](TextAttributes& a) { a.foregroundColor = color; });
}

bool AttributedString::setFont(base::Range range, std::shared_ptr<const Font> font) {
    return change(range, [&](TextAttributes& a) { a.font = font; });
}

template <class Change>
bool AttributedString::change(base::Range range, Change&& apply) {
    if (!range.fitsIn(length_)) return false;
    if (range.length == 0) return true;
    splitAt(range.location);
    splitAt(range.end());
    for (AttributeRun& run : runs_)
        if (run.range.location >= range.location && run.range.end() <= range.end()) apply(run.attributes);
    mergeNeighbours();
    return true;
}

// Makes `position` the start of a run (when it is inside the text).
void AttributedString::splitAt(std::size_t position) {
    auto run = std::find_if(runs_.begin(), runs_.end(), [&](const AttributeRun& r) { return r.range.contains(position); });
    if (run == runs_.end() || run->range.location == position) return;
    AttributeRun tail{{position, run->range.end() - position}, run->attributes};
    run->range.length = position - run->range.location;
    runs_.insert(run + 1, std::move(tail));
}

void AttributedString::mergeNeighbours() {
    std::vector<AttributeRun> merged;
    for (AttributeRun& run : runs_) {
        if (!merged.empty() && merged.back().attributes == run.attributes)
            merged.back().range.length += run.range.length;
        else
            merged.push_back(std::move(run));
    }
    runs_ = std::move(merged);
}

void AttributedString::append(const AttributedString& other) {
    std::size_t offset = length_;
    text_ = base::String(text_.utf8() + other.text_.utf8());
    length_ += other.length_;
    for (const AttributeRun& run : other.runs_)
        runs_.push_back({{run.range.location + offset, run.range.length}, run.attributes});
    mergeNeighbours();
}

void AttributedString::append(std::string_view text, TextAttributes attributes) {
    append(AttributedString(text, std::move(attributes)));
}

base::Range AttributedString::byteRangeOf(base::Range range) const {
    std::size_t start = text_.byteOffsetOfUtf16Index(std::min(range.location, length_));
    std::size_t end = text_.byteOffsetOfUtf16Index(std::min(range.location + std::min(range.length, length_), length_));
    return {start, std::max(start, end) - start};
}

bool AttributedString::isEqual(const base::Object& other) const {
    auto attributed = dynamic_cast<const AttributedString*>(&other);
    return attributed && attributed->text_.utf8() == text_.utf8() && attributed->runs_ == runs_;
}

std::size_t AttributedString::hash() const { return text_.hash(); }

std::string AttributedString::description() const {
    std::string out;
    for (const AttributeRun& run : runs_) {
        auto bytes = byteRangeOf(run.range);
        out += text_.utf8().substr(bytes.location, bytes.length);
        out += "{";
        if (run.attributes.font) out += fmt::format(" font {};", run.attributes.font->description());
        if (run.attributes.foregroundColor) out += fmt::format(" color {};", run.attributes.foregroundColor->hexString());
        out += " }";
    }
    return out;
}

base::ObjectPtr AttributedString::copy() const { return std::make_shared<AttributedString>(*this); }

} // namespace typeset
