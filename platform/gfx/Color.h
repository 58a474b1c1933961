#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gfx {

// An sRGB colour with straight (not premultiplied) alpha, each component 0...1.
struct Color {
    double red = 0, green = 0, blue = 0, alpha = 1;

    constexpr Color() = default;
    constexpr Color(double red, double green, double blue, double alpha = 1)
        : red(red), green(green), blue(blue), alpha(alpha) {}

    // 0xRRGGBB.
    static constexpr Color fromRgb(std::uint32_t rgb, double alpha = 1) {
        return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
    }
    // "#RRGGBB", "#RRGGBBAA", "0xRRGGBB", "RRGGBB" or "#RGB"; nothing for anything else.
    static std::optional<Color> fromHex(std::string_view text);
    // A grey: 0 black, 1 white.
    static constexpr Color fromWhite(double white, double alpha = 1) { return {white, white, white, alpha}; }
    // Hue, saturation and brightness 0...1; hue wraps around.
    static Color fromHsb(double hue, double saturation, double brightness, double alpha = 1);

    static constexpr Color blackColor() { return {0, 0, 0, 1}; }
    static constexpr Color whiteColor() { return {1, 1, 1, 1}; }
    static constexpr Color clearColor() { return {0, 0, 0, 0}; }
    static constexpr Color redColor() { return {1, 0, 0, 1}; }
    static constexpr Color greenColor() { return {0, 1, 0, 1}; }
    static constexpr Color blueColor() { return {0, 0, 1, 1}; }
    static constexpr Color grayColor() { return {0.5, 0.5, 0.5, 1}; }
    static constexpr Color lightGrayColor() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static constexpr Color darkGrayColor() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }

    constexpr Color withAlpha(double newAlpha) const { return {red, green, blue, newAlpha}; }
    bool isOpaque() const { return alpha >= 1; }
    bool isClear() const { return alpha <= 0; }

    // 0xRRGGBB of the rounded components.
    std::uint32_t rgb() const;
    // "#RRGGBB" or, when not opaque, "#RRGGBBAA".
    std::string hexString() const;

    // Componentwise within one step of an 8-bit channel.
    bool isClose(const Color& other, double tolerance = 1.0 / 255) const;

    constexpr bool operator==(const Color&) const = default;
};

} // namespace gfx
