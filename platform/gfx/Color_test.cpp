#include "platform/gfx/Color.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

TEST(ColorTest, ParsesHex) {
    const struct {
        const char* text;
        Color expected;
    } cases[] = {
        {"#FF0000", {1, 0, 0, 1}},
        {"#00ff00", {0, 1, 0, 1}},
        {"0x0000FF", {0, 0, 1, 1}},
        {"336699", {0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0, 1}},
        {"#fff", {1, 1, 1, 1}},
        {"#00000080", {0, 0, 0, 128 / 255.0}},
    };
    for (const auto& c : cases) {
        auto color = Color::fromHex(c.text);
        ASSERT_TRUE(color.has_value()) << c.text;
        EXPECT_TRUE(color->isClose(c.expected, 1e-9)) << c.text << " gave " << color->hexString();
    }
}

TEST(ColorTest, RejectsMalformedHex) {
    for (const char* text : {"", "#", "#12345", "#1234567", "#GGGGGG", "0x12 456", "##123456", "#123456789"})
        EXPECT_FALSE(Color::fromHex(text).has_value()) << '"' << text << '"';
}

TEST(ColorTest, HexStringRoundTrips) {
    for (const char* text : {"#12AB9F", "#000000", "#FFFFFF", "#12345678"})
        EXPECT_EQ(Color::fromHex(text)->hexString(), text);
    EXPECT_EQ(Color::fromRgb(0xF05A28).rgb(), 0xF05A28u);
}

TEST(ColorTest, HsbMatchesKnownColours) {
    const struct {
        double hue, saturation, brightness;
        Color expected;
    } cases[] = {
        {0, 1, 1, Color::redColor()},
        {1.0 / 3, 1, 1, Color::greenColor()},
        {2.0 / 3, 1, 1, Color::blueColor()},
        {1.0 / 6, 1, 1, {1, 1, 0, 1}},
        {0.5, 0, 0.5, Color::fromWhite(0.5)},
        {1.0, 1, 1, Color::redColor()},  // hue wraps
        {0.25, 1, 0, Color::blackColor()},
    };
    for (const auto& c : cases) {
        Color color = Color::fromHsb(c.hue, c.saturation, c.brightness);
        EXPECT_TRUE(color.isClose(c.expected, 1e-9)) << c.hue << " gave " << color.hexString();
    }
}

TEST(ColorModelTest, HsbRoundTripsAndGreysRememberTheirModel) {
    for (Color c : {Color(1, 0.5, 0), Color(0.2, 0.4, 0.9, 0.5), Color(0.3, 0.3, 0.3), Color(0, 1, 0.25)}) {
        Color::Hsb hsb = c.hsb();
        EXPECT_TRUE(Color::fromHsb(hsb.hue, hsb.saturation, hsb.brightness, hsb.alpha).isClose(c, 1e-9));
    }
    EXPECT_EQ(Color::fromWhite(0.4).componentCount(), 2);
    EXPECT_EQ(Color::fromWhite(0.4).white(), 0.4);
    EXPECT_EQ(Color(0.4, 0.4, 0.4).white(), std::nullopt);
    EXPECT_EQ(Color::whiteColor(), Color(1, 1, 1));  // equality looks at components only
    EXPECT_EQ(Color::whiteColor().withAlpha(0.5).model, ColorModel::Monochrome);
}

} // namespace
} // namespace gfx
