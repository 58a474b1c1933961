#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gfx {

// How a colour was stated: as a grey (white and alpha, two components) or as
// red, green and blue (four). Values as the phone platform numbers its models.
enum class ColorModel { Monochrome = 0, Rgb = 1 };

// An sRGB colour with straight (not premultiplied) alpha, each component 0...1.
// Greys made with fromWhite remember that they are greys (two components);
// equality compares the components only.
struct Color {
    double red = 0, green = 0, blue = 0, alpha = 1;
    ColorModel model = ColorModel::Rgb;

    struct Hsb {
        double hue = 0, saturation = 0, brightness = 0, alpha = 1;
    };

    constexpr Color() = default;
    constexpr Color(double red, double green, double blue, double alpha = 1, ColorModel model = ColorModel::Rgb)
        : red(red), green(green), blue(blue), alpha(alpha), model(model) {}

    // 0xRRGGBB.
    static constexpr Color fromRgb(std::uint32_t rgb, double alpha = 1) {
        return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
    }
    // "#RRGGBB", "#RRGGBBAA", "0xRRGGBB", "RRGGBB" or "#RGB"; nothing for anything else.
    static std::optional<Color> fromHex(std::string_view text);
    // A grey: 0 black, 1 white.
    static constexpr Color fromWhite(double white, double alpha = 1) {
        return {white, white, white, alpha, ColorModel::Monochrome};
    }
    // Hue, saturation and brightness 0...1; hue wraps around.
    static Color fromHsb(double hue, double saturation, double brightness, double alpha = 1);

    static constexpr Color blackColor() { return fromWhite(0); }
    static constexpr Color whiteColor() { return fromWhite(1); }
    static constexpr Color clearColor() { return fromWhite(0, 0); }
    static constexpr Color redColor() { return {1, 0, 0, 1}; }
    static constexpr Color greenColor() { return {0, 1, 0, 1}; }
    static constexpr Color blueColor() { return {0, 0, 1, 1}; }
    static constexpr Color grayColor() { return fromWhite(0.5); }
    static constexpr Color lightGrayColor() { return fromWhite(2.0 / 3); }
    static constexpr Color darkGrayColor() { return fromWhite(1.0 / 3); }

    constexpr Color withAlpha(double newAlpha) const { return {red, green, blue, newAlpha, model}; }
    // 2 for a grey, 4 for an RGB colour (alpha included).
    constexpr int componentCount() const { return model == ColorModel::Monochrome ? 2 : 4; }
    // The grey level of a colour made as a grey; nothing for RGB colours.
    std::optional<double> white() const;
    // Hue, saturation and brightness 0...1 (hue 0 for greys).
    Hsb hsb() const;
    // The same colour stated as red, green and blue.
    constexpr Color asRgb() const { return {red, green, blue, alpha}; }
    // Alpha multiplied in: for drawing code that wants premultiplied components.
    constexpr Color premultiplied() const { return {red * alpha, green * alpha, blue * alpha, alpha, model}; }
    bool isOpaque() const { return alpha >= 1; }
    bool isClear() const { return alpha <= 0; }

    // 0xRRGGBB of the rounded components.
    std::uint32_t rgb() const;
    // "#RRGGBB" or, when not opaque, "#RRGGBBAA".
    std::string hexString() const;

    // Componentwise within one step of an 8-bit channel.
    bool isClose(const Color& other, double tolerance = 1.0 / 255) const;

    constexpr bool operator==(const Color& other) const {
        return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
    }
};

} // namespace gfx
