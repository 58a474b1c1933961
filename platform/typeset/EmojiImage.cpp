#include "platform/typeset/EmojiImage.h"

#include <cairo.h>

#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageContext.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextLine.h"

namespace typeset {
namespace {

constexpr std::string_view kEmojiFamily = "Noto Color Emoji";

// The top of the ink of `line` drawn with its baseline at y = 0 (negative: above it).
double inkTop(const TextLine& line) {
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    {
        cairo_t* cr = cairo_create(recording);
        gfx::Context context(cr);
        cairo_destroy(cr);
        line.draw(context, {0, 0}, gfx::Color::blackColor());
    }
    double x, y, width, height;
    cairo_recording_surface_ink_extents(recording, &x, &y, &width, &height);
    cairo_surface_destroy(recording);
    return height > 0 ? y : -line.ascent();
}

} // namespace

std::shared_ptr<gfx::Image> emojiImage(std::string_view text, double size, double scale) {
    if (text.empty() || size < 1) return nullptr;
    auto font = Font::create(kEmojiFamily, size);
    if (!font) return nullptr;
    TextLine line(text, font);
    double top = inkTop(line);
    gfx::ImageContext canvas({size, size}, false, scale);
    if (!canvas.isValid()) return nullptr;
    line.draw(canvas.context(), {0, -top}, gfx::Color::blackColor());
    return canvas.image();
}

} // namespace typeset
