#include "platform/gfx/Color.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "platform/base/Ascii.h"

namespace gfx {
namespace {

unsigned channel(double value) { return static_cast<unsigned>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); }

} // namespace

std::optional<Color> Color::fromHex(std::string_view text) {
    if (text.starts_with('#'))
        text.remove_prefix(1);
    else if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    if (text.size() != 3 && text.size() != 6 && text.size() != 8) return std::nullopt;

    std::uint32_t value = 0;
    for (char c : text) {
        int digit = base::asciiHexValue(c);
        if (digit < 0) return std::nullopt;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    if (text.size() == 3) {
        auto expand = [](std::uint32_t nibble) { return nibble * 0x11; };
        value = (expand((value >> 8) & 0xf) << 16) | (expand((value >> 4) & 0xf) << 8) | expand(value & 0xf);
    }
    if (text.size() == 8) return fromRgb(value >> 8, (value & 0xff) / 255.0);
    return fromRgb(value);
}

Color Color::fromHsb(double hue, double saturation, double brightness, double alpha) {
    hue = hue - std::floor(hue);
    saturation = std::clamp(saturation, 0.0, 1.0);
    brightness = std::clamp(brightness, 0.0, 1.0);
    double sector = hue * 6;
    int index = static_cast<int>(sector) % 6;
    double fraction = sector - std::floor(sector);
    double p = brightness * (1 - saturation);
    double q = brightness * (1 - saturation * fraction);
    double t = brightness * (1 - saturation * (1 - fraction));
    switch (index) {
    case 0: return {brightness, t, p, alpha};
    case 1: return {q, brightness, p, alpha};
    case 2: return {p, brightness, t, alpha};
    case 3: return {p, q, brightness, alpha};
    case 4: return {t, p, brightness, alpha};
    default: return {brightness, p, q, alpha};
    }
}

std::optional<double> Color::white() const {
    if (model != ColorModel::Monochrome) return std::nullopt;
    return red;
}

Color::Hsb Color::hsb() const {
    double r = std::clamp(red, 0.0, 1.0), g = std::clamp(green, 0.0, 1.0), b = std::clamp(blue, 0.0, 1.0);
    double max = std::max({r, g, b}), min = std::min({r, g, b});
    double delta = max - min;
    Hsb out;
    out.alpha = alpha;
    out.brightness = max;
    out.saturation = max > 0 ? delta / max : 0;
    if (delta <= 0) return out;
    double hue;
    if (max == r)
        hue = (g - b) / delta;
    else if (max == g)
        hue = 2 + (b - r) / delta;
    else
        hue = 4 + (r - g) / delta;
    hue /= 6;
    if (hue < 0) hue += 1;
    out.hue = hue;
    return out;
}

std::uint32_t Color::rgb() const { return (channel(red) << 16) | (channel(green) << 8) | channel(blue); }

std::string Color::hexString() const {
    if (isOpaque()) return fmt::format("#{:06X}", rgb());
    return fmt::format("#{:06X}{:02X}", rgb(), channel(alpha));
}

bool Color::isClose(const Color& other, double tolerance) const {
    tolerance += 1e-9;
    return std::abs(red - other.red) <= tolerance && std::abs(green - other.green) <= tolerance &&
           std::abs(blue - other.blue) <= tolerance && std::abs(alpha - other.alpha) <= tolerance;
}

} // namespace gfx
