#include "app/Tools/Category/BezierPathQVAdd.h"

#include "platform/gfx/AffineTransform.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/GlyphOutlines.h"
#include "platform/typeset/TextLine.h"

std::optional<gfx::Path> bezierPathWithText(std::string_view text, const std::shared_ptr<const typeset::Font>& font) {
    if (!font) return std::nullopt;
    if (text.empty()) return gfx::Path();
    typeset::TextLine line(text, font);
    // The glyph outlines already run top-down from the baseline, which is what
    // flipping the upward outlines gives; what is left is the move down by the box's height.
    gfx::Path path = typeset::lineOutline(line);
    double height = path.bounds().height();
    path.apply(gfx::AffineTransform::translation(0, height));
    return path;
}
