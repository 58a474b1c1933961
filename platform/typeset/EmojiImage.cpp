#include "platform/typeset/EmojiImage.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageContext.h"
#include "platform/typeset/Font.h"

namespace typeset {
namespace {

constexpr std::string_view kEmojiFamily = "Noto Color Emoji";

// The box of the pixels `line` really covers, relative to its baseline's
// left end, drawn on a one-unit-per-pixel canvas; empty when nothing shows.
// Colour glyphs are bitmaps with clear margins of their own, so the box the
// font reports for a glyph is larger than what is seen.
gfx::Rect visibleInk(const TextLine& line, double fontSize) {
    // The emoji font reports no ascent or descent: leave room by its size.
    const double margin = std::ceil(std::max(line.height(), fontSize) * 1.5) + 2;
    const int width = int(std::ceil(line.width() + 2 * margin));
    const int height = int(std::ceil(2 * margin));
    gfx::Bitmap canvas(width, height);
    if (canvas.isEmpty()) return {};
    const gfx::Point baseline{margin, margin};
    {
        gfx::Context context(canvas);
        line.draw(context, baseline, gfx::Color::blackColor());
    }
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if ((canvas.rawPixel(x, y) >> 24) == 0) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (right < 0) return {};
    return {left - baseline.x, top - baseline.y, double(right - left + 1), double(bottom - top + 1)};
}

} // namespace

std::optional<FittedEmoji> fitEmojiLine(std::string_view text, double side) {
    if (text.empty() || side < 1) return std::nullopt;
    auto font = Font::create(kEmojiFamily, side);
    if (!font) return std::nullopt;
    TextLine line(text, font);
    gfx::Rect ink = visibleInk(line, side);
    if (ink.size.width <= 0 || ink.size.height <= 0) {
        // Nothing drawn (no glyph): keep the line's own box at the top left.
        double ascent = line.ascent();
        return FittedEmoji{std::move(line), {0, ascent}};
    }
    double fontSize = side;
    // Bitmap strikes scale with the size, but their edges land on whole
    // pixels: shrink by the ratio, then measure again until the ink fits.
    for (int attempt = 0; attempt < 6 && (ink.size.width > side || ink.size.height > side); ++attempt) {
        fontSize *= std::min(side / ink.size.width, side / ink.size.height);
        if (attempt > 0) fontSize *= 0.99;
        auto smaller = Font::create(kEmojiFamily, fontSize);
        if (!smaller) return std::nullopt;
        line = TextLine(text, smaller);
        ink = visibleInk(line, fontSize);
    }
    // Centred on whole pixels, so the two margins differ by one at most.
    gfx::Point baseline{std::round((side - ink.size.width) / 2) - ink.origin.x,
                        std::round((side - ink.size.height) / 2) - ink.origin.y};
    return FittedEmoji{std::move(line), baseline};
}

std::shared_ptr<gfx::Image> emojiImage(std::string_view text, double size, double scale) {
    if (text.empty() || size < 1 || !(scale > 0)) return nullptr;
    // Fitted in device pixels, where the ink's edges are measured.
    const double pixels = std::floor(size * scale);
    auto fitted = fitEmojiLine(text, pixels);
    if (!fitted) return nullptr;
    gfx::ImageContext canvas({size, size}, false, scale);
    if (!canvas.isValid()) return nullptr;
    canvas.context().scale(1 / scale, 1 / scale);
    fitted->line.draw(canvas.context(), fitted->baseline, gfx::Color::blackColor());
    return canvas.image();
}

} // namespace typeset
