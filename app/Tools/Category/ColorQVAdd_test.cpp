#include "app/Tools/Category/ColorQVAdd.h"

#include <gtest/gtest.h>

namespace {

void expectColor(const gfx::Color& actual, double r, double g, double b, double a, const char* what) {
    EXPECT_NEAR(actual.red, r, 1e-6) << what;
    EXPECT_NEAR(actual.green, g, 1e-6) << what;
    EXPECT_NEAR(actual.blue, b, 1e-6) << what;
    EXPECT_NEAR(actual.alpha, a, 1e-6) << what;
}

TEST(ColorQVAddTest, LiteralsFromIntegers) {
    expectColor(QVColorFromHex(0xFF8000), 1, 128 / 255.0, 0, 1, "hex");
    expectColor(QVColorFromHex(0xABFF8000), 1, 128 / 255.0, 0, 1, "bits above 23 ignored");
    expectColor(QVColorFromRGB(255, 0, 51), 1, 0, 0.2, 1, "rgb");
    expectColor(QVColorFromRGBA(510, 0, 0, 0.25), 2, 0, 0, 0.25, "not clamped");
    expectColor(ColorQVAdd::colorWithRGBA(0x11223380), 0x11 / 255.0, 0x22 / 255.0, 0x33 / 255.0, 0x80 / 255.0,
                "packed rgba");
    expectColor(ColorQVAdd::colorWithRGB(0x102030, 0.5), 0x10 / 255.0, 0x20 / 255.0, 0x30 / 255.0, 0.5,
                "packed rgb with alpha");
}

TEST(ColorQVAddTest, HexTexts) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> rgba;  // as bytes
    };
    const Case cases[] = {
        {"#fff", 0xffffffff},      {" 0xFFF \n", 0xffffffff}, {"FFF", 0xffffffff},
        {"#FFFFFF80", 0xffffff80}, {"#8000", 0x88000000},     {"#12345", std::nullopt},
        {"", std::nullopt},        {"##FFFFFF", std::nullopt}, {"#GG0000", 0x000000ff},
        {"#1G2030", 0x012030ff},   {"0x0x123", std::nullopt},  {"#123456789", std::nullopt},
        {"#ff8000", 0xff8000ff},
    };
    for (const auto& c : cases) {
        auto color = ColorQVAdd::colorWithHexString(c.text);
        ASSERT_EQ(color.has_value(), c.rgba.has_value()) << c.text;
        if (!color) continue;
        const std::uint32_t v = *c.rgba;
        expectColor(*color, (v >> 24) / 255.0, ((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0,
                    (v & 0xff) / 255.0, c.text);
    }
    auto faded = ColorQVAdd::colorWithHexString("#336699", 0.4);
    ASSERT_TRUE(faded);
    EXPECT_DOUBLE_EQ(faded->alpha, 0.4);
    EXPECT_FALSE(ColorQVAdd::colorWithHexString("#33669", 0.4));
}

TEST(ColorQVAddTest, HexOutputAndPackedValues) {
    EXPECT_EQ(ColorQVAdd::hexString(gfx::Color::redColor()), "ff0000");
    EXPECT_EQ(ColorQVAdd::hexStringWithAlpha(gfx::Color::redColor()), "ff0000ff");
    EXPECT_EQ(ColorQVAdd::hexString(gfx::Color::fromWhite(0.5)), "7f7f7f");
    EXPECT_EQ(ColorQVAdd::hexStringWithAlpha(gfx::Color(0, 0, 1, 0.5)), "0000ff80");
    EXPECT_EQ(ColorQVAdd::rgbValue(QVColorFromHex(0x12ab34)), 0x12ab34u);
    EXPECT_EQ(ColorQVAdd::rgbaValue(gfx::Color(1, 0, 0, 1)), 0xff0000ffu);
}

TEST(ColorQVAddTest, HslConversions) {
    struct Case {
        double r, g, b, h, s, l;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 1, 0.5},
        {0.5, 0.5, 0.5, 0, 0, 0.5},
        {0, 1, 0, 1.0 / 3, 1, 0.5},
        {0, 0, 1, 2.0 / 3, 1, 0.5},
        {1, 0, 1, 5.0 / 6, 1, 0.5},        // hue below 0 before wrapping
        {0.2, 0.4, 0.6, 7.0 / 12, 0.5, 0.4},
    };
    for (const auto& c : cases) {
        double h, s, l;
        QVRGBToHSL(c.r, c.g, c.b, &h, &s, &l);
        EXPECT_NEAR(h, c.h, 1e-9);
        EXPECT_NEAR(s, c.s, 1e-9);
        EXPECT_NEAR(l, c.l, 1e-9);
        double r, g, b;
        QVHSLToRGB(h, s, l, &r, &g, &b);
        EXPECT_NEAR(r, c.r, 1e-9);
        EXPECT_NEAR(g, c.g, 1e-9);
        EXPECT_NEAR(b, c.b, 1e-9);
    }
    double r, g, b;
    QVHSLToRGB(1, 1, 0.5, &r, &g, &b);  // hue 1 is hue 0
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    double h, s, l;
    QVRGBToHSL(2, -1, 0, &h, &s, &l);  // clamped to red
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(l, 0.5);
}

TEST(ColorQVAddTest, CmykConversions) {
    double c, m, y, k;
    QVRGBToCMYK(0, 0, 0, &c, &m, &y, &k);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(k, 1);
    QVRGBToCMYK(1, 0.5, 0, &c, &m, &y, &k);
    EXPECT_NEAR(c, 0, 1e-12);
    EXPECT_NEAR(m, 0.5, 1e-12);
    EXPECT_NEAR(y, 1, 1e-12);
    EXPECT_NEAR(k, 0, 1e-12);
    auto back = ColorQVAdd::colorWithCyanMagentaYellowBlackAlpha(0, 0.5, 1, 0.5, 0.3);
    expectColor(back, 0.5, 0.25, 0, 0.3, "from cmyk");
    auto clamped = ColorQVAdd::colorWithCyanMagentaYellowBlackAlpha(-1, 2, 0, 0, 1);
    expectColor(clamped, 1, 0, 1, 1, "clamped cmyk");
}

TEST(ColorQVAddTest, ShiftingWrapsHueAndClampsTheRest) {
    auto cyan = gfx::Color::fromHsb(0.5, 0.5, 0.5, 0.5);
    struct Case {
        double dh, ds, db, da, h, s, b, a;
    };
    const Case cases[] = {
        {0.75, 0, 0, 0, 0.25, 0.5, 0.5, 0.5},
        {-0.75, 0, 0, 0, 0.75, 0.5, 0.5, 0.5},
        {0, 1, 1, 1, 0.5, 1, 1, 1},
        {0.1, -0.2, -2, -1, 0.6, 0.3, 0, 0},
    };
    for (const auto& c : cases) {
        auto shifted = ColorQVAdd::colorByChangeHueSaturationBrightnessAlpha(cyan, c.dh, c.ds, c.db, c.da);
        ASSERT_TRUE(shifted);
        double h, s, b, a;
        ASSERT_TRUE(ColorQVAdd::getHueSaturationBrightnessAlpha(*shifted, &h, &s, &b, &a));
        if (c.b > 0) {  // black keeps no hue or saturation
            EXPECT_NEAR(h, c.h, 1e-9);
            EXPECT_NEAR(s, c.s, 1e-9);
        }
        EXPECT_NEAR(b, c.b, 1e-9);
        EXPECT_NEAR(a, c.a, 1e-9);
    }
}

TEST(ColorQVAddTest, BlendingReadsOnePremultipliedPixel) {
    struct Case {
        gfx::BlendMode mode;
        gfx::Color base, top, expected;
    };
    const Case cases[] = {
        {gfx::BlendMode::Normal, gfx::Color::redColor(), gfx::Color(0, 0, 1, 0.5), {0.5, 0, 0.5, 1}},
        {gfx::BlendMode::Multiply, gfx::Color(1, 0.5, 1), gfx::Color(0.5, 1, 0), {0.5, 0.5, 0, 1}},
        {gfx::BlendMode::Screen, gfx::Color(0.5, 0, 0), gfx::Color(0.5, 0, 1), {0.75, 0, 1, 1}},
        {gfx::BlendMode::Clear, gfx::Color::redColor(), gfx::Color::blueColor(), {0, 0, 0, 0}},
        {gfx::BlendMode::Copy, gfx::Color::redColor(), gfx::Color(0, 0, 1, 0.5), {0, 0, 0.5, 0.5}},
        {gfx::BlendMode::PlusLighter, gfx::Color(0.5, 0.2, 0), gfx::Color(0.75, 0.2, 0), {1, 0.4, 0, 1}},
        {gfx::BlendMode::PlusDarker, gfx::Color(0.5, 0.8, 1), gfx::Color(0.75, 0.8, 1), {0.25, 0.6, 1, 1}},
    };
    for (const auto& c : cases) {
        auto out = ColorQVAdd::colorByAddColor(c.base, c.top, c.mode);
        EXPECT_TRUE(out.isClose(c.expected, 2.0 / 255))
            << static_cast<int>(c.mode) << ": " << out.red << "," << out.green << "," << out.blue << "," << out.alpha;
    }
}

TEST(ColorQVAddTest, ColorSpaceNames) {
    EXPECT_EQ(ColorQVAdd::colorSpaceString(gfx::Color::redColor()), "kCGColorSpaceModelRGB");
    EXPECT_EQ(ColorQVAdd::colorSpaceString(ColorQVAdd::kPattern), "kCGColorSpaceModelPattern");
    EXPECT_EQ(ColorQVAdd::colorSpaceString(-1), "kCGColorSpaceModelUnknown");
    EXPECT_EQ(ColorQVAdd::colorSpaceString(7), "ColorSpaceInvalid");
}

} // namespace
