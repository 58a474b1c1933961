#include "platform/typeset/TextLine.h"

#include <algorithm>
#include <cairo.h>
#include <hb.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include "platform/gfx/Context.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/FontFace.h"
#include "platform/typeset/Utf8.h"

namespace typeset {
namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kEmojiVariationSelector = 0xFE0F;
constexpr double kTextLineDefaultFontSize = 17;

bool hasProperty(char32_t c, UProperty property) { return u_hasBinaryProperty(static_cast<UChar32>(c), property); }

// Characters that belong to the character before them and must use its font:
// combining marks, variation selectors, skin tones, emoji tags.
bool attachesToPrevious(char32_t c) {
    if (c == kZeroWidthJoiner || (c >= 0xE0020 && c <= 0xE007F)) return true;
    if (hasProperty(c, UCHAR_VARIATION_SELECTOR) || hasProperty(c, UCHAR_EMOJI_MODIFIER)) return true;
    auto type = u_charType(static_cast<UChar32>(c));
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK;
}

bool isCommonScript(char32_t c) {
    UErrorCode status = U_ZERO_ERROR;
    auto script = uscript_getScript(static_cast<UChar32>(c), &status);
    return U_SUCCESS(status) && (script == USCRIPT_COMMON || script == USCRIPT_INHERITED);
}

struct FontItem {
    std::shared_ptr<const Font> font;
    std::size_t start;  // character indexes
    std::size_t end;
};

// Splits the characters into stretches that one font can draw.
std::vector<FontItem> itemize(const std::vector<DecodedCharacter>& characters, const std::shared_ptr<const Font>& primary) {
    std::vector<FontItem> items;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        char32_t c = characters[i].codepoint;
        bool afterJoiner = i > 0 && characters[i - 1].codepoint == kZeroWidthJoiner;
        bool pairsRegionalIndicator = i > 0 && hasProperty(c, UCHAR_REGIONAL_INDICATOR) &&
                                      hasProperty(characters[i - 1].codepoint, UCHAR_REGIONAL_INDICATOR);
        if (!items.empty() && (attachesToPrevious(c) || afterJoiner || pairsRegionalIndicator)) {
            items.back().end = i + 1;
            continue;
        }
        bool wantsEmoji = hasProperty(c, UCHAR_EMOJI_PRESENTATION) ||
                          (i + 1 < characters.size() && characters[i + 1].codepoint == kEmojiVariationSelector);
        // Spaces and punctuation stay with the font around them when it can draw them.
        if (!items.empty() && !wantsEmoji && isCommonScript(c) && items.back().font->hasGlyph(c)) {
            items.back().end = i + 1;
            continue;
        }
        std::shared_ptr<const Font> font = primary->fallbackFor(c, wantsEmoji);
        if (!items.empty() && items.back().font == font)
            items.back().end = i + 1;
        else
            items.push_back({std::move(font), i, i + 1});
    }
    return items;
}

} // namespace

TextLine::TextLine(std::string_view text, std::shared_ptr<const Font> font) : text_(text), font_(std::move(font)) {
    if (!font_) font_ = Font::systemFont(kTextLineDefaultFontSize);
    if (!font_) return;  // no fonts installed: an empty line rather than a crash
    shape();
}

void TextLine::shape() {
    ascent_ = font_->ascent();
    descent_ = font_->descent();
    auto characters = decodeUtf8(text_);
    if (characters.empty()) return;

    // HarfBuzz gets the decoded characters so that its clusters are our character
    // indexes, whatever the bytes were.
    std::vector<std::uint32_t> codepoints;
    codepoints.reserve(characters.size());
    for (const auto& c : characters) codepoints.push_back(c.codepoint);

    hb_buffer_t* buffer = hb_buffer_create();
    double penX = 0;
    for (const FontItem& item : itemize(characters, font_)) {
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_codepoints(buffer, codepoints.data(), static_cast<int>(codepoints.size()),
                                 static_cast<unsigned>(item.start), static_cast<int>(item.end - item.start));
        hb_buffer_guess_segment_properties(buffer);
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_shape(item.font->harfBuzzFont(), buffer, nullptr, 0);

        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        constexpr double unit = 1.0 / Font::kShapingUnitsPerPoint;

        GlyphRun run;
        run.font = item.font;
        run.x = penX;
        run.textStart = characters[item.start].offset;
        run.textEnd = characters[item.end - 1].offset + characters[item.end - 1].length;
        run.glyphs.reserve(count);
        for (unsigned g = 0; g < count; ++g) {
            Glyph glyph;
            glyph.index = infos[g].codepoint;
            glyph.x = penX + positions[g].x_offset * unit;
            glyph.y = positions[g].y_offset * unit;
            glyph.advance = positions[g].x_advance * unit;
            glyph.cluster = characters[std::min<std::size_t>(infos[g].cluster, characters.size() - 1)].offset;
            penX += glyph.advance;
            run.glyphs.push_back(glyph);
        }
        run.width = penX - run.x;
        ascent_ = std::max(ascent_, item.font->ascent());
        descent_ = std::max(descent_, item.font->descent());
        runs_.push_back(std::move(run));
    }
    hb_buffer_destroy(buffer);
    width_ = penX;
}

gfx::Rect TextLine::boundsAt(gfx::Point baseline) const {
    return {baseline.x, baseline.y - ascent_, width_, ascent_ + descent_};
}

void TextLine::draw(gfx::Context& context, gfx::Point baseline, const gfx::Color& color) const {
    if (runs_.empty()) return;
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    // Positions come from the shaper; hinted metrics would disagree with them.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);

    std::vector<cairo_glyph_t> glyphs;
    for (const GlyphRun& run : runs_) {
        cairo_set_font_face(cr, run.font->face()->cairoFace());
        cairo_set_font_size(cr, run.font->pointSize());
        glyphs.clear();
        for (const Glyph& glyph : run.glyphs)
            glyphs.push_back({glyph.index, baseline.x + glyph.x, baseline.y - glyph.y});
        // Outlines take the context's line width and join; colour glyphs have none.
        if (context.textDrawingMode() == gfx::TextDrawingMode::Stroke && !run.font->hasColorGlyphs()) {
            cairo_new_path(cr);
            cairo_glyph_path(cr, glyphs.data(), static_cast<int>(glyphs.size()));
            cairo_stroke(cr);
        } else {
            cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
        }
    }
    cairo_restore(cr);
}

} // namespace typeset
