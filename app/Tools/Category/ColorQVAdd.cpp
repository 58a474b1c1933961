#include "app/Tools/Category/ColorQVAdd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/Ascii.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"

namespace {

double clamp01(double value) { return std::clamp(value, 0.0, 1.0); }

// The hue in [0, 1) of clamped components whose largest is `max`; 0 for a grey.
double hueOf(double r, double g, double b, double max, double min) {
    double delta = max - min;
    if (delta <= 0) return 0;
    double h;
    if (r == max) h = (g - b) / delta;
    else if (g == max) h = 2 + (b - r) / delta;
    else h = 4 + (r - g) / delta;
    h /= 6;
    return h < 0 ? h + 1 : h;
}

gfx::Color clamped(const gfx::Color& color) {
    return {clamp01(color.red), clamp01(color.green), clamp01(color.blue), clamp01(color.alpha)};
}

// The constructors of the category divide in single precision.
double byteComponent(std::uint32_t byte) { return static_cast<double>(static_cast<float>(byte) / 255.0f); }

// What "%X" scanning leaves in a value that starts at 0: the leading hex digits.
std::uint32_t scanHexDigits(std::string_view digits) {
    std::uint32_t value = 0;
    for (char c : digits) {
        const int digit = base::asciiHexValue(c);
        if (digit < 0) break;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

struct PremultipliedPixel {
    double red, green, blue, alpha;
};

PremultipliedPixel premultiplied(const gfx::Color& color) {
    double a = clamp01(color.alpha);
    return {clamp01(color.red) * a, clamp01(color.green) * a, clamp01(color.blue) * a, a};
}

// Both sums darkened by the "missing light": 1 − ((a − c1) + (a − c2)) per channel.
PremultipliedPixel plusDarker(const PremultipliedPixel& dst, const PremultipliedPixel& src) {
    double alpha = std::min(1.0, dst.alpha + src.alpha);
    auto channel = [&](double d, double s) {
        return std::max(0.0, alpha - ((dst.alpha - d) + (src.alpha - s)));
    };
    return {channel(dst.red, src.red), channel(dst.green, src.green), channel(dst.blue, src.blue), alpha};
}

double quantize(double component) { return std::floor(clamp01(component) * 255 + 0.5) / 255; }

} // namespace

gfx::Color QVColorFromHex(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, 1.0};
}

gfx::Color QVColorFromRGBA(std::uint32_t red, std::uint32_t green, std::uint32_t blue, double alpha) {
    return {red / 255.0, green / 255.0, blue / 255.0, alpha};
}

gfx::Color QVColorFromRGB(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return QVColorFromRGBA(red, green, blue, 1.0);
}

void QVRGBToHSL(double red, double green, double blue, double* hue, double* saturation, double* lightness) {
    double r = clamp01(red), g = clamp01(green), b = clamp01(blue);
    double max = std::max({r, g, b});
    double min = std::min({r, g, b});
    double l = (max + min) / 2;
    double h = hueOf(r, g, b, max, min), s = 0;
    if (max != min) {
        double delta = max - min;
        s = (max + min < 1) ? delta / (max + min) : delta / (2 - max - min);
    }
    if (hue) *hue = h;
    if (saturation) *saturation = s;
    if (lightness) *lightness = l;
}

void QVHSLToRGB(double hue, double saturation, double lightness, double* red, double* green, double* blue) {
    double h = clamp01(hue), s = clamp01(saturation), l = clamp01(lightness);
    double r = 0, g = 0, b = 0;
    if (s == 0) {
        r = g = b = l;
    } else {
        double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
        if (m2 > 0) {
            double h6 = h == 1 ? 0 : h * 6;
            int sextant = static_cast<int>(h6);
            double f = h6 - sextant;
            double m1 = 2 * l - m2;
            double rise = m1 + (m2 - m1) * f;
            double fall = m2 - (m2 - m1) * f;
            switch (sextant) {
            case 0: r = m2, g = rise, b = m1; break;
            case 1: r = fall, g = m2, b = m1; break;
            case 2: r = m1, g = m2, b = rise; break;
            case 3: r = m1, g = fall, b = m2; break;
            case 4: r = rise, g = m1, b = m2; break;
            default: r = m2, g = m1, b = fall; break;
            }
        }
    }
    if (red) *red = r;
    if (green) *green = g;
    if (blue) *blue = b;
}

void QVRGBToCMYK(double red, double green, double blue, double* cyan, double* magenta, double* yellow,
                 double* black) {
    double c = 1 - clamp01(red), m = 1 - clamp01(green), y = 1 - clamp01(blue);
    double k = std::min({c, m, y});
    if (k == 1) {
        c = m = y = 0;
    } else {
        c = (c - k) / (1 - k);
        m = (m - k) / (1 - k);
        y = (y - k) / (1 - k);
    }
    if (cyan) *cyan = c;
    if (magenta) *magenta = m;
    if (yellow) *yellow = y;
    if (black) *black = k;
}

gfx::Color ColorQVAdd::colorWithHueSaturationLightnessAlpha(double hue, double saturation, double lightness,
                                                            double alpha) {
    double r, g, b;
    QVHSLToRGB(hue, saturation, lightness, &r, &g, &b);
    return {r, g, b, alpha};
}

gfx::Color ColorQVAdd::colorWithCyanMagentaYellowBlackAlpha(double cyan, double magenta, double yellow, double black,
                                                            double alpha) {
    double c = clamp01(cyan), m = clamp01(magenta), y = clamp01(yellow), k = clamp01(black);
    return {(1 - c) * (1 - k), (1 - m) * (1 - k), (1 - y) * (1 - k), alpha};
}

gfx::Color ColorQVAdd::colorWithRGB(std::uint32_t rgb) { return colorWithRGB(rgb, 1.0); }

gfx::Color ColorQVAdd::colorWithRGBA(std::uint32_t rgba) {
    return {byteComponent((rgba >> 24) & 0xff), byteComponent((rgba >> 16) & 0xff), byteComponent((rgba >> 8) & 0xff),
            byteComponent(rgba & 0xff)};
}

gfx::Color ColorQVAdd::colorWithRGB(std::uint32_t rgb, double alpha) {
    return {byteComponent((rgb >> 16) & 0xff), byteComponent((rgb >> 8) & 0xff), byteComponent(rgb & 0xff), alpha};
}

std::optional<gfx::Color> ColorQVAdd::colorWithHexString(std::string_view text) {
    std::string upper = stringByTrim(text);
    for (char& c : upper) c = base::asciiUpper(c);
    std::string_view hex = upper;
    if (hex.substr(0, 1) == "#") hex.remove_prefix(1);
    else if (hex.substr(0, 2) == "0X") hex.remove_prefix(2);

    const std::size_t length = hex.size();
    if (length != 3 && length != 4 && length != 6 && length != 8) return std::nullopt;
    const std::size_t width = length < 5 ? 1 : 2;
    double components[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < length / width; ++i) {
        std::uint32_t value = scanHexDigits(hex.substr(i * width, width));
        components[i] = width == 1 ? byteComponent(value * 17) : byteComponent(value);
    }
    return gfx::Color{components[0], components[1], components[2], components[3]};
}

std::optional<gfx::Color> ColorQVAdd::colorWithHexString(std::string_view text, double alpha) {
    auto color = colorWithHexString(text);
    if (!color) return std::nullopt;
    return color->withAlpha(alpha);
}

std::uint32_t ColorQVAdd::rgbValue(const gfx::Color& color) {
    auto byte = [](double c) { return static_cast<std::uint32_t>(static_cast<std::int64_t>(c * 255) & 0xff); };
    return (byte(color.red) << 16) | (byte(color.green) << 8) | byte(color.blue);
}

std::uint32_t ColorQVAdd::rgbaValue(const gfx::Color& color) {
    auto byte = [](double c) { return static_cast<std::uint32_t>(static_cast<std::int64_t>(c * 255) & 0xff); };
    return (rgbValue(color) << 8) | byte(color.alpha);
}

std::string ColorQVAdd::hexString(const gfx::Color& color) { return hexStringWithAlpha(color, false); }

std::string ColorQVAdd::hexStringWithAlpha(const gfx::Color& color) { return hexStringWithAlpha(color, true); }

std::string ColorQVAdd::hexStringWithAlpha(const gfx::Color& color, bool withAlpha) {
    auto byte = [](double c) { return static_cast<unsigned>(static_cast<std::int64_t>(c * 255) & 0xff); };
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02x%02x%02x", byte(color.red), byte(color.green), byte(color.blue));
    std::string text = buffer;
    if (withAlpha) {
        std::snprintf(buffer, sizeof buffer, "%02lx",
                      static_cast<unsigned long>(static_cast<std::int64_t>(color.alpha * 255 + 0.5) & 0xff));
        text += buffer;
    }
    return text;
}

gfx::Color ColorQVAdd::colorByAddColor(const gfx::Color& color, const gfx::Color& other, gfx::BlendMode mode) {
    if (mode == gfx::BlendMode::PlusDarker) {
        // Each channel as the 8-bit pixel would hold it.
        PremultipliedPixel base = premultiplied(color), top = premultiplied(other);
        for (double* c : {&base.red, &base.green, &base.blue, &base.alpha}) *c = quantize(*c);
        for (double* c : {&top.red, &top.green, &top.blue, &top.alpha}) *c = quantize(*c);
        PremultipliedPixel out = plusDarker(base, top);
        return {quantize(out.red), quantize(out.green), quantize(out.blue), quantize(out.alpha)};
    }
    // One pixel: the colour, then the other over it in the mode.
    gfx::Bitmap pixel(1, 1);
    {
        gfx::Context context(pixel);
        const gfx::Rect whole{0, 0, 1, 1};
        context.setFillColor(clamped(color));
        context.fillRect(whole);
        context.setBlendMode(mode);
        context.setFillColor(clamped(other));
        context.fillRect(whole);
    }
    const std::uint32_t stored = pixel.rawPixel(0, 0);
    return {((stored >> 16) & 0xff) / 255.0, ((stored >> 8) & 0xff) / 255.0, (stored & 0xff) / 255.0,
            ((stored >> 24) & 0xff) / 255.0};
}

std::optional<gfx::Color> ColorQVAdd::colorByChangeHueSaturationBrightnessAlpha(const gfx::Color& color, double hue,
                                                                                double saturation, double brightness,
                                                                                double alpha) {
    double h, s, b, a;
    if (!getHueSaturationBrightnessAlpha(color, &h, &s, &b, &a)) return std::nullopt;
    h += hue;
    h -= std::trunc(h);
    if (h < 0) h += 1;
    return gfx::Color::fromHsb(h, clamp01(s + saturation), clamp01(b + brightness), clamp01(a + alpha));
}

bool ColorQVAdd::getHueSaturationLightnessAlpha(const gfx::Color& color, double* hue, double* saturation,
                                                double* lightness, double* alpha) {
    QVRGBToHSL(color.red, color.green, color.blue, hue, saturation, lightness);
    if (alpha) *alpha = color.alpha;
    return true;
}

bool ColorQVAdd::getCyanMagentaYellowBlackAlpha(const gfx::Color& color, double* cyan, double* magenta,
                                                double* yellow, double* black, double* alpha) {
    QVRGBToCMYK(color.red, color.green, color.blue, cyan, magenta, yellow, black);
    if (alpha) *alpha = color.alpha;
    return true;
}

bool ColorQVAdd::getHueSaturationBrightnessAlpha(const gfx::Color& color, double* hue, double* saturation,
                                                 double* brightness, double* alpha) {
    double r = clamp01(color.red), g = clamp01(color.green), b = clamp01(color.blue);
    double max = std::max({r, g, b}), min = std::min({r, g, b});
    double delta = max - min;
    if (hue) *hue = hueOf(r, g, b, max, min);
    if (saturation) *saturation = max > 0 ? delta / max : 0;
    if (brightness) *brightness = max;
    if (alpha) *alpha = color.alpha;
    return true;
}

double ColorQVAdd::hue(const gfx::Color& color) {
    double h = 0;
    getHueSaturationBrightnessAlpha(color, &h, nullptr, nullptr, nullptr);
    return h;
}

double ColorQVAdd::saturation(const gfx::Color& color) {
    double s = 0;
    getHueSaturationBrightnessAlpha(color, nullptr, &s, nullptr, nullptr);
    return s;
}

double ColorQVAdd::brightness(const gfx::Color& color) {
    double b = 0;
    getHueSaturationBrightnessAlpha(color, nullptr, nullptr, &b, nullptr);
    return b;
}

int ColorQVAdd::colorSpaceModel(const gfx::Color&) { return kRGB; }

std::string ColorQVAdd::colorSpaceString(const gfx::Color& color) { return colorSpaceString(colorSpaceModel(color)); }

std::string ColorQVAdd::colorSpaceString(int model) {
    switch (model) {
    case kUnknown: return "kCGColorSpaceModelUnknown";
    case kMonochrome: return "kCGColorSpaceModelMonochrome";
    case kRGB: return "kCGColorSpaceModelRGB";
    case kCMYK: return "kCGColorSpaceModelCMYK";
    case kLab: return "kCGColorSpaceModelLab";
    case kDeviceN: return "kCGColorSpaceModelDeviceN";
    case kIndexed: return "kCGColorSpaceModelIndexed";
    case kPattern: return "kCGColorSpaceModelPattern";
    default: return "ColorSpaceInvalid";
    }
}
