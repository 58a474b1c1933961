#include <cassert>

#include "app/Tools/ControlFormat.h"
#include "platform/base/Number.h"
#include "platform/gfx/ColorObject.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/AttributedTextDrawing.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/Framesetter.h"
#include "platform/typeset/ParagraphStyle.h"

namespace {

typeset::TextAttributes systemFontAttributes(double fontSize, std::optional<gfx::Color> color) {
    // Callers must give a colour; without one the text keeps the default colour.
    assert(color.has_value());
    typeset::TextAttributes attributes;
    attributes.setFont(typeset::Font::systemFont(fontSize));
    if (color) attributes.setForegroundColor(*color);
    return attributes;
}

} // namespace

std::shared_ptr<typeset::AttributedString> ControlFormat::createAttrStrWithString(
    const std::string& text, const typeset::TextAttributes& attributes,
    const std::shared_ptr<const typeset::AttributedString>& prefix) {
    auto tail = typeset::AttributedString::make(text, attributes);
    if (!prefix) return tail;
    auto result = prefix->attributedSubstring({0, prefix->length()});
    result->append(*tail);
    return result;
}

std::shared_ptr<typeset::AttributedString> ControlFormat::createAttrStrWithString(
    const std::string& text, double fontSize, std::optional<gfx::Color> color,
    const std::shared_ptr<const typeset::AttributedString>& prefix) {
    return createAttrStrWithString(text, systemFontAttributes(fontSize, color), prefix);
}

std::shared_ptr<typeset::AttributedString> ControlFormat::getAttributedStringWithFirstStr(
    const std::string& first, double firstSize, std::optional<gfx::Color> firstColor, const std::string& second,
    double secondSize, std::optional<gfx::Color> secondColor) {
    auto result = typeset::AttributedString::make(first, systemFontAttributes(firstSize, firstColor));
    result->append(second, systemFontAttributes(secondSize, secondColor));
    return result;
}

std::shared_ptr<typeset::AttributedString> ControlFormat::getDeleteLineLableWithStr(const std::string& text) {
    typeset::TextAttributes attributes;
    attributes.set(typeset::attr::kStrikethroughStyle, base::Number::make(typeset::kUnderlineStyleSingle));
    attributes.set(typeset::attr::kStrikethroughColor, gfx::ColorObject::make(gfx::Color::lightGrayColor()));
    return typeset::AttributedString::make(text, attributes);
}

gfx::Size ControlFormat::currentSize(const std::string& text, double fontSize, double width) {
    auto string = typeset::AttributedString::make(text, systemFontAttributes(fontSize, gfx::Color::blackColor()));
    typeset::AttributedTextOptions options;
    options.usesLineFragmentOrigin = true;
    options.usesFontLeading = true;
    options.lastLineMode = typeset::LineBreakMode::TruncateTail;
    return typeset::boundingRectOfAttributedText(*string, {width, 999}, options).size;
}

gfx::Size ControlFormat::currentSizeWithParagraph(const std::string& text, double fontSize, double width,
                                                  double lineSpacing) {
    if (text.empty()) return {};
    auto paragraph = typeset::ParagraphStyle::make();
    paragraph->lineSpacing = lineSpacing;
    auto attributes = systemFontAttributes(fontSize, gfx::Color::blackColor());
    attributes.set(typeset::attr::kParagraphStyle, paragraph);
    auto string = typeset::AttributedString::make(text, attributes);
    // The typesetter's frames honour the paragraph's line spacing.
    auto setter = typeset::Framesetter::create(*string);
    if (!setter) return {};
    // The largest float as height: unbounded, which the typesetter spells 0.
    return setter->suggestFrameSize({0, string->length()}, {width, 0});
}
