#include "platform/typeset/AttributedTextDrawing.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Number.h"
#include "platform/gfx/ColorObject.h"
#include "platform/gfx/Context.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/Framesetter.h"

namespace typeset {
namespace {

constexpr double kAttributedHuge = 1e7;

double attributedLimit(double value) { return std::isfinite(value) && value > 0 ? value : kAttributedHuge; }

// The label's reading of UI-level colours: the interface kit's colour where the typesetter's is missing.
AttributedString labelReadable(const AttributedString& text) {
    AttributedString copy = text;
    text.enumerateAttribute(attr::kForegroundColor, {0, text.length()}, false,
                            [&](const base::ConstObjectPtr& value, base::Range range, bool&) {
                                if (!value) return;
                                text.enumerateAttribute(attr::kTypesetForegroundColor, range, false,
                                                        [&](const base::ConstObjectPtr& own, base::Range r, bool&) {
                                                            if (!own) copy.addAttribute(attr::kTypesetForegroundColor, value, r);
                                                        });
                            });
    return copy;
}

double lineHeightOf(const TypesetLine& line, const AttributedTextOptions& options) {
    return line.ascent() + line.descent() + (options.usesFontLeading ? line.leading() : 0);
}

} // namespace

AttributedTextLayout layoutAttributedText(const AttributedString& original, gfx::Size maxSize,
                                          const AttributedTextOptions& options) {
    AttributedTextLayout layout;
    if (original.length() == 0) return layout;
    const AttributedString text = labelReadable(original);
    const double width = options.usesLineFragmentOrigin ? attributedLimit(maxSize.width) : kAttributedHuge;
    const double maxHeight = attributedLimit(maxSize.height);
    auto setter = Framesetter::create(text);

    // Lines one below the other, as long as they fit the height and the limit.
    std::size_t pos = 0;
    double y = 0;
    while (pos < text.length()) {
        if (options.numberOfLines > 0 && static_cast<int>(layout.lines.size()) >= options.numberOfLines) break;
        std::size_t end = setter->lineBreak(pos, width);
        if (!options.usesLineFragmentOrigin) end = text.length();
        auto line = setter->line({pos, end - pos});
        if (!line) break;
        double height = lineHeightOf(*line, options);
        if (!layout.lines.empty() && y + height > maxHeight + 1e-6) break;
        layout.baselines.push_back({0, y + line->ascent()});
        layout.lines.push_back(line);
        y += height;
        pos = line->stringRange().end();
    }
    layout.visibleRange = {0, pos};
    layout.truncated = pos < text.length();
    if (layout.truncated && !layout.lines.empty()) {
        auto last = layout.lines.back();
        TruncationType type = TruncationType::End;
        bool ellipsis = true;
        switch (options.lastLineMode) {
        case LineBreakMode::TruncateHead: type = TruncationType::Start; break;
        case LineBreakMode::TruncateMiddle: type = TruncationType::Middle; break;
        case LineBreakMode::TruncateTail: break;
        default: ellipsis = false;
        }
        if (ellipsis) {
            // The rest of the text goes on the last line, then it is cut with "…".
            std::size_t from = last->stringRange().location;
            auto rest = TypesetLine::create(*text.attributedSubstring({from, text.length() - from}));
            TextAttributes tokenAttributes;
            if (!last->runs().empty()) tokenAttributes = last->runs().back()->attributes();
            tokenAttributes.remove(attr::kRunDelegate);
            auto token = TypesetLine::create(AttributedString(std::u16string_view(u"\u2026"), tokenAttributes));
            if (auto cut = rest->truncated(width, type, token)) layout.lines.back() = cut;
        }
    }
    double used = 0;
    for (const auto& line : layout.lines) used = std::max(used, line->width() - line->trailingWhitespaceWidth());
    if (options.lastLineMode == LineBreakMode::Clip) used = std::min(used, width);
    layout.size = {used, y};
    return layout;
}

gfx::Rect boundingRectOfAttributedText(const AttributedString& text, gfx::Size maxSize,
                                       const AttributedTextOptions& options) {
    auto layout = layoutAttributedText(text, maxSize, options);
    if (!options.usesLineFragmentOrigin && !layout.lines.empty()) {
        const auto& line = *layout.lines.front();
        return {0, -line.ascent(), layout.size.width, line.ascent() + line.descent()};
    }
    return {0, 0, layout.size.width, layout.size.height};
}

void drawAttributedText(gfx::Context& context, const AttributedTextLayout& layout, gfx::Point origin) {
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const TypesetLine& line = *layout.lines[i];
        gfx::Point baseline = origin + layout.baselines[i];
        // Backgrounds first, over the line's height.
        for (const auto& run : line.runs()) {
            auto background = run->attributes().get<gfx::ColorObject>(attr::kBackgroundColor);
            if (!background) continue;
            context.save();
            context.setFillColor(background->color());
            context.fillRect({baseline.x + run->x(), baseline.y - line.ascent(), run->width(), line.ascent() + line.descent()});
            context.restore();
        }
        line.draw(context, baseline);
        for (const auto& run : line.runs()) {
            const auto& attributes = run->attributes();
            auto colour = attributes.foregroundColor().value_or(gfx::Color::blackColor());
            auto font = run->font();
            if (!font) continue;
            auto decorate = [&](std::string_view styleName, std::string_view colourName, double y) {
                double number = attributes.number(styleName).value_or(0);
                int style = std::isfinite(number) ? static_cast<int>(std::clamp(number, -65536.0, 65536.0)) : 0;
                if (style == 0) return;
                gfx::Color c = colour;
                if (auto own = attributes.get<gfx::ColorObject>(colourName)) c = own->color();
                double thickness = font->underlineThickness() * ((style & 0xff) == kUnderlineStyleThick ? 2 : 1);
                context.save();
                context.setFillColor(c);
                double x = baseline.x + run->x();
                if ((style & 0xff) == kUnderlineStyleDouble) {
                    context.fillRect({x, y - thickness * 1.5, run->width(), thickness});
                    context.fillRect({x, y + thickness * 0.5, run->width(), thickness});
                } else {
                    context.fillRect({x, y - thickness / 2, run->width(), thickness});
                }
                context.restore();
            };
            decorate(attr::kUnderlineStyle, attr::kUnderlineColor, baseline.y - font->underlinePosition());
            decorate(attr::kStrikethroughStyle, attr::kStrikethroughColor, baseline.y - font->xHeight() / 2);
        }
    }
}

} // namespace typeset
