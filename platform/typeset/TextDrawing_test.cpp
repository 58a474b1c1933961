#include <cairo.h>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageContext.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/FontFace.h"
#include "platform/typeset/GlyphDrawing.h"
#include "platform/typeset/StrokedGlyphCache.h"
#include "platform/typeset/TypesetLine.h"

namespace typeset {
namespace {

constexpr double kDrawScale = 2;

// Alpha of a pixel, 0...255, read straight from the surface.
int alphaAt(cairo_surface_t* surface, int x, int y) {
    cairo_surface_flush(surface);
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface) || y >= cairo_image_surface_get_height(surface))
        return 0;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8) return data[y * stride + x];
    return static_cast<int>(reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] >> 24);
}

struct GlyphSample {
    std::shared_ptr<const Font> font;
    std::vector<std::uint32_t> glyphs;
    std::vector<gfx::Point> offsets;  // from the baseline start, y down
};

GlyphSample sampleGlyphs(std::u16string_view text, double size) {
    GlyphSample sample;
    auto line = TypesetLine::create(AttributedString(text, TextAttributes(Font::systemFont(size), std::nullopt)));
    for (const auto& run : line->runs()) {
        sample.font = run->font();
        for (std::size_t g = 0; g < run->glyphCount(); ++g) {
            sample.glyphs.push_back(run->glyphs()[g]);
            sample.offsets.push_back({run->positions()[g].x, -run->positions()[g].y});
        }
    }
    return sample;
}

// The glyphs' coverage drawn by plain Cairo: the independent reference.
cairo_surface_t* referenceMask(const GlyphSample& sample, int width, int height, const cairo_matrix_t& matrix,
                               gfx::Point baseline) {
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cr = cairo_create(mask);
    cairo_set_matrix(cr, &matrix);
    cairo_set_font_face(cr, sample.font->face()->cairoFace());
    cairo_set_font_size(cr, sample.font->pointSize());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    std::vector<cairo_glyph_t> glyphs;
    for (std::size_t i = 0; i < sample.glyphs.size(); ++i)
        glyphs.push_back({sample.glyphs[i], baseline.x + sample.offsets[i].x, baseline.y + sample.offsets[i].y});
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    cairo_destroy(cr);
    cairo_surface_flush(mask);
    return mask;
}

void drawSample(gfx::Context& context, const GlyphSample& sample, gfx::Point baseline, const GlyphStyle& style) {
    std::vector<gfx::Point> points;
    for (const auto& offset : sample.offsets) points.push_back(baseline + offset);
    drawGlyphs(context, *sample.font, sample.glyphs.data(), points.data(), sample.glyphs.size(), style);
}

// Largest difference in alpha between two surfaces of one size.
int largestAlphaDifference(cairo_surface_t* a, cairo_surface_t* b, int width, int height, int* coverage = nullptr) {
    int worst = 0;
    if (coverage) *coverage = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int ea = alphaAt(a, x, y), eb = alphaAt(b, x, y);
            worst = std::max(worst, std::abs(ea - eb));
            if (coverage && eb > 0) ++*coverage;
        }
    return worst;
}

TEST(TextDrawingTest, BaseSpaceShadowLiesFourPixelsBelowAtTwiceScaleFlippedOrNot) {
    const auto sample = sampleGlyphs(u"影子Ag", 20);
    const int width = 100 * 2, height = 40 * 2;
    for (bool flipped : {false, true}) {
        gfx::ImageContext image({100, 40}, false, kDrawScale);
        auto& context = image.context();
        cairo_matrix_t matrix;
        cairo_matrix_init_scale(&matrix, kDrawScale, kDrawScale);
        if (flipped) {
            context.translate(0, 40);
            context.scale(1, -1);
            cairo_matrix_translate(&matrix, 0, 40);
            cairo_matrix_scale(&matrix, 1, -1);
        }
        // Glyphs 65,535 pt off to the right; only the shadow, moved back, lands.
        const double away = 65535 + 100;
        context.setShadowInBaseSpace({-away, 2}, 0, gfx::Color::blackColor());
        drawSample(context, sample, {5 + away, flipped ? 12.0 : 28.0}, GlyphStyle{});
        // Reference: the glyphs where the shadow should be, 4 px lower on the picture.
        cairo_matrix_t shifted = matrix;
        shifted.y0 += 4;
        cairo_surface_t* reference = referenceMask(sample, width, height, shifted, {5, flipped ? 12.0 : 28.0});
        int coverage = 0;
        EXPECT_LE(largestAlphaDifference(image.bitmap().cairoSurface(), reference, width, height, &coverage), 4)
            << (flipped ? "flipped" : "upright");
        EXPECT_GT(coverage, 200);
        cairo_surface_destroy(reference);
    }
}

TEST(TextDrawingTest, GlyphsFillStrokeAndTurnLikePlainCairo) {
    const auto sample = sampleGlyphs(u"ABC", 24);
    const int width = 120 * 2, height = 60 * 2;
    struct Case {
        GlyphDrawingMode mode;
        bool quarterTurn;
    };
    for (Case c : {Case{GlyphDrawingMode::Fill, false}, Case{GlyphDrawingMode::Stroke, false},
                   Case{GlyphDrawingMode::FillStroke, false}, Case{GlyphDrawingMode::Fill, true}}) {
        gfx::ImageContext image({120, 60}, false, kDrawScale);
        GlyphStyle style;
        style.mode = c.mode;
        style.strokeWidth = 1.5;
        if (c.quarterTurn) style.glyphTransform = gfx::AffineTransform::rotation(std::numbers::pi / 2);
        // Outlines stroked here, not cached masks at quarter pixels: the modes themselves are compared.
        StrokedGlyphCache::forThisThread().setEnabled(false);
        drawSample(image.context(), sample, {10, 40}, style);
        StrokedGlyphCache::forThisThread().setEnabled(true);

        cairo_surface_t* reference = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
        cairo_t* cr = cairo_create(reference);
        cairo_scale(cr, kDrawScale, kDrawScale);
        cairo_set_font_face(cr, sample.font->face()->cairoFace());
        cairo_set_font_size(cr, sample.font->pointSize());
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
        cairo_set_line_width(cr, 1.5);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        for (std::size_t i = 0; i < sample.glyphs.size(); ++i) {
            cairo_save(cr);
            cairo_translate(cr, 10 + sample.offsets[i].x, 40 + sample.offsets[i].y);
            if (c.quarterTurn) cairo_rotate(cr, std::numbers::pi / 2);
            cairo_glyph_t glyph{sample.glyphs[i], 0, 0};
            if (c.mode == GlyphDrawingMode::Fill) cairo_show_glyphs(cr, &glyph, 1);
            if (c.mode != GlyphDrawingMode::Fill) cairo_glyph_path(cr, &glyph, 1);
            if (c.mode == GlyphDrawingMode::Stroke) cairo_stroke(cr);
            if (c.mode == GlyphDrawingMode::FillStroke) {
                cairo_fill_preserve(cr);
                cairo_stroke(cr);
            }
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        int coverage = 0;
        EXPECT_LE(largestAlphaDifference(image.bitmap().cairoSurface(), reference, width, height, &coverage), 4)
            << static_cast<int>(c.mode) << " turned " << c.quarterTurn;
        EXPECT_GT(coverage, 300);
        cairo_surface_destroy(reference);
    }
}

TEST(TextDrawingTest, ColourGlyphsDrawInColourWhateverTheMode) {
    const auto sample = sampleGlyphs(u"\U0001F600", 32);
    ASSERT_TRUE(sample.font->hasColorGlyphs());
    gfx::ImageContext image({50, 50}, false, 1);
    GlyphStyle style;
    style.mode = GlyphDrawingMode::Stroke;
    drawSample(image.context(), sample, {5, 40}, style);
    int coloured = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            auto p = image.bitmap().pixel(x, y);
            if (p.alpha > 0.9 && std::abs(p.red - p.blue) > 0.3) ++coloured;
        }
    EXPECT_GT(coloured, 100);
}

TEST(TextDrawingTest, InnerShadowIsGlyphCoverageTimesTheShadowOfTheRectangleWithoutGlyphs) {
    const auto sample = sampleGlyphs(u"内影", 40);
    const int width = 100 * 2, height = 60 * 2;
    const gfx::Rect box{4, 4, 92, 52};
    const gfx::Color colour{0, 0, 1, 0.6};
    const gfx::Point baseline{8, 46};
    gfx::ImageContext image({100, 60}, false, kDrawScale);
    auto& context = image.context();
    // Something outside the glyphs that must stay untouched.
    context.setFillColor(gfx::Color::redColor());
    context.fillRect({0, 0, 100, 2});

    context.save();
    context.clearShadow();
    context.setAlpha(colour.alpha);
    context.clipToRect(box);
    context.beginTransparencyLayer();
    {
        context.setShadowInBaseSpace({0, 3}, 0, colour.withAlpha(1));
        context.setFillColor(colour.withAlpha(1));
        context.beginTransparencyLayer();  // ends casting the shadow of the rectangle without the glyphs
        {
            drawSample(context, sample, baseline, GlyphStyle{});
            context.setBlendMode(gfx::BlendMode::SourceOut);
            context.fillRect(box);
        }
        context.endTransparencyLayer();
        context.clearShadow();
        context.setBlendMode(gfx::BlendMode::DestinationIn);
        context.beginTransparencyLayer();  // keeps what lies inside the glyphs
        drawSample(context, sample, baseline, GlyphStyle{});
        context.endTransparencyLayer();
    }
    context.endTransparencyLayer();
    context.restore();

    // Hand-computed: G = glyph coverage, S = (box minus G) moved 3 pt (6 px) down.
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, kDrawScale, kDrawScale);
    cairo_surface_t* glyphs = referenceMask(sample, width, height, matrix, baseline);
    int compared = 0, off = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double g = alphaAt(glyphs, x, y) / 255.0;
            int sy = y - 6;
            bool inBox = x >= 8 && x < 192 && sy >= 8 && sy < 112;
            double s = inBox ? 1 - alphaAt(glyphs, x, sy) / 255.0 : 0;
            bool inClip = x >= 8 && x < 192 && y >= 8 && y < 112;
            double expected = inClip ? colour.alpha * g * s : 0;
            if (y < 4) continue;  // the red band, checked below
            int got = alphaAt(image.bitmap().cairoSurface(), x, y);
            ++compared;
            // Partly covered edge pixels compose a little differently than the product.
            if (std::abs(got - expected * 255) > 40) ++off;
            if (g == 0) {
                EXPECT_EQ(got, 0) << x << "," << y;  // nothing changes outside the glyphs
            }
        }
    EXPECT_LT(off, compared / 200);
    auto band = image.bitmap().pixel(50, 1);
    EXPECT_NEAR(band.red, 1, 0.01);
    EXPECT_NEAR(band.alpha, 1, 0.01);
    cairo_surface_destroy(glyphs);
}

TEST(TextDrawingTest, NestedLayersEndWithTheStateThatBeganThem) {
    gfx::ImageContext image({20, 20}, false, 1);
    auto& context = image.context();
    context.setAlpha(0.5);
    context.setShadowInBaseSpace({0, 4}, 0, gfx::Color::blackColor());
    context.beginTransparencyLayer();
    context.setAlpha(1);
    context.setBlendMode(gfx::BlendMode::Multiply);
    context.beginTransparencyLayer();
    context.setFillColor(gfx::Color::redColor());
    context.setBlendMode(gfx::BlendMode::Normal);
    context.fillRect({2, 2, 6, 6});
    context.fillRect({4, 4, 6, 6});  // overlapping: one shadow for the layer, not one per shape
    context.endTransparencyLayer();
    context.endTransparencyLayer();
    EXPECT_EQ(context.alpha(), 0.5);
    EXPECT_TRUE(context.hasShadow());
    auto shape = image.bitmap().pixel(3, 3);
    EXPECT_NEAR(shape.alpha, 0.5, 0.02);  // the outer alpha, applied once
    auto shadowOnly = image.bitmap().pixel(5, 13);
    EXPECT_NEAR(shadowOnly.alpha, 0.5, 0.02);
    EXPECT_NEAR(shadowOnly.red, 0, 0.02);
    auto underBoth = image.bitmap().pixel(5, 7);  // red over its own shadow, faded once
    EXPECT_NEAR(underBoth.alpha, 0.5, 0.02);
    EXPECT_NEAR(underBoth.red, 1, 0.02);
}

} // namespace
} // namespace typeset
