#include "platform/typeset/TypesetTextMeasurer.h"

#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/AttributedTextDrawing.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/ParagraphStyle.h"

namespace typeset {
namespace {
constexpr double kTypesetMeasurerDefaultSize = 17;
}

TextLayout TypesetTextMeasurer::layout(std::string_view text, std::shared_ptr<const Font> font, gfx::Size maxSize,
                                       LineBreakMode mode, int numberOfLines) const {
    TextLayout result;
    if (!font) font = Font::systemFont(kTypesetMeasurerDefaultSize);
    if (!font) return result;
    TextAttributes attributes;
    attributes.setFont(font);
    auto style = ParagraphStyle::make();
    style->lineBreakMode = mode == LineBreakMode::CharWrap ? LineBreakMode::CharWrap : LineBreakMode::WordWrap;
    attributes.set(attr::kParagraphStyle, style);
    AttributedString attributed(text, attributes);
    if (attributed.length() == 0) return result;

    AttributedTextOptions options;
    options.numberOfLines = numberOfLines;
    options.lastLineMode = mode;
    options.usesFontLeading = true;
    auto laid = layoutAttributedText(attributed, maxSize, options);
    const std::u16string& units = attributed.utf16();
    for (const auto& line : laid.lines) {
        MeasuredLine measured;
        auto bytes = attributed.byteRangeOf(line->stringRange());
        measured.start = bytes.location;
        measured.end = bytes.end();
        std::u16string shown;
        for (const auto& run : line->runs()) {
            if (run->isTruncationToken()) {
                shown += u"\u2026";
                measured.truncated = true;
            } else {
                shown += units.substr(run->stringRange().location, run->stringRange().length);
            }
        }
        while (!shown.empty() && (shown.back() == u' ' || shown.back() == u'\n' || shown.back() == u'\r' ||
                                  shown.back() == 0x2028 || shown.back() == 0x2029 || shown.back() == u'\t'))
            shown.pop_back();
        measured.text = toUtf8(shown);
        measured.width = line->width() - line->trailingWhitespaceWidth();
        if (mode == LineBreakMode::Clip && maxSize.width > 0 && measured.width > maxSize.width) {
            measured.width = maxSize.width;
            measured.truncated = true;
        }
        measured.ascent = line->ascent();
        measured.descent = line->descent();
        measured.height = line->ascent() + line->descent() + line->leading();
        result.lines.push_back(std::move(measured));
    }
    result.size = laid.size;
    result.truncated = laid.truncated;
    return result;
}

} // namespace typeset
