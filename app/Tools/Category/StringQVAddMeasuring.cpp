#include <algorithm>
#include <cfloat>
#include <cmath>

#include "app/Tools/Category/StringQVAdd.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextMeasurer.h"

namespace {

// The largest 32-bit float: the "unbounded" side the measuring helpers ask for.
constexpr double kUnboundedFloat = FLT_MAX;

constexpr double kDefaultFontSize = 12;

std::shared_ptr<const typeset::Font> fontOrDefault(const std::shared_ptr<const typeset::Font>& font) {
    return font ? font : typeset::Font::systemFont(kDefaultFontSize);
}

} // namespace

gfx::Size sizeForFont(std::string_view text, const std::shared_ptr<const typeset::Font>& font, gfx::Size size,
                      typeset::LineBreakMode mode) {
    gfx::Size measured = typeset::measureText(text, fontOrDefault(font), size, mode);
    return {std::ceil(measured.width), std::ceil(measured.height)};
}

double widthForFont(std::string_view text, const std::shared_ptr<const typeset::Font>& font) {
    return sizeForFont(text, font, {kUnboundedFloat, kUnboundedFloat}, typeset::LineBreakMode::WordWrap).width;
}

double heightForFont(std::string_view text, const std::shared_ptr<const typeset::Font>& font, double width) {
    return sizeForFont(text, font, {width, kUnboundedFloat}, typeset::LineBreakMode::WordWrap).height;
}

double heightForString(std::string_view text, const std::shared_ptr<const typeset::Font>& font, double width) {
    gfx::Size measured = typeset::measureText(text, fontOrDefault(font), {width, DBL_MAX}, typeset::LineBreakMode::WordWrap);
    return measured.height + 1;
}

double heightForFont(std::string_view text, const std::shared_ptr<const typeset::Font>& font, double width,
                     int lines) {
    // A column of one wide character per line at width 1 is exactly `lines` lines tall.
    std::string column;
    for (int line = 0; line < lines; ++line) column += "字";
    double limit = heightForString(column, font, 1);
    return std::min(limit, heightForString(text, font, width));
}
