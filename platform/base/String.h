#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Range.h"

namespace base {

class MutableString;
class Data;
class Array;

// Text stored as valid UTF-8. Lengths, indexes and ranges in the API count
// UTF-16 code units, as text editing and layout expect; utf8() gives the bytes.
// Equality is by content (code unit for code unit, no normalisation).
class String : public Object {
    QV_CLASS_NAMED(String, "NSString", Object)

    // Invalid UTF-8 sequences become U+FFFD.
    static std::shared_ptr<String> make(std::string_view utf8 = {});
    // Takes bytes already known to be valid UTF-8 without checking them again.
    static std::shared_ptr<String> adopt(std::string validUtf8);
    // Lone surrogates become U+FFFD.
    static std::shared_ptr<String> fromUtf16(std::u16string_view utf16);
    // Decodes UTF-8 bytes; nothing when they are not valid UTF-8.
    static std::shared_ptr<String> fromUtf8Data(const Data& data);

    // Prefer make(); public for std::make_shared and for stack keys. The text
    // must be valid UTF-8.
    explicit String(std::string validUtf8);
    String() = default;

    const std::string& utf8() const { return text_; }
    std::string_view view() const { return text_; }
    const char* c_str() const { return text_.c_str(); }
    std::size_t byteLength() const { return text_.size(); }
    bool empty() const { return text_.empty(); }

    // Length in UTF-16 code units.
    std::size_t length() const;
    std::u16string utf16() const;
    // The UTF-16 code unit at `index`; 0 when out of range.
    char16_t characterAtIndex(std::size_t index) const;
    // Substrings by UTF-16 position, clamped to the text. A surrogate pair cut
    // in half at either end becomes U+FFFD.
    std::shared_ptr<String> substring(Range range) const;
    std::shared_ptr<String> substringFromIndex(std::size_t from) const;
    std::shared_ptr<String> substringToIndex(std::size_t to) const;
    // Byte offset in utf8() of a UTF-16 position (clamped to the end).
    std::size_t byteOffsetOfUtf16Index(std::size_t index) const;
    // UTF-16 position of a byte offset in utf8() (clamped to the end).
    std::size_t utf16IndexOfByteOffset(std::size_t offset) const;

    bool isEqualToString(std::string_view utf8) const { return text_ == utf8; }
    bool hasPrefix(std::string_view prefix) const;
    bool hasSuffix(std::string_view suffix) const;
    bool containsString(std::string_view needle) const;
    // UTF-16 range of the first occurrence, or {kNotFound, 0}.
    Range rangeOfString(std::string_view needle) const;
    // Literal comparison in UTF-16 code unit order: -1, 0 or 1.
    int compare(const String& other) const;
    static int compareUtf16Order(std::string_view a, std::string_view b);

    std::shared_ptr<String> stringByAppendingString(std::string_view tail) const;
    std::shared_ptr<String> stringByReplacingOccurrencesOfString(std::string_view target,
                                                                 std::string_view replacement) const;
    // Components between occurrences of `separator` (the whole text when absent).
    std::shared_ptr<Array> componentsSeparatedByString(std::string_view separator) const;
    // Without leading and trailing white space and line breaks.
    std::shared_ptr<String> stringByTrimmingWhitespace() const;
    std::shared_ptr<String> lowercaseString() const; // ASCII letters only
    std::shared_ptr<String> uppercaseString() const; // ASCII letters only
    std::shared_ptr<Data> dataUsingUtf8() const;

    // Numeric readings of a leading prefix, as the phone platform's text
    // does: leading white space skipped, 0 when nothing numeric follows,
    // integers saturate on overflow.
    std::int32_t intValue() const;
    std::int64_t longLongValue() const;
    std::int64_t integerValue() const { return longLongValue(); }
    float floatValue() const;
    double doubleValue() const;
    // True when the first non-blank character (after a sign and zeros) is
    // Y, y, T, t or a digit 1-9.
    bool boolValue() const;

    std::shared_ptr<String> immutableCopy() const;
    std::shared_ptr<MutableString> mutableCopy() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    ValueKind valueKind() const override { return ValueKind::String; }
    ObjectPtr copy() const override;

protected:
    std::string text_;
};

using StringPtr = std::shared_ptr<String>;

// Checks and measures UTF-8.
bool isValidUtf8(std::string_view bytes);
// Copies `bytes`, replacing each invalid sequence with U+FFFD.
std::string sanitizeUtf8(std::string_view bytes);
// Appends the UTF-8 form of a code point (surrogates and values past
// U+10FFFF become U+FFFD).
void appendUtf8(std::string& out, char32_t codePoint);

} // namespace base
