#include "platform/typeset/StrokedGlyphCache.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Number.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ColorObject.h"
#include "platform/gfx/Context.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/FontFace.h"
#include "platform/typeset/GlyphDrawing.h"
#include "platform/typeset/TypesetLine.h"

namespace typeset {
namespace {

struct OutlineCase {
    std::u16string text;
    double size;
    double strokeWidth;  // attribute value: negative fills and strokes, positive strokes only
    double scaleX, scaleY;
    gfx::Point origin;  // of the baseline, in user space
};

std::string describe(const OutlineCase& c) {
    return "size " + std::to_string(c.size) + " stroke " + std::to_string(c.strokeWidth) + " scale " +
           std::to_string(c.scaleX) + "x" + std::to_string(c.scaleY) + " at " + std::to_string(c.origin.x) + "," +
           std::to_string(c.origin.y);
}

TypesetLinePtr outlinedLine(const OutlineCase& c) {
    TextAttributes attributes(Font::systemFont(c.size), gfx::Color::whiteColor());
    attributes.set(attr::kStrokeWidth, base::Number::make(c.strokeWidth));
    attributes.set(attr::kStrokeColor, gfx::ColorObject::make(gfx::Color::fromRgb(0x102030)));
    return TypesetLine::create(AttributedString(std::u16string_view(c.text), attributes));
}

// The line's glyphs drawn into a clear bitmap through `transform`, with or
// without masks; `snap` first moves each glyph origin to the nearest mask
// phase of the device pixels (for a scaling transform).
gfx::Bitmap drawOutlined(const TypesetLine& line, const OutlineCase& c, const gfx::AffineTransform& transform,
                         bool masks, bool snap = false) {
    gfx::Bitmap bitmap(360, 160);
    bitmap.fill(gfx::Color::clearColor());
    StrokedGlyphCache::forThisThread().setEnabled(masks);
    {
        gfx::Context context(bitmap);
        context.concat(transform);
        for (const auto& run : line.runs()) {
            if (!run->font()) continue;
            GlyphStyle style;
            style.fill = gfx::Color::whiteColor();
            style.stroke = gfx::Color::fromRgb(0x102030);
            style.mode = c.strokeWidth < 0 ? GlyphDrawingMode::FillStroke : GlyphDrawingMode::Stroke;
            style.strokeWidth = std::fabs(c.strokeWidth) * c.size / 100;
            std::vector<gfx::Point> points;
            for (const gfx::Point& p : run->positions()) {
                gfx::Point at{c.origin.x + p.x, c.origin.y - p.y};
                if (snap) {
                    const double phases = StrokedGlyphCache::kPhases;
                    at.x = std::floor(at.x * transform.a * phases + 0.5) / phases / transform.a;
                    at.y = std::floor(at.y * transform.d * phases + 0.5) / phases / transform.d;
                }
                points.push_back(at);
            }
            drawGlyphs(context, *run->font(), run->glyphs().data(), points.data(), points.size(), style);
        }
    }
    StrokedGlyphCache::forThisThread().setEnabled(true);
    return bitmap;
}

struct Difference {
    int largest = 0;       // of any channel, 0...255
    double mean = 0;       // over pixels either drawing inked
    std::size_t inked = 0;
};

Difference compare(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    Difference d;
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const std::uint32_t*>(a.data() + static_cast<std::ptrdiff_t>(y) * a.stride());
        const auto* rb = reinterpret_cast<const std::uint32_t*>(b.data() + static_cast<std::ptrdiff_t>(y) * b.stride());
        for (int x = 0; x < a.width(); ++x) {
            if (ra[x] == 0 && rb[x] == 0) continue;
            ++d.inked;
            int worst = 0;
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((ra[x] >> shift) & 0xff) -
                                                 static_cast<int>((rb[x] >> shift) & 0xff)));
            d.largest = std::max(d.largest, worst);
            total += worst;
        }
    }
    d.mean = d.inked ? total / static_cast<double>(d.inked) : 0;
    return d;
}

class StrokedGlyphCacheTest : public ::testing::Test {
protected:
    void SetUp() override { StrokedGlyphCache::forThisThread().clear(); }
    void TearDown() override { StrokedGlyphCache::forThisThread().clear(); }
};

// Masks stand for the outlines at their phase exactly: glyph origins snapped
// to the phases draw the same without them, but where neighbours' strokes
// overlap (composed one over the other rather than as one outline). Unsnapped,
// an edge moves by an eighth of a pixel at most.
TEST_F(StrokedGlyphCacheTest, MasksDrawWhatStrokingTheOutlinesDraws) {
    const OutlineCase cases[] = {
        {u"Outline Ag", 18, -100.0 * 3 / 18, 2, 2, {4, 40}},
        {u"弹幕描边测试", 18, -100.0 * 3 / 18, 2, 2, {4.3, 40.6}},
        {u"Han 汉字 mixed", 12, -10, 3, 3, {2.13, 30.37}},
        {u"描边", 30, 5, 1, 1, {10.55, 50.2}},
        {u"Round joins WMV", 24, -25, 1.5, 2, {3.7, 45.1}},
        {u"好😀好", 20, -15, 2, 2, {6.25, 38.5}},  // the emoji is a bitmap, never stroked
    };
    for (const OutlineCase& c : cases) {
        auto line = outlinedLine(c);
        const gfx::AffineTransform scale = gfx::AffineTransform::scale(c.scaleX, c.scaleY);
        StrokedGlyphCache::forThisThread().clear();
        gfx::Bitmap masked = drawOutlined(*line, c, scale, true);
        EXPECT_GT(StrokedGlyphCache::forThisThread().count(), 1u) << describe(c);
        Difference snapped = compare(drawOutlined(*line, c, scale, false, true), masked);
        EXPECT_GT(snapped.inked, 500u) << describe(c);
        EXPECT_LE(snapped.largest, 64) << describe(c);
        EXPECT_LE(snapped.mean, 1.5) << describe(c);
        Difference direct = compare(drawOutlined(*line, c, scale, false), masked);
        EXPECT_LE(direct.mean, 255.0 / 16) << describe(c);
        // Again from the filled cache: the same pixels as the first time.
        EXPECT_EQ(compare(masked, drawOutlined(*line, c, scale, true)).largest, 0) << describe(c);
    }
}

TEST_F(StrokedGlyphCacheTest, AColourGlyphIsNeverMasked) {
    OutlineCase c{u"😀😀", 24, -20, 2, 2, {4, 40}};
    auto line = outlinedLine(c);
    ASSERT_TRUE(line->runs().front()->font()->hasColorGlyphs());
    gfx::Bitmap drawn = drawOutlined(*line, c, gfx::AffineTransform::scale(2, 2), true);
    EXPECT_EQ(StrokedGlyphCache::forThisThread().count(), 0u);
    EXPECT_GT(compare(drawn, gfx::Bitmap(360, 160)).inked, 500u);
}

// Masks cannot turn or slant: such contexts stroke the outlines themselves,
// pixel for pixel as without the cache.
TEST_F(StrokedGlyphCacheTest, RotatedOrSkewedContextsStrokeDirectly) {
    OutlineCase c{u"弹幕 Ag", 20, -15, 1, 1, {60, 60}};
    auto line = outlinedLine(c);
    const gfx::AffineTransform turns[] = {
        gfx::AffineTransform::scale(2, 2).concat(gfx::AffineTransform::rotation(0.3)),
        gfx::AffineTransform{2, 0, 0.5, 2, 0, 0},
        gfx::AffineTransform::scale(2, -2).concat(gfx::AffineTransform::translation(0, 160)),
    };
    for (const gfx::AffineTransform& t : turns) {
        gfx::Bitmap direct = drawOutlined(*line, c, t, false);
        gfx::Bitmap through = drawOutlined(*line, c, t, true);
        EXPECT_EQ(StrokedGlyphCache::forThisThread().count(), 0u);
        Difference d = compare(direct, through);
        EXPECT_GT(d.inked, 300u);
        EXPECT_EQ(d.largest, 0);
    }
}

TEST_F(StrokedGlyphCacheTest, KeepsWithinItsBytesDroppingTheLeastRecentlyUsed) {
    auto font = Font::systemFont(18);
    auto line = TypesetLine::create(AttributedString(std::u16string_view(u"一二三四五六七八九十"), TextAttributes(font, std::nullopt)));
    const auto& run = *line->runs().front();
    StrokedGlyphCache cache(1u << 30);
    StrokedGlyphKey key;
    key.face = run.font()->face()->cairoFace();
    key.size = 18;
    key.scaleX = key.scaleY = 2;
    key.strokeWidth = 3;
    key.join = CAIRO_LINE_JOIN_ROUND;
    key.filled = true;
    auto keyOf = [&](std::size_t g) {
        StrokedGlyphKey k = key;
        k.glyph = run.glyphs()[g];
        return k;
    };
    ASSERT_EQ(run.glyphCount(), 10u);
    for (std::size_t g = 0; g < 10; ++g) ASSERT_TRUE(cache.mask(keyOf(g)));
    ASSERT_EQ(cache.count(), 10u);
    const std::size_t each = cache.bytes() / 10;
    cache.mask(keyOf(0));  // used again: now the most recent
    cache.setByteLimit(each * 4);
    EXPECT_LE(cache.bytes(), each * 4 + each / 2);
    EXPECT_TRUE(cache.contains(keyOf(0)));
    EXPECT_TRUE(cache.contains(keyOf(9)));
    EXPECT_FALSE(cache.contains(keyOf(1)));
    // A held mask outlives its eviction.
    auto held = cache.mask(keyOf(5));
    cache.setByteLimit(0);
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
    ASSERT_TRUE(held && held->stroke());
    EXPECT_GT(cairo_image_surface_get_width(held->stroke()), 36);
}

TEST_F(StrokedGlyphCacheTest, EachThreadDrawsFromItsOwnCache) {
    StrokedGlyphCache* here = &StrokedGlyphCache::forThisThread();
    StrokedGlyphCache* there = nullptr;
    std::thread([&] { there = &StrokedGlyphCache::forThisThread(); }).join();
    EXPECT_NE(here, there);
}

} // namespace
} // namespace typeset
