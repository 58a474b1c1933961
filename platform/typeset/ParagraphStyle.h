#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Object.h"
#include "platform/typeset/LineBreakMode.h"

namespace typeset {

// Text alignment in the typesetter's numbering.
enum class TextAlignment : std::uint8_t { Left = 0, Right = 1, Center = 2, Justified = 3, Natural = 4 };
// The interface kit numbers alignments differently (centre 1, right 2).
TextAlignment alignmentFromInterfaceAlignment(int value);
int interfaceAlignmentFromAlignment(TextAlignment alignment);

enum class WritingDirection : std::int8_t { Natural = -1, LeftToRight = 0, RightToLeft = 1 };

// A tab stop: alignment, location in points and options (any object, kept as is).
struct TextTab {
    TextAlignment alignment = TextAlignment::Left;
    double location = 0;
    base::ConstObjectPtr options;

    bool operator==(const TextTab& other) const {
        return alignment == other.alignment && location == other.location && base::isEqual(options, other.options);
    }
};

// The paragraph settings of the interface kit: every setting has a value (the
// defaults below). Compares by value. Setters exist so a style can be built up;
// a style in text should not change once set (copy() gives a new one).
class ParagraphStyle : public base::Object {
public:
    static std::shared_ptr<ParagraphStyle> make() { return std::make_shared<ParagraphStyle>(); }
    static const std::shared_ptr<const ParagraphStyle>& defaultStyle();
    static constexpr double kDefaultTabInterval = 28;

    double lineSpacing = 0;
    double paragraphSpacing = 0;
    TextAlignment alignment = TextAlignment::Natural;
    double firstLineHeadIndent = 0;
    double headIndent = 0;
    double tailIndent = 0;  // > 0 from the leading margin, <= 0 from the trailing margin
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
    double minimumLineHeight = 0;
    double maximumLineHeight = 0;  // 0 = no limit
    WritingDirection baseWritingDirection = WritingDirection::Natural;
    double lineHeightMultiple = 0;  // 0 = none
    double paragraphSpacingBefore = 0;
    std::vector<TextTab> tabStops = defaultTabStops();
    double defaultTabInterval = 0;
    float hyphenationFactor = 0;  // stored; lines are not hyphenated

    // Twelve left stops 28 pt apart, as the interface kit starts with.
    static std::vector<TextTab> defaultTabStops();

    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    base::ObjectPtr copy() const override;
};

// The typesetter's paragraph style: a set of settings by specifier, each either
// present or absent ("not present" answers false). Immutable.
class TypesetParagraphStyle : public base::Object {
public:
    enum class Specifier : std::uint8_t {
        Alignment = 0,               // 1 byte, TextAlignment
        FirstLineHeadIndent = 1,     // 8 bytes, double
        HeadIndent = 2,              // 8
        TailIndent = 3,              // 8
        TabStops = 4,                // 8: tabStops()
        DefaultTabInterval = 5,      // 8
        LineBreakMode = 6,           // 1 byte, unsigned
        LineHeightMultiple = 7,      // 8
        MaximumLineHeight = 8,       // 8
        MinimumLineHeight = 9,       // 8
        LineSpacing = 10,            // 8
        ParagraphSpacing = 11,       // 8
        ParagraphSpacingBefore = 12, // 8
        BaseWritingDirection = 13,   // 1 byte, signed
        MaximumLineSpacing = 14,     // 8
        MinimumLineSpacing = 15,     // 8
        LineSpacingAdjustment = 16,  // 8
    };
    static constexpr int kSpecifierCount = 17;
    // The byte width of a specifier's value.
    static std::size_t valueSize(Specifier specifier);

    struct Setting {
        Specifier specifier;
        double number = 0;            // every scalar setting, whatever its width
        std::vector<TextTab> tabs;    // TabStops only
    };

    // Later settings of the same specifier win.
    explicit TypesetParagraphStyle(const std::vector<Setting>& settings);
    static std::shared_ptr<TypesetParagraphStyle> make(const std::vector<Setting>& settings) {
        return std::make_shared<TypesetParagraphStyle>(settings);
    }

    // Copies the value into `out` when the setting is present and `size` is its
    // byte width (1 or 8; 8-byte values are doubles); false otherwise.
    bool getValue(Specifier specifier, std::size_t size, void* out) const;
    std::optional<double> number(Specifier specifier) const;
    // The tab stops when that setting is present.
    const std::vector<TextTab>* tabStops() const;
    bool has(Specifier specifier) const { return present_[static_cast<int>(specifier)]; }
    // How many settings are present.
    int settingCount() const;

    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    bool present_[kSpecifierCount] = {};
    double numbers_[kSpecifierCount] = {};
    std::vector<TextTab> tabs_;
};

// Paragraph settings resolved for the typesetter from either form (absent
// settings take the interface kit's defaults).
struct ResolvedParagraph {
    TextAlignment alignment = TextAlignment::Natural;
    double firstLineHeadIndent = 0;
    double headIndent = 0;
    double tailIndent = 0;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
    double lineHeightMultiple = 0;
    double maximumLineHeight = 0;
    double minimumLineHeight = 0;
    double lineSpacing = 0;
    double paragraphSpacing = 0;
    double paragraphSpacingBefore = 0;
    WritingDirection baseWritingDirection = WritingDirection::Natural;
    // Shared: every paragraph of a text holds its settings, most of them the defaults.
    std::shared_ptr<const std::vector<TextTab>> tabStops;
    double defaultTabInterval = 0;

    // From a ParagraphStyle, a TypesetParagraphStyle or nothing (defaults).
    static ResolvedParagraph from(const base::Object* style);
};

} // namespace typeset
