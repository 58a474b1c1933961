#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Object.h"
#include "platform/typeset/FontWeight.h"

typedef struct hb_font_t hb_font_t;

namespace typeset {

class FontFace;

// A face at a size in points. Fonts are shared and immutable; the same face,
// size and weight give the same object.
class Font : public base::Object {
public:
    // The family the interface is set in: a Chinese sans-serif that also has Latin.
    static constexpr std::string_view kSystemFamily = "Noto Sans CJK SC";

    // The installed face closest to `family` (fontconfig substitutes when it is missing).
    // Nothing only when the machine has no fonts at all.
    static std::shared_ptr<Font> create(std::string_view family, double size, FontWeight weight = FontWeight::Regular);
    static std::shared_ptr<Font> create(std::shared_ptr<FontFace> face, double size, FontWeight weight);
    static std::shared_ptr<Font> systemFont(double size);
    static std::shared_ptr<Font> boldSystemFont(double size);

    Font(std::shared_ptr<FontFace> face, double size, FontWeight weight);
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

    std::shared_ptr<Font> withSize(double size) const;

    const std::shared_ptr<FontFace>& face() const { return face_; }
    const std::string& familyName() const;
    double pointSize() const { return size_; }
    FontWeight weight() const { return weight_; }

    double ascent() const;   // positive, above the baseline
    double descent() const;  // positive, below the baseline
    double leading() const;
    double lineHeight() const { return ascent() + descent() + leading(); }
    double xHeight() const;
    double underlinePosition() const;   // negative: below the baseline
    double underlineThickness() const;
    // The face has colour glyphs (emoji): drawn as images, not outlines.
    bool hasColorGlyphs() const;
    // Trait bits as the phone platform numbers them: italic 1, bold 2, colour glyphs 1 << 13
    // (symbolicTraits() below gives them, with monospace).
    static constexpr unsigned kTraitItalic = 1u << 0;
    static constexpr unsigned kTraitBold = 1u << 1;
    static constexpr unsigned kTraitColorGlyphs = 1u << 13;

    bool hasGlyph(char32_t codepoint) const;
    // The font of this size to draw `codepoint` with when this one lacks it:
    // this font when it has the glyph, else an installed face that does (a colour
    // face first when `preferColor`), else this font (which draws a missing-glyph box).
    // Cached per font and code point.
    std::shared_ptr<const Font> fallbackFor(char32_t codepoint, bool preferColor = false) const;

    // HarfBuzz font scaled so one unit is 1/kShapingUnitsPerPoint of a point.
    hb_font_t* harfBuzzFont() const { return hbFont_; }
    static constexpr int kShapingUnitsPerPoint = 64;

    // --- The font object: names, traits and variants (FontVariants.cpp)

    // Symbolic trait bits, numbered as the phone numbers them.
    enum SymbolicTrait : std::uint32_t {
        TraitItalic = 1u << 0,
        TraitBold = 1u << 1,
        TraitMonoSpace = 1u << 10,
        TraitColorGlyphs = 1u << 13,
    };
    enum class TextStyle { Title1, Title2, Title3, Headline, Subheadline, Body, Callout, Footnote, Caption1, Caption2 };

    // The face with that PostScript name (registered fonts included); nothing when none has it.
    static std::shared_ptr<Font> withPostScriptName(std::string_view name, double size);
    // The system font at the style's size and weight (body: 17 points, regular).
    static std::shared_ptr<Font> preferredFont(TextStyle style);
    // The weight trait on the phone's scale -1...1 (regular 0, medium 0.23, bold 0.4, light -0.4).
    static double weightTraitOfWeightClass(int weightClass);

    const std::string& postScriptName() const;
    // Italic and bold include synthesis; monospace and colour glyphs come from the face.
    std::uint32_t symbolicTraits() const;
    double weightTrait() const;
    // The face of this font's family with exactly the bold and italic bits of
    // `traits` (other bits are ignored), at this size; drawn emboldened or
    // slanted when the family has no such face, so the traits asked for hold.
    std::shared_ptr<Font> withSymbolicTraits(std::uint32_t traits) const;

private:
    std::shared_ptr<const Font> lookUpFallback(char32_t codepoint, bool preferColor) const;

    std::shared_ptr<FontFace> face_;
    double size_;
    FontWeight weight_;
    hb_font_t* hbFont_ = nullptr;
    struct FallbackCache;
    std::unique_ptr<FallbackCache> fallbacks_;
};

} // namespace typeset
