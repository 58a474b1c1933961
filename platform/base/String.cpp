#include "platform/base/String.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/base/Array.h"
#include "platform/base/Ascii.h"
#include "platform/base/Data.h"
#include "platform/base/MutableString.h"
#include "platform/base/Utf8.h"

namespace base {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Where a UTF-16 position falls in UTF-8 text.
struct Position {
    std::size_t byteOffset; // start of the code point holding the position (or the end)
    bool splitsPair;        // the position is between the two halves of a surrogate pair
};

Position locateUtf16(std::string_view text, std::size_t index) {
    std::size_t units = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (units == index) return {at, false};
        auto lead = static_cast<unsigned char>(text[at]);
        std::size_t width = utf8::utf16UnitsOfLead(lead);
        std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (width == 2 && units + 1 == index) return {at, true};
        units += width;
        at += bytes;
    }
    return {text.size(), false};
}

bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool isWhitespace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::string_view skipLeadingSpace(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isAsciiSpace(text[at])) ++at;
    return text.substr(at);
}

// First UTF-16 unit of a code point, and the second (0 when there is none).
std::pair<char16_t, char16_t> utf16Units(char32_t c) {
    if (c < 0x10000) return {static_cast<char16_t>(c), 0};
    c -= 0x10000;
    return {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
}

} // namespace

bool isValidUtf8(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        std::size_t length = utf8::sequenceLength(bytes, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string sanitizeUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t length = utf8::sequenceLength(bytes, at);
        if (length == 0) {
            appendUtf8(out, kReplacement);
            ++at;
        } else {
            out.append(bytes.substr(at, length));
            at += length;
        }
    }
    return out;
}

void appendUtf8(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacement;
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

String::String(std::string validUtf8) : text_(std::move(validUtf8)) {}

std::shared_ptr<String> String::make(std::string_view utf8) {
    if (isValidUtf8(utf8)) return std::make_shared<String>(std::string(utf8));
    return std::make_shared<String>(sanitizeUtf8(utf8));
}

std::shared_ptr<String> String::adopt(std::string validUtf8) { return std::make_shared<String>(std::move(validUtf8)); }

std::shared_ptr<String> String::fromUtf16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        appendUtf8(out, unit);
    }
    return adopt(std::move(out));
}

std::shared_ptr<String> String::fromUtf8Data(const Data& data) {
    if (!isValidUtf8(data.view())) return nullptr;
    return adopt(std::string(data.view()));
}

std::size_t String::length() const {
    std::size_t units = 0;
    for (char c : text_) units += utf8::utf16UnitsOfLead(static_cast<unsigned char>(c));
    return units;
}

std::u16string String::utf16() const {
    std::u16string out;
    out.reserve(text_.size());
    std::size_t at = 0;
    while (at < text_.size()) {
        auto [first, second] = utf16Units(utf8::decode(text_, at));
        out.push_back(first);
        if (second) out.push_back(second);
    }
    return out;
}

char16_t String::characterAtIndex(std::size_t index) const {
    Position position = locateUtf16(text_, index);
    if (position.byteOffset >= text_.size()) return 0;
    std::size_t at = position.byteOffset;
    auto [first, second] = utf16Units(utf8::decode(text_, at));
    return position.splitsPair ? second : first;
}

std::shared_ptr<String> String::substring(Range range) const {
    if (range.length == 0) return make();
    Position start = locateUtf16(text_, range.location);
    std::size_t endIndex = range.location + std::min(range.length, std::numeric_limits<std::size_t>::max() - range.location);
    Position end = locateUtf16(text_, endIndex);
    std::string out;
    std::size_t from = start.byteOffset;
    if (start.splitsPair) {
        appendUtf8(out, kReplacement);
        from += 4;
    }
    if (end.byteOffset > from) out.append(text_, from, end.byteOffset - from);
    if (end.splitsPair) appendUtf8(out, kReplacement);
    return adopt(std::move(out));
}

std::shared_ptr<String> String::substringFromIndex(std::size_t from) const {
    return substring({from, std::numeric_limits<std::size_t>::max() - from});
}

std::shared_ptr<String> String::substringToIndex(std::size_t to) const { return substring({0, to}); }

std::size_t String::byteOffsetOfUtf16Index(std::size_t index) const { return locateUtf16(text_, index).byteOffset; }

std::size_t String::utf16IndexOfByteOffset(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    std::size_t units = 0;
    for (std::size_t i = 0; i < offset; ++i) units += utf8::utf16UnitsOfLead(static_cast<unsigned char>(text_[i]));
    return units;
}

bool String::hasPrefix(std::string_view prefix) const { return view().starts_with(prefix); }
bool String::hasSuffix(std::string_view suffix) const { return view().ends_with(suffix); }
bool String::containsString(std::string_view needle) const {
    return !needle.empty() && text_.find(needle) != std::string::npos;
}

Range String::rangeOfString(std::string_view needle) const {
    if (needle.empty()) return {kNotFound, 0};
    std::size_t at = text_.find(needle);
    if (at == std::string::npos) return {kNotFound, 0};
    std::size_t start = utf16IndexOfByteOffset(at);
    std::size_t length = 0;
    for (char c : needle) length += utf8::utf16UnitsOfLead(static_cast<unsigned char>(c));
    return {start, length};
}

int String::compareUtf16Order(std::string_view a, std::string_view b) {
    std::size_t at = static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    if (at == a.size() && at == b.size()) return 0;
    // Back up to the start of the differing code point; the bytes before `at`
    // are shared, so a continuation byte in one means one in the other too.
    while (at > 0 && at < a.size() && (static_cast<unsigned char>(a[at]) & 0xC0) == 0x80) --at;
    if (at >= a.size()) return -1;
    if (at >= b.size()) return 1;
    std::size_t ia = at;
    std::size_t ib = at;
    auto ua = utf16Units(utf8::decode(a, ia));
    auto ub = utf16Units(utf8::decode(b, ib));
    if (ua.first != ub.first) return ua.first < ub.first ? -1 : 1;
    if (ua.second != ub.second) return ua.second < ub.second ? -1 : 1;
    return 0; // unreachable for valid text
}

int String::compare(const String& other) const { return compareUtf16Order(text_, other.text_); }

std::shared_ptr<String> String::stringByAppendingString(std::string_view tail) const {
    std::string out = text_;
    out += isValidUtf8(tail) ? std::string(tail) : sanitizeUtf8(tail);
    return adopt(std::move(out));
}

std::shared_ptr<String> String::stringByReplacingOccurrencesOfString(std::string_view target,
                                                                      std::string_view replacement) const {
    auto copy = mutableCopy();
    copy->replaceOccurrencesOfString(target, replacement);
    return adopt(copy->utf8());
}

std::shared_ptr<Array> String::componentsSeparatedByString(std::string_view separator) const {
    std::vector<ObjectPtr> parts;
    if (separator.empty()) {
        parts.push_back(adopt(text_));
        return Array::make(std::move(parts));
    }
    std::size_t from = 0;
    while (true) {
        std::size_t at = text_.find(separator, from);
        if (at == std::string::npos) {
            parts.push_back(adopt(text_.substr(from)));
            break;
        }
        parts.push_back(adopt(text_.substr(from, at - from)));
        from = at + separator.size();
    }
    return Array::make(std::move(parts));
}

std::shared_ptr<String> String::stringByTrimmingWhitespace() const {
    std::size_t begin = 0;
    while (begin < text_.size()) {
        std::size_t next = begin;
        if (!isWhitespace(utf8::decode(text_, next))) break;
        begin = next;
    }
    std::size_t end = text_.size();
    while (end > begin) {
        std::size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(text_[start]) & 0xC0) == 0x80) --start;
        std::size_t probe = start;
        if (!isWhitespace(utf8::decode(text_, probe))) break;
        end = start;
    }
    return adopt(text_.substr(begin, end - begin));
}

std::shared_ptr<String> String::lowercaseString() const {
    return adopt(asciiLowered(text_));
}

std::shared_ptr<String> String::uppercaseString() const {
    std::string out = text_;
    for (char& c : out) c = asciiUpper(c);
    return adopt(std::move(out));
}

std::shared_ptr<Data> String::dataUsingUtf8() const { return Data::make(std::string_view(text_)); }

std::int64_t String::longLongValue() const {
    std::string_view text = skipLeadingSpace(text_);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Accumulate as a negative number so INT64_MIN is reachable.
    std::int64_t value = 0;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    for (char c : text) {
        if (c < '0' || c > '9') break;
        int digit = c - '0';
        if (value < (kMin + digit) / 10) {
            return negative ? kMin : std::numeric_limits<std::int64_t>::max();
        }
        value = value * 10 - digit;
    }
    if (negative) return value;
    return value == kMin ? std::numeric_limits<std::int64_t>::max() : -value;
}

std::int32_t String::intValue() const {
    std::int64_t value = longLongValue();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

double String::doubleValue() const {
    std::string_view text = skipLeadingSpace(text_);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Measure the longest numeric prefix: digits [. digits] [e [sign] digits].
    std::size_t at = 0;
    auto digits = [&] {
        std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        return at - start;
    };
    std::size_t mantissaDigits = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0) return 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t mark = at;
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (digits() == 0) at = mark;
    }
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + at, value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Decide between overflow and underflow by the sign of the exponent.
        std::size_t e = text.substr(0, at).find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < at && text[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

float String::floatValue() const {
    double value = doubleValue();
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

bool String::boolValue() const {
    std::string_view text = skipLeadingSpace(text_);
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    while (!text.empty() && text[0] == '0') text.remove_prefix(1);
    if (text.empty()) return false;
    char c = text[0];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::shared_ptr<String> String::immutableCopy() const {
    if (auto me = std::dynamic_pointer_cast<String>(copy())) return me;
    return adopt(text_);
}

std::shared_ptr<MutableString> String::mutableCopy() const { return std::make_shared<MutableString>(text_); }

bool String::isEqual(const Object& other) const {
    return other.valueKind() == ValueKind::String && static_cast<const String&>(other).text_ == text_;
}

std::size_t String::hash() const { return std::hash<std::string_view>{}(text_); }

std::string String::description() const { return text_; }

ObjectPtr String::copy() const {
    if (auto me = self()) return me;
    return adopt(text_);
}

} // namespace base
