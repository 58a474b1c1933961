#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Range.h"
#include "platform/typeset/TextAttributes.h"

namespace typeset {

// A stretch of an attributed string with one set of attributes.
struct AttributeRun {
    base::Range range;  // UTF-16 code units
    TextAttributes attributes;

    bool operator==(const AttributeRun& other) const = default;
};

// Text with attributes by range. Positions and ranges count UTF-16 code units;
// string() gives the UTF-8 bytes, utf16() the units. The runs cover the whole
// text in order and neighbours never carry equal attributes (they are merged,
// so a run is always a longest effective range). Equality is by text and runs.
//
// Reading:
//   length(), characterAt(i) (0 past the end), utf16(), string(), runs()
//   attributesAt(i, &effective) / attributesAt(i, &longest, inRange)
//   attribute(name, i, &effective) / attribute(name, i, &longest, inRange)
//   enumerateAttributes(range, longest, fn(attrs, range, stop))
//   enumerateAttribute(name, range, longest, fn(value, range, stop)): with
//     `longest` false the ranges are the stored runs, true merges neighbours
//     whose value for `name` is equal
//   attributedSubstring(range), rangeOfComposedCharacterSequence(i),
//   enumerateComposedCharacterSequences(range, fn), paragraphRange(range)
// Changing (each returns false and changes nothing when the range does not
// lie within the text):
//   replaceCharacters(range, text): the new characters take the attributes of
//     the first replaced character, else of the one before, else of the one after
//   replaceCharacters(range, attributedString), insert, deleteCharacters, append
//   replaceEach(replacements): many replacements in one pass, each text with
//     its own attributes; the ranges (of the text before any of them) in order
//     and apart
//   setAttributes(range, attrs), addAttribute(name, value, range) (null removes),
//   addAttributes(attrs, range), removeAttribute(name, range),
//   setFont(range, font), setForegroundColor(range, colour)
// copy() shares the attribute values (it never copies them deeply).
class AttributedString : public base::Object {
public:
    AttributedString() = default;
    // Invalid UTF-8 becomes U+FFFD.
    explicit AttributedString(std::string_view text, TextAttributes attributes = {});
    explicit AttributedString(std::u16string_view text, TextAttributes attributes = {});
    static std::shared_ptr<AttributedString> make(std::string_view text, TextAttributes attributes = {});
    static std::shared_ptr<AttributedString> make(std::u16string_view text, TextAttributes attributes = {});

    const std::string& string() const { return utf8_; }
    const std::u16string& utf16() const { return text_; }
    std::size_t length() const { return text_.size(); }
    char16_t characterAt(std::size_t index) const { return index < text_.size() ? text_[index] : 0; }
    const std::vector<AttributeRun>& runs() const { return runs_; }

    // The attributes at a position and, when asked, the run's whole range;
    // nothing past the end.
    std::optional<TextAttributes> attributesAt(std::size_t index, base::Range* effectiveRange = nullptr) const;
    // The same with the longest effective range limited to `inRange`.
    std::optional<TextAttributes> attributesAt(std::size_t index, base::Range* longestRange, base::Range inRange) const;
    // One attribute at a position (null when absent or past the end) with the
    // range over which it has that value.
    base::ConstObjectPtr attribute(std::string_view name, std::size_t index, base::Range* effectiveRange = nullptr) const;
    base::ConstObjectPtr attribute(std::string_view name, std::size_t index, base::Range* longestRange,
                                   base::Range inRange) const;

    using AttributesVisitor = std::function<void(const TextAttributes&, base::Range, bool& stop)>;
    using AttributeVisitor = std::function<void(const base::ConstObjectPtr&, base::Range, bool& stop)>;
    void enumerateAttributes(base::Range range, bool longestEffectiveRange, const AttributesVisitor& visit) const;
    void enumerateAttribute(std::string_view name, base::Range range, bool longestEffectiveRange,
                            const AttributeVisitor& visit) const;

    // Nothing when the range does not lie within the text.
    std::shared_ptr<AttributedString> attributedSubstring(base::Range range) const;
    // The user-perceived character (extended grapheme cluster) around `index`;
    // {index, 0} past the end.
    base::Range rangeOfComposedCharacterSequence(std::size_t index) const;
    void enumerateComposedCharacterSequences(base::Range range,
                                             const std::function<void(base::Range, bool& stop)>& visit) const;
    // The whole paragraphs (ended by LF, CR, CRLF, U+2028 or U+2029, separator
    // included) that `range` touches.
    base::Range paragraphRange(base::Range range) const;

    bool replaceCharacters(base::Range range, std::u16string_view text);
    bool replaceCharacters(base::Range range, std::string_view text);
    bool replaceCharacters(base::Range range, const AttributedString& text);
    bool insert(std::size_t position, const AttributedString& text) { return replaceCharacters({position, 0}, text); }
    bool deleteCharacters(base::Range range) { return replaceCharacters(range, std::u16string_view{}); }
    void append(const AttributedString& other);
    void append(std::string_view text, TextAttributes attributes = {});
    struct Replacement {
        base::Range range;
        std::u16string_view text;
        TextAttributes attributes;
    };
    // Costs one pass over the text whatever the number of replacements
    // (a replacement at a time costs one each).
    bool replaceEach(const std::vector<Replacement>& replacements);

    bool setAttributes(base::Range range, const TextAttributes& attributes);
    bool addAttribute(std::string_view name, base::ConstObjectPtr value, base::Range range);
    bool addAttributes(const TextAttributes& attributes, base::Range range);
    bool removeAttribute(std::string_view name, base::Range range) { return addAttribute(name, nullptr, range); }
    bool setForegroundColor(base::Range range, std::optional<gfx::Color> color);
    bool setFont(base::Range range, std::shared_ptr<const Font> font);

    // The byte range in string() of a UTF-16 range (clamped to the text).
    base::Range byteRangeOf(base::Range range) const;

    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    base::ObjectPtr copy() const override;
    // A copy with room to grow by `units` UTF-16 units, a long text's storage
    // sized in steps: the copies an editor makes one keystroke apart take
    // blocks of one size, so each reuses the memory of one let go before it
    // rather than fresh pages.
    std::shared_ptr<AttributedString> copyWithRoom(std::size_t units) const;

private:
    template <class Change>
    bool change(base::Range range, Change&& apply);
    std::size_t runIndexAt(std::size_t position) const;
    void splitAt(std::size_t position);
    void mergeNeighbours();
    void splice(base::Range range, std::u16string_view text, std::vector<AttributeRun> newRuns);

    std::u16string text_;
    std::string utf8_;
    std::vector<AttributeRun> runs_;
};

using AttributedStringPtr = std::shared_ptr<AttributedString>;

// UTF-8 <-> UTF-16 with U+FFFD for anything malformed.
std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

} // namespace typeset
