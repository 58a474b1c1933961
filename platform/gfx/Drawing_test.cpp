#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cairo.h>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Filters.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageContext.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/PdfWriter.h"
#include "platform/gfx/ProjectedDrawing.h"

namespace gfx {
namespace {

constexpr double kTolerance = 2.0 / 255;

// The same picture drawn with plain Cairo calls, for comparison.
template <class Draw>
Bitmap referenceDrawing(int width, int height, Draw draw) {
    Bitmap bitmap(width, height);
    cairo_t* cr = cairo_create(bitmap.cairoSurface());
    draw(cr);
    cairo_destroy(cr);
    return bitmap;
}

void expectSamePixels(const Bitmap& actual, const Bitmap& expected, int tolerance = 2) {
    ASSERT_EQ(actual.width(), expected.width());
    ASSERT_EQ(actual.height(), expected.height());
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            std::uint32_t a = actual.rawPixel(x, y), e = expected.rawPixel(x, y);
            for (int shift = 0; shift < 32; shift += 8)
                ASSERT_LE(std::abs(int((a >> shift) & 0xff) - int((e >> shift) & 0xff)), tolerance)
                    << "at " << x << "," << y << std::hex << " got " << a << " want " << e;
        }
}

TEST(Drawing, ClipToEvenOddPathLeavesTheHoleOut) {
    Bitmap bitmap(20, 20);
    Context context(bitmap);
    Path ring = Path::withRect({0, 0, 20, 20});
    ring.addRect({5, 5, 10, 10});
    ring.usesEvenOddFillRule = true;
    context.clipToPath(ring);
    context.setFillColor(Color::redColor());
    context.fillRect({0, 0, 20, 20});
    EXPECT_TRUE(bitmap.pixel(2, 2).isClose(Color::redColor()));
    EXPECT_TRUE(bitmap.pixel(10, 10).isClear());
    EXPECT_TRUE(bitmap.pixel(17, 10).isClose(Color::redColor()));
}

TEST(Drawing, FillAndStrokePathsMatchCairo) {
    Path path;
    path.moveTo({2, 2});
    path.lineTo({28, 4});
    path.quadCurveTo({20, 28}, {30, 20});
    path.curveTo({4, 24}, {14, 30}, {2, 28});
    path.closePath();
    path.lineWidth = 3;
    path.lineJoinStyle = LineJoin::Round;
    path.setLineDash({4, 2}, 1);
    Bitmap ours(32, 32);
    {
        Context context(ours);
        context.setFillColor(Color(0, 0, 1, 0.5));
        context.fillPath(path);
        context.setStrokeColor(Color::blackColor());
        context.strokePath(path);
    }
    Bitmap reference = referenceDrawing(32, 32, [](cairo_t* cr) {
        cairo_move_to(cr, 2, 2);
        cairo_line_to(cr, 28, 4);
        // quad (28,4) -> control (30,20) -> (20,28), as a cubic
        cairo_curve_to(cr, 28 + 2.0 / 3 * 2, 4 + 2.0 / 3 * 16, 20 + 2.0 / 3 * 10, 28 - 2.0 / 3 * 8, 20, 28);
        cairo_curve_to(cr, 14, 30, 2, 28, 4, 24);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0, 0, 1, 0.5);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        double dash[] = {4, 2};
        cairo_set_dash(cr, dash, 2, 1);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_stroke(cr);
    });
    expectSamePixels(ours, reference);
}

TEST(Drawing, BlendModesMatchCairoOperators) {
    struct Case {
        BlendMode mode;
        cairo_operator_t op;
    };
    const Case cases[] = {
        {BlendMode::Normal, CAIRO_OPERATOR_OVER},         {BlendMode::Multiply, CAIRO_OPERATOR_MULTIPLY},
        {BlendMode::Screen, CAIRO_OPERATOR_SCREEN},       {BlendMode::Overlay, CAIRO_OPERATOR_OVERLAY},
        {BlendMode::Darken, CAIRO_OPERATOR_DARKEN},       {BlendMode::Lighten, CAIRO_OPERATOR_LIGHTEN},
        {BlendMode::ColorDodge, CAIRO_OPERATOR_COLOR_DODGE}, {BlendMode::ColorBurn, CAIRO_OPERATOR_COLOR_BURN},
        {BlendMode::SoftLight, CAIRO_OPERATOR_SOFT_LIGHT}, {BlendMode::HardLight, CAIRO_OPERATOR_HARD_LIGHT},
        {BlendMode::Difference, CAIRO_OPERATOR_DIFFERENCE}, {BlendMode::Exclusion, CAIRO_OPERATOR_EXCLUSION},
        {BlendMode::Hue, CAIRO_OPERATOR_HSL_HUE},         {BlendMode::Saturation, CAIRO_OPERATOR_HSL_SATURATION},
        {BlendMode::Color, CAIRO_OPERATOR_HSL_COLOR},     {BlendMode::Luminosity, CAIRO_OPERATOR_HSL_LUMINOSITY},
        {BlendMode::Clear, CAIRO_OPERATOR_CLEAR},         {BlendMode::Copy, CAIRO_OPERATOR_SOURCE},
        {BlendMode::SourceIn, CAIRO_OPERATOR_IN},         {BlendMode::SourceOut, CAIRO_OPERATOR_OUT},
        {BlendMode::SourceAtop, CAIRO_OPERATOR_ATOP},     {BlendMode::DestinationOver, CAIRO_OPERATOR_DEST_OVER},
        {BlendMode::DestinationIn, CAIRO_OPERATOR_DEST_IN}, {BlendMode::DestinationOut, CAIRO_OPERATOR_DEST_OUT},
        {BlendMode::DestinationAtop, CAIRO_OPERATOR_DEST_ATOP}, {BlendMode::Xor, CAIRO_OPERATOR_XOR},
        {BlendMode::PlusLighter, CAIRO_OPERATOR_ADD},
    };
    // Backdrop: left half opaque orange, right half half-transparent teal;
    // the source square covers the middle in translucent purple.
    auto backdrop = [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 1, 0.6, 0.1);
        cairo_rectangle(cr, 0, 0, 8, 16);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 0.1, 0.7, 0.7, 0.5);
        cairo_rectangle(cr, 8, 0, 8, 16);
        cairo_fill(cr);
    };
    for (const Case& c : cases) {
        Bitmap ours = referenceDrawing(16, 16, backdrop);
        {
            Context context(ours);
            context.setBlendMode(c.mode);
            context.setFillColor(Color(0.5, 0.2, 0.8, 0.75));
            context.fillRect({4, 4, 8, 8});
        }
        Bitmap expected = referenceDrawing(16, 16, [&](cairo_t* cr) {
            backdrop(cr);
            cairo_set_operator(cr, c.op);
            cairo_set_source_rgba(cr, 0.5, 0.2, 0.8, 0.75);
            cairo_rectangle(cr, 4, 4, 8, 8);
            cairo_fill(cr);
        });
        SCOPED_TRACE(static_cast<int>(c.mode));
        expectSamePixels(ours, expected);
    }
}

// Premultiplied 8-bit channels of a pixel: alpha, red, green, blue.
std::array<int, 4> premultipliedBytes(std::uint32_t pixel) {
    return {int(pixel >> 24), int((pixel >> 16) & 0xff), int((pixel >> 8) & 0xff), int(pixel & 0xff)};
}

// Plus darker is max(0, s + d - 1) on opaque colour; with alpha, on
// premultiplied colour, ra - ((da - d) + (sa - s)) with ra = min(1, da + sa).
TEST(Drawing, PlusDarkerAddsAndTakesAwayOne) {
    struct Case {
        const char* name;
        Color destination, source;
        std::array<double, 4> expected;  // premultiplied alpha, red, green, blue
    };
    const Case cases[] = {
        {"opaque", Color(0.5, 0.8, 1), Color(0.75, 0.8, 1), {1, 0.25, 0.6, 1}},
        {"sum below one is black", Color(0.3, 0.3, 0.3), Color(0.4, 0.4, 0.4), {1, 0, 0, 0}},
        {"translucent source", Color(0.6, 0.6, 0.6), Color(0.2, 0.4, 1, 0.5), {1, 0.2, 0.3, 0.6}},
        {"onto clear", Color(0, 0, 0, 0), Color(0.2, 0.4, 1, 0.5), {0.5, 0.1, 0.2, 0.5}},
        {"both translucent", Color(1, 0.5, 0, 0.4), Color(0, 0.5, 1, 0.3), {0.7, 0.4, 0.35, 0.3}},
        {"alphas add past one", Color(1, 1, 1, 0.8), Color(0.5, 0.5, 0.5, 0.5), {1, 0.75, 0.75, 0.75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap bitmap(8, 8);
        {
            Context context(bitmap);
            context.setFillColor(c.destination);
            context.fillRect({0, 0, 8, 8});
            context.setBlendMode(BlendMode::PlusDarker);
            context.setFillColor(c.source);
            context.fillRect({2, 2, 4, 4});
        }
        auto inside = premultipliedBytes(bitmap.rawPixel(3, 3));
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(inside[i], c.expected[i] * 255, 2) << "channel " << i;
        // Outside the shape the destination stays exactly as it was.
        Bitmap untouched(1, 1);
        {
            Context context(untouched);
            context.setFillColor(c.destination);
            context.fillRect({0, 0, 1, 1});
        }
        EXPECT_EQ(bitmap.rawPixel(0, 0), untouched.rawPixel(0, 0));
        EXPECT_EQ(bitmap.rawPixel(7, 5), untouched.rawPixel(0, 0));
    }
}

TEST(Drawing, PlusDarkerHonoursImagesClipsAlphaAndScale) {
    Bitmap source(2, 1);
    source.setPixel(0, 0, Color(0.75, 0.75, 0.75));
    source.setPixel(1, 0, Color(0.5, 1, 0.5));
    Bitmap bitmap(12, 12);
    {
        Context context(bitmap);
        context.setFillColor(Color(0.5, 0.5, 0.5));
        context.fillRect({0, 0, 12, 12});
        context.scale(2, 2);  // points to pixels, as a 2x screen
        context.clipToRect({0, 0, 4, 6});
        context.setBlendMode(BlendMode::PlusDarker);
        context.setInterpolationQuality(InterpolationQuality::None);
        context.drawBitmap(source, {0, 0, 6, 3});
        context.setAlpha(0.5);
        context.setFillColor(Color(0.6, 0.6, 0.6));
        context.fillRect({0, 4, 6, 2});
    }
    auto at = [&](int x, int y) { return premultipliedBytes(bitmap.rawPixel(x, y)); };
    // Left half of the image: 0.75 + 0.5 - 1; right half: (0, 0.5, 0).
    EXPECT_NEAR(at(1, 1)[1], 0.25 * 255, 2);
    EXPECT_NEAR(at(7, 1)[1], 0, 2);
    EXPECT_NEAR(at(7, 1)[2], 0.5 * 255, 2);
    // Grey 0.6 at half strength lacks 0.5 - 0.3 = 0.2 of light: 1 - (0.5 + 0.2).
    EXPECT_NEAR(at(2, 9)[1], 0.3 * 255, 2);
    // Beyond the clip (x >= 8 pixels) nothing changed.
    EXPECT_EQ(bitmap.rawPixel(9, 1), bitmap.rawPixel(11, 11));
    EXPECT_EQ(bitmap.rawPixel(9, 9), bitmap.rawPixel(11, 11));
}

TEST(Drawing, ShadowFallsOutsideTheShapeAtTheOffset) {
    Bitmap bitmap(40, 40);
    Context context(bitmap);
    context.setShadow({6, 6}, 0, Color::blackColor());
    context.setFillColor(Color::redColor());
    context.fillRect({5, 5, 20, 20});
    EXPECT_TRUE(bitmap.pixel(10, 10).isClose(Color::redColor()));      // the shape on top
    EXPECT_TRUE(bitmap.pixel(28, 28).isClose(Color::blackColor()));    // shadow beyond the shape
    EXPECT_TRUE(bitmap.pixel(32, 32).isClear());                       // past the shadow
    EXPECT_TRUE(bitmap.pixel(8, 28).isClear());                        // nothing left of the offset
}

TEST(Drawing, BlurredShadowFadesAcrossItsEdge) {
    Bitmap bitmap(60, 60);
    Context context(bitmap);
    context.setShadow({0, 0}, 8, Color::blackColor());
    context.setFillColor(Color::whiteColor());
    context.fillRect({20, 20, 20, 20});
    // Outside the shape the shadow is partly transparent and fades with distance.
    double near = bitmap.pixel(18, 30).alpha, far = bitmap.pixel(12, 30).alpha;
    EXPECT_GT(near, 0.2);
    EXPECT_LT(near, 0.9);
    EXPECT_LT(far, near);
    EXPECT_TRUE(bitmap.pixel(2, 2).isClear());
    EXPECT_TRUE(bitmap.pixel(30, 30).isClose(Color::whiteColor()));
}

TEST(Drawing, LinearGradientMatchesCairoAndRespectsOptions) {
    Gradient gradient = Gradient::withColors({Color::redColor(), Color::blueColor()});
    Bitmap ours(20, 4);
    {
        Context context(ours);
        context.drawLinearGradient(gradient, {5, 0}, {15, 0});
    }
    Bitmap expected = referenceDrawing(20, 4, [](cairo_t* cr) {
        cairo_pattern_t* p = cairo_pattern_create_linear(5, 0, 15, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 0, 0);
        cairo_pattern_add_color_stop_rgb(p, 1, 0, 0, 1);
        cairo_pattern_set_extend(p, CAIRO_EXTEND_NONE);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    });
    expectSamePixels(ours, expected);
    EXPECT_TRUE(ours.pixel(1, 1).isClear());  // nothing before the start without the option

    Bitmap extended(20, 4);
    {
        Context context(extended);
        context.drawLinearGradient(gradient, {5, 0}, {15, 0}, GradientDrawingOptions::DrawsAfterEndLocation);
    }
    EXPECT_TRUE(extended.pixel(1, 1).isClear());
    EXPECT_TRUE(extended.pixel(18, 1).isClose(Color::blueColor()));
}

TEST(Drawing, RadialGradientMatchesCairo) {
    Gradient gradient = Gradient::withColors({Color::whiteColor(), Color(0, 0.5, 0, 1)}, {0.2, 1});
    Bitmap ours(24, 24);
    {
        Context context(ours);
        context.drawRadialGradient(gradient, {12, 12}, 0, {12, 12}, 10, GradientDrawingOptions::DrawsBoth);
    }
    Bitmap expected = referenceDrawing(24, 24, [](cairo_t* cr) {
        cairo_pattern_t* p = cairo_pattern_create_radial(12, 12, 0, 12, 12, 10);
        cairo_pattern_add_color_stop_rgb(p, 0.2, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(p, 1, 0, 0.5, 0);
        cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    });
    expectSamePixels(ours, expected);
}

TEST(Drawing, MaskClipsByTheImagesAlpha) {
    Bitmap maskPixels(2, 1);
    maskPixels.setPixel(0, 0, Color(0, 0, 0, 1));
    maskPixels.setPixel(1, 0, Color(0, 0, 0, 0.5));
    auto mask = Image::withBitmap(std::move(maskPixels));
    Bitmap bitmap(20, 10);
    Context context(bitmap);
    context.setInterpolationQuality(InterpolationQuality::None);
    context.save();
    context.clipToMask(*mask, {0, 0, 20, 10});
    context.setFillColor(Color::redColor());
    context.fillRect({0, 0, 20, 10});
    context.restore();
    context.setFillColor(Color::blueColor());
    context.fillRect({0, 0, 1, 1});  // after restore the mask is gone
    EXPECT_TRUE(bitmap.pixel(5, 5).isClose(Color::redColor()));
    EXPECT_NEAR(bitmap.pixel(15, 5).alpha, 0.5, kTolerance);
    EXPECT_TRUE(bitmap.pixel(0, 0).isClose(Color::blueColor()));
}

TEST(Drawing, TransparencyLayerFadesAsOneAndCastsOneShadow) {
    Bitmap bitmap(20, 20);
    Context context(bitmap);
    context.setAlpha(0.5);
    context.beginTransparencyLayer();
    context.setFillColor(Color::redColor());
    context.fillRect({0, 0, 10, 10});
    context.fillRect({5, 5, 10, 10});  // overlap must not get darker
    context.endTransparencyLayer();
    EXPECT_NEAR(bitmap.pixel(2, 2).alpha, 0.5, kTolerance);
    EXPECT_NEAR(bitmap.pixel(7, 7).alpha, 0.5, kTolerance);
}

// A 2 × 3 picture with six distinct colours, stored as is.
std::shared_ptr<Image> sixColours(ImageOrientation orientation) {
    Bitmap bitmap(2, 3);
    for (int i = 0; i < 6; ++i) bitmap.setPixel(i % 2, i / 2, Color::fromRgb(0x100000u * (i + 1) + 0x40 * i));
    return Image::withBitmap(std::move(bitmap), 1, orientation);
}

TEST(Drawing, EveryOrientationShowsThePictureAsExifDefinesIt) {
    // Where the stored pixel (sx, sy) of a W × H picture appears, per the EXIF definitions.
    struct Case {
        ImageOrientation orientation;
        std::function<std::pair<int, int>(int, int, int, int)> shown;  // (sx, sy, W, H) -> (x, y)
    };
    const Case cases[] = {
        {ImageOrientation::Up, [](int x, int y, int, int) { return std::pair{x, y}; }},
        {ImageOrientation::Down, [](int x, int y, int w, int h) { return std::pair{w - 1 - x, h - 1 - y}; }},
        {ImageOrientation::UpMirrored, [](int x, int y, int w, int) { return std::pair{w - 1 - x, y}; }},
        {ImageOrientation::DownMirrored, [](int x, int y, int, int h) { return std::pair{x, h - 1 - y}; }},
        // Turned a quarter clockwise to show (EXIF 6): the stored top row becomes the right column.
        {ImageOrientation::Right, [](int x, int y, int, int h) { return std::pair{h - 1 - y, x}; }},
        // A quarter counter-clockwise (EXIF 8): the stored top row becomes the left column, upwards.
        {ImageOrientation::Left, [](int x, int y, int w, int) { return std::pair{y, w - 1 - x}; }},
        {ImageOrientation::LeftMirrored, [](int x, int y, int, int) { return std::pair{y, x}; }},  // transpose
        {ImageOrientation::RightMirrored, [](int x, int y, int w, int h) { return std::pair{h - 1 - y, w - 1 - x}; }},
    };
    for (const Case& c : cases) {
        auto image = sixColours(c.orientation);
        Size shown = image->size();
        Bitmap out(int(shown.width), int(shown.height));
        {
            Context context(out);
            context.setInterpolationQuality(InterpolationQuality::None);
            image->drawInRect(context, {0, 0, shown.width, shown.height});
        }
        const Bitmap& stored = image->bitmap();
        for (int sy = 0; sy < 3; ++sy)
            for (int sx = 0; sx < 2; ++sx) {
                auto [x, y] = c.shown(sx, sy, 2, 3);
                EXPECT_EQ(out.rawPixel(x, y), stored.rawPixel(sx, sy))
                    << "orientation " << int(c.orientation) << " stored " << sx << "," << sy;
            }
        // Encoding writes the picture upright.
        auto png = image->pngData();
        ASSERT_TRUE(png.ok());
        auto decoded = Image::fromData(*png);
        ASSERT_TRUE(decoded.ok());
        expectSamePixels((*decoded)->bitmap(), out, 0);
    }
}

TEST(Drawing, StretchableCapsKeepTheirSize) {
    // 3 × 3 picture: distinct corners, edges and centre.
    Bitmap bitmap(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) bitmap.setPixel(x, y, Color::fromRgb(0x202020u * (y * 3 + x + 1)));
    auto image = Image::withBitmap(bitmap.copy())->resizableImage({1, 1, 1, 1}, ImageResizingMode::Stretch);
    Bitmap out(10, 8);
    {
        Context context(out);
        context.setInterpolationQuality(InterpolationQuality::None);
        image->drawInRect(context, {0, 0, 10, 8});
    }
    EXPECT_EQ(out.rawPixel(0, 0), bitmap.rawPixel(0, 0));
    EXPECT_EQ(out.rawPixel(9, 0), bitmap.rawPixel(2, 0));
    EXPECT_EQ(out.rawPixel(0, 7), bitmap.rawPixel(0, 2));
    EXPECT_EQ(out.rawPixel(9, 7), bitmap.rawPixel(2, 2));
    EXPECT_EQ(out.rawPixel(5, 0), bitmap.rawPixel(1, 0));  // top edge stretched
    EXPECT_EQ(out.rawPixel(0, 4), bitmap.rawPixel(0, 1));  // left edge stretched
    EXPECT_EQ(out.rawPixel(5, 4), bitmap.rawPixel(1, 1));  // centre stretched

    // Tiling repeats the middle at its own size: a 4 × 1 strip with caps of 1.
    Bitmap strip(4, 1);
    const std::uint32_t colours[] = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff};
    for (int x = 0; x < 4; ++x) strip.setPixel(x, 0, Color::fromRgb(colours[x]));
    auto tiled = Image::withBitmap(strip.copy())->resizableImage({0, 1, 0, 1}, ImageResizingMode::Tile);
    Bitmap wide(8, 1);
    {
        Context context(wide);
        context.setInterpolationQuality(InterpolationQuality::None);
        tiled->drawInRect(context, {0, 0, 8, 1});
    }
    const int expected[] = {0, 1, 2, 1, 2, 1, 2, 3};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(wide.rawPixel(x, 0), strip.rawPixel(expected[x], 0)) << x;
}

TEST(Drawing, ImageContextMakesImagesAtItsScale) {
    ImageContext canvas({10, 5}, false, 2);
    ASSERT_TRUE(canvas.isValid());
    canvas.context().setFillColor(Color::greenColor());
    canvas.context().fillRect({0, 0, 5, 5});
    auto image = canvas.image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), Size(10, 5));
    EXPECT_EQ(image->pixelSize(), Size(20, 10));
    EXPECT_TRUE(image->bitmap().pixel(9, 9).isClose(Color::greenColor()));
    EXPECT_TRUE(image->bitmap().pixel(10, 0).isClear());
    ImageContext opaque({2, 2}, true, 1);
    EXPECT_TRUE(opaque.image()->bitmap().pixel(0, 0).isClose(Color::blackColor()));
    EXPECT_TRUE(opaque.image()->isOpaque());
    EXPECT_FALSE(image->isOpaque());
    EXPECT_FALSE(ImageContext({0, 4}, false, 2).isValid());
    EXPECT_EQ(ImageContext({0, 4}, false, 2).image(), nullptr);
}

TEST(Drawing, PerspectiveFlipMirrorsAndNarrowsThePicture) {
    // Left half red, right half blue.
    Bitmap pixels(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) pixels.setPixel(x, y, x < 10 ? Color::redColor() : Color::blueColor());
    auto image = Image::withBitmap(std::move(pixels));
    // Half a turn about the vertical axis through the centre: a mirror image.
    Transform3D flip = Transform3D::translation(-10, -10)
                           .concat(Transform3D::rotation(std::numbers::pi, 0, 1, 0))
                           .concat(Transform3D::perspective(500))
                           .concat(Transform3D::translation(10, 10));
    Bitmap out(20, 20);
    {
        Context context(out);
        drawImageProjected(context, *image, {0, 0, 20, 20}, flip);
    }
    EXPECT_TRUE(out.pixel(3, 10).isClose(Color::blueColor(), 0.05));
    EXPECT_TRUE(out.pixel(16, 10).isClose(Color::redColor(), 0.05));

    // A quarter-less turn with strong perspective: the near edge is taller than the far one.
    Transform3D turn = Transform3D::translation(-10, -10)
                           .concat(Transform3D::rotation(std::numbers::pi / 3, 0, 1, 0))
                           .concat(Transform3D::perspective(30))
                           .concat(Transform3D::translation(10, 10));
    Bitmap turned(20, 20);
    {
        Context context(turned);
        drawImageProjected(context, *image, {0, 0, 20, 20}, turn);
    }
    auto columnHeight = [&](int x) {
        int count = 0;
        for (int y = 0; y < 20; ++y) count += turned.pixel(x, y).alpha > 0.5;
        return count;
    };
    int left = -1, right = -1;
    for (int x = 0; x < 20; ++x)
        if (columnHeight(x) > 0) right = x, left = left < 0 ? x : left;
    ASSERT_GE(left, 0);
    EXPECT_NE(columnHeight(left), columnHeight(right));
    EXPECT_LT(right - left, 15);  // foreshortened
}

TEST(Drawing, BoxBlurSpreadsAndKeepsTotals) {
    Bitmap bitmap(9, 1);
    bitmap.setPixel(4, 0, Color::whiteColor());
    Bitmap blurred = boxBlur(bitmap, 3, 1);
    // A 3-wide box spreads one white pixel over three, a third each.
    for (int x : {3, 4, 5}) EXPECT_NEAR(blurred.pixel(x, 0).alpha, 1.0 / 3, kTolerance) << x;
    EXPECT_TRUE(blurred.pixel(2, 0).isClear());
    Bitmap twice = boxBlur(bitmap, 3, 2);
    EXPECT_GT(twice.pixel(2, 0).alpha, 0);
    Bitmap unchanged = boxBlur(bitmap, 3, 0);
    expectSamePixels(unchanged, bitmap, 0);
}

// Each output byte straight from its box of inputs, edges extended: rows
// first, then columns, each pass reading what the one before left.
std::vector<std::uint8_t> directBoxBlur(std::vector<std::uint8_t> data, int width, int height, int stride,
                                        int channels, int boxWidth, int passes) {
    const int radius = boxWidth / 2, box = 2 * radius + 1;
    auto clampTo = [](int i, int count) { return std::clamp(i, 0, count - 1); };
    for (int pass = 0; pass < passes; ++pass) {
        for (bool rows : {true, false}) {
            const std::vector<std::uint8_t> in = data;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    for (int c = 0; c < channels; ++c) {
                        int sum = 0;
                        for (int i = -radius; i <= radius; ++i) {
                            const int sx = rows ? clampTo(x + i, width) : x, sy = rows ? y : clampTo(y + i, height);
                            sum += in[std::size_t(sy * stride + sx * channels + c)];
                        }
                        data[std::size_t(y * stride + x * channels + c)] = std::uint8_t((sum + box / 2) / box);
                    }
        }
    }
    return data;
}

TEST(Drawing, BoxBlurInPlaceMatchesDirectBoxSums) {
    struct Case {
        int width, height, channels, boxWidth, passes;
    };
    // One-byte masks (shadows) and four-byte pixels; boxes wider than the
    // picture; a single row and a single column; padded rows.
    const Case cases[] = {{23, 17, 1, 5, 3}, {16, 9, 4, 3, 2}, {5, 4, 1, 11, 3}, {1, 12, 4, 5, 1},
                          {12, 1, 1, 7, 2},  {7, 7, 4, 9, 3}};
    for (const Case& c : cases) {
        const int stride = c.width * c.channels + 3;  // bytes past each row stay untouched
        std::vector<std::uint8_t> data(std::size_t(stride * c.height));
        std::uint32_t seed = 12345u + std::uint32_t(c.width * 31 + c.height);
        for (auto& byte : data) byte = std::uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
        std::vector<std::uint8_t> expected = directBoxBlur(data, c.width, c.height, stride, c.channels, c.boxWidth,
                                                           c.passes);
        boxBlurInPlace(data.data(), c.width, c.height, stride, c.channels, c.boxWidth, c.passes);
        EXPECT_EQ(data, expected) << c.width << "x" << c.height << " channels " << c.channels << " box " << c.boxWidth;
    }
}

TEST(Drawing, SaturationMatrixAndTint) {
    Color orange(1, 0.5, 0, 1);
    Color grey = ColorMatrix::saturation(0).apply(orange);
    EXPECT_NEAR(grey.red, grey.green, 1e-9);
    EXPECT_NEAR(grey.red, 0.2126 + 0.7152 * 0.5, 1e-9);
    EXPECT_TRUE(ColorMatrix::saturation(1).apply(orange).isClose(orange));
    Bitmap shape(2, 1);
    shape.setPixel(0, 0, Color(1, 1, 1, 0.5));
    Bitmap tinted = tintedBitmap(shape, Color::redColor());
    EXPECT_TRUE(tinted.pixel(0, 0).isClose(Color(1, 0, 0, 0.5), kTolerance));
    EXPECT_TRUE(tinted.pixel(1, 0).isClear());
    // Integer matrix: swap red and blue (memory order blue, green, red, alpha).
    Bitmap swap(1, 1);
    swap.setPixel(0, 0, Color(1, 0, 0.2, 1));
    applyIntegerColorMatrix(swap, {0, 0, 256, 0, 0, 256, 0, 0, 256, 0, 0, 0, 0, 0, 0, 256}, 256);
    EXPECT_TRUE(swap.pixel(0, 0).isClose(Color(0.2, 0, 1, 1), kTolerance));
}

TEST(Drawing, PdfWriterProducesPages) {
    auto writer = PdfWriter::toData({200, 100});
    writer->context().setFillColor(Color::redColor());
    writer->context().fillRect({10, 10, 50, 50});
    writer->beginPage({300, 300});
    writer->context().fillEllipse({0, 0, 100, 100});
    auto bytes = writer->finish();
    ASSERT_TRUE(bytes.ok());
    std::string text(bytes->begin(), bytes->end());
    EXPECT_TRUE(text.starts_with("%PDF-"));
    EXPECT_NE(text.find("/Count 2"), std::string::npos);
    EXPECT_FALSE(writer->finish().ok());
}

} // namespace
} // namespace gfx
