#pragma once

// The app's colour literals and the colour category: colours from packed
// integers and hex texts, components read back, RGB <-> HSL / HSB / CMYK,
// blending and shifting. Stateless; callable from any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/BlendMode.h"
#include "platform/gfx/Color.h"

// 0xRRGGBB, opaque; bits above 23 are ignored.
gfx::Color QVColorFromHex(std::uint32_t rgb);
// Components 0...255 (not clamped: above 255 gives a component above 1), alpha 0...1.
gfx::Color QVColorFromRGBA(std::uint32_t red, std::uint32_t green, std::uint32_t blue, double alpha);
gfx::Color QVColorFromRGB(std::uint32_t red, std::uint32_t green, std::uint32_t blue);

// Every input and output 0...1; inputs are clamped.
void QVRGBToHSL(double red, double green, double blue, double* hue, double* saturation, double* lightness);
void QVHSLToRGB(double hue, double saturation, double lightness, double* red, double* green, double* blue);
void QVRGBToCMYK(double red, double green, double blue, double* cyan, double* magenta, double* yellow,
                 double* black);

class ColorQVAdd {
public:
    ColorQVAdd() = delete;

    // Colour-space models, numbered as the drawing API numbers them.
    enum ColorSpaceModel : int {
        kUnknown = -1,
        kMonochrome = 0,
        kRGB = 1,
        kCMYK = 2,
        kLab = 3,
        kDeviceN = 4,
        kIndexed = 5,
        kPattern = 6,
    };

    static gfx::Color colorWithHueSaturationLightnessAlpha(double hue, double saturation, double lightness,
                                                           double alpha);
    static gfx::Color colorWithCyanMagentaYellowBlackAlpha(double cyan, double magenta, double yellow, double black,
                                                           double alpha);
    static gfx::Color colorWithRGB(std::uint32_t rgb);
    static gfx::Color colorWithRGBA(std::uint32_t rgba);
    static gfx::Color colorWithRGB(std::uint32_t rgb, double alpha);
    // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA", also with "0x" or no prefix,
    // white space around it ignored; nothing for any other length.
    static std::optional<gfx::Color> colorWithHexString(std::string_view text);
    static std::optional<gfx::Color> colorWithHexString(std::string_view text, double alpha);

    static std::uint32_t rgbValue(const gfx::Color& color);
    static std::uint32_t rgbaValue(const gfx::Color& color);
    // Lower-case, no "#": "ff8000" / "ff8000ff".
    static std::string hexString(const gfx::Color& color);
    static std::string hexStringWithAlpha(const gfx::Color& color);
    static std::string hexStringWithAlpha(const gfx::Color& color, bool withAlpha);

    // `other` drawn over `color` in `mode`, read back from one 8-bit pixel
    // (premultiplied components, as the pixel holds them).
    static gfx::Color colorByAddColor(const gfx::Color& color, const gfx::Color& other, gfx::BlendMode mode);
    // Hue wraps into 0...1; the rest are clamped to 0...1.
    static std::optional<gfx::Color> colorByChangeHueSaturationBrightnessAlpha(const gfx::Color& color, double hue,
                                                                               double saturation, double brightness,
                                                                               double alpha);

    static bool getHueSaturationLightnessAlpha(const gfx::Color& color, double* hue, double* saturation,
                                               double* lightness, double* alpha);
    static bool getCyanMagentaYellowBlackAlpha(const gfx::Color& color, double* cyan, double* magenta,
                                               double* yellow, double* black, double* alpha);
    static bool getHueSaturationBrightnessAlpha(const gfx::Color& color, double* hue, double* saturation,
                                                double* brightness, double* alpha);

    static double red(const gfx::Color& color) { return color.red; }
    static double green(const gfx::Color& color) { return color.green; }
    static double blue(const gfx::Color& color) { return color.blue; }
    static double alpha(const gfx::Color& color) { return color.alpha; }
    static double hue(const gfx::Color& color);
    static double saturation(const gfx::Color& color);
    static double brightness(const gfx::Color& color);

    // Our colours are all device RGB.
    static int colorSpaceModel(const gfx::Color& color);
    static std::string colorSpaceString(const gfx::Color& color);
    static std::string colorSpaceString(int model);
};
