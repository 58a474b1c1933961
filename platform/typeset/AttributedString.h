#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Range.h"
#include "platform/base/String.h"
#include "platform/typeset/TextAttributes.h"

namespace typeset {

// A stretch of an attributed string with one set of attributes.
struct AttributeRun {
    base::Range range;  // UTF-16 code units
    TextAttributes attributes;

    bool operator==(const AttributeRun& other) const = default;
};

// Text with attributes by range. Positions and ranges count UTF-16 code units,
// as the views that edit and lay out text do; string() gives the UTF-8 bytes.
// The runs cover the whole text in order, and neighbours never carry equal
// attributes (they are merged). Equality is by text and runs.
class AttributedString : public base::Object {
public:
    AttributedString() = default;
    // Invalid UTF-8 becomes U+FFFD.
    explicit AttributedString(std::string_view text, TextAttributes attributes = {});
    static std::shared_ptr<AttributedString> make(std::string_view text, TextAttributes attributes = {});

    const std::string& string() const { return text_.utf8(); }
    std::size_t length() const { return length_; }
    const std::vector<AttributeRun>& runs() const { return runs_; }

    // The attributes at a position and, when asked, the run's whole range;
    // nothing past the end.
    std::optional<TextAttributes> attributesAt(std::size_t index, base::Range* effectiveRange = nullptr) const;

    // Each changes the attributes over a range and returns false, changing
    // nothing, when the range does not lie within the text.
    bool setAttributes(base::Range range, const TextAttributes& attributes);
    bool setForegroundColor(base::Range range, std::optional<gfx::Color> color);
    bool setFont(base::Range range, std::shared_ptr<const Font> font);

    void append(const AttributedString& other);
    void append(std::string_view text, TextAttributes attributes = {});

    // The byte range in string() of a UTF-16 range (clamped to the text).
    base::Range byteRangeOf(base::Range range) const;

    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    base::ObjectPtr copy() const override;

private:
    template <class Change>
    bool change(base::Range range, Change&& apply);
    void splitAt(std::size_t position);
    void mergeNeighbours();

    base::String text_;
    std::size_t length_ = 0;
    std::vector<AttributeRun> runs_;
};

using AttributedStringPtr = std::shared_ptr<AttributedString>;

} // namespace typeset
