#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Point.h"
#include "platform/gfx/Rect.h"
#include "platform/typeset/GlyphRun.h"

namespace gfx {
class Context;
}

namespace typeset {

class Font;

// One line of text shaped with HarfBuzz, left to right as written. Characters the
// font lacks are drawn with an installed font that has them (Chinese, emoji, ...),
// chosen per character.
class TextLine {
public:
    TextLine() = default;
    // Invalid UTF-8 draws as replacement characters; a null font means the system font at 17 pt.
    TextLine(std::string_view text, std::shared_ptr<const Font> font);

    const std::string& text() const { return text_; }
    const std::shared_ptr<const Font>& font() const { return font_; }
    const std::vector<GlyphRun>& runs() const { return runs_; }

    double width() const { return width_; }
    // The largest ascent and descent of the fonts the line uses (positive numbers).
    double ascent() const { return ascent_; }
    double descent() const { return descent_; }
    double height() const { return ascent_ + descent_; }
    // The line's box when drawn at `baseline`.
    gfx::Rect boundsAt(gfx::Point baseline) const;

    // Draws with the baseline's left end at `baseline` (y grows downwards).
    void draw(gfx::Context& context, gfx::Point baseline, const gfx::Color& color) const;

private:
    void shape();

    std::string text_;
    std::shared_ptr<const Font> font_;
    std::vector<GlyphRun> runs_;
    double width_ = 0;
    double ascent_ = 0;
    double descent_ = 0;
};

} // namespace typeset
