#include "platform/typeset/GlyphOutlines.h"

#include "platform/gfx/AffineTransform.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/FontFace.h"
#include "platform/typeset/TextLine.h"

namespace typeset {

gfx::Path glyphOutline(const Font& font, std::uint32_t glyph) {
    return font.face()->glyphOutline(glyph, font.pointSize());
}

std::vector<GlyphOutline> glyphOutlines(const TextLine& line, gfx::Point baseline) {
    std::vector<GlyphOutline> outlines;
    for (const GlyphRun& run : line.runs()) {
        if (!run.font) continue;
        for (const Glyph& glyph : run.glyphs) {
            GlyphOutline outline;
            outline.font = run.font;
            outline.glyph = glyph.index;
            outline.position = {baseline.x + glyph.x, baseline.y - glyph.y};
            outline.path = glyphOutline(*run.font, glyph.index)
                               .applying(gfx::AffineTransform::translation(outline.position.x, outline.position.y));
            outlines.push_back(std::move(outline));
        }
    }
    return outlines;
}

gfx::Path lineOutline(const TextLine& line, gfx::Point baseline) {
    gfx::Path path;
    for (const GlyphOutline& outline : glyphOutlines(line, baseline)) path.append(outline.path);
    return path;
}

} // namespace typeset
