#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "platform/gfx/Context.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/AttributedTextDrawing.h"
#include "platform/typeset/TextLine.h"
#include "platform/typeset/TextMeasurer.h"

namespace ui {
namespace {

constexpr double kSystemFontSize = 17;

double limit(double side) { return side > 0 && std::isfinite(side) ? side : std::numeric_limits<double>::infinity(); }

// Whether the text holds a right-to-left character: such text needs the
// typesetter's bidirectional layout, which also decides the paragraph's
// direction from its first strong character.
bool holdsRightToLeft(std::string_view text) {
    std::int32_t at = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    while (at < length) {
        UChar32 c;
        U8_NEXT(text.data(), at, length, c);
        if (c < 0) continue;
        const auto direction = u_charDirection(c);
        if (direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC) return true;
    }
    return false;
}

// Attributed text, and plain text holding right-to-left characters, go
// through the typesetter (bidirectional, with the paragraph's direction).
bool labelUsesTypesetter(const Label& label) { return label.attributedText() || holdsRightToLeft(label.text()); }

} // namespace

std::shared_ptr<Label> Label::create(const gfx::Rect& frame) { return std::make_shared<Label>(frame); }

Label::Label(const gfx::Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setContentMode(ContentMode::Redraw);
}

Label::~Label() = default;

std::shared_ptr<const typeset::Font> Label::font() const {
    if (!font_) return typeset::Font::systemFont(kSystemFontSize);
    return font_;
}

void Label::changed(bool resizes) {
    setNeedsDisplay();
    if (resizes)
        if (auto parent = superview()) parent->setNeedsLayout();
}

void Label::setText(std::string text) {
    if (text == text_ && !attributedText_) return;
    attributedText_.reset();
    text_ = std::move(text);
    changed(true);
}

void Label::setFont(std::shared_ptr<const typeset::Font> font) {
    // The same font again changes nothing: a holder that sets it at each of its
    // layouts would otherwise ask itself for layout for ever.
    if (font == font_) return;
    font_ = std::move(font);
    changed(true);
}

void Label::setTextColor(const gfx::Color& color) {
    if (color == textColor_) return;
    textColor_ = color;
    changed(false);
}

void Label::setTextAlignment(TextAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    changed(false);
}

void Label::setNumberOfLines(int lines) {
    if (std::max(lines, 0) == numberOfLines_) return;
    numberOfLines_ = std::max(lines, 0);
    changed(true);
}

void Label::setLineBreakMode(typeset::LineBreakMode mode) {
    if (mode == lineBreakMode_) return;
    lineBreakMode_ = mode;
    changed(true);
}

void Label::setShadowColor(std::optional<gfx::Color> color) {
    shadowColor_ = color;
    changed(false);
}

void Label::setShadowOffset(gfx::Size offset) {
    shadowOffset_ = offset;
    changed(false);
}

void Label::setHighlightedTextColor(std::optional<gfx::Color> color) {
    highlightedTextColor_ = color;
    if (highlighted_) changed(false);
}

void Label::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    changed(false);
}

void Label::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    changed(false);
}

typeset::AttributedString Label::shownAttributedText() const {
    typeset::AttributedString shown =
        attributedText_ ? *attributedText_ : *typeset::AttributedString::make(std::string_view(text_));
    auto labelFont = font();
    gfx::Color color = highlighted_ && highlightedTextColor_ ? *highlightedTextColor_ : textColor_;
    if (!enabled_) color.alpha *= 0.44;
    const auto runs = shown.runs();
    for (const auto& run : runs) {
        if (!run.attributes.font()) shown.setFont(run.range, labelFont);
        if (!run.attributes.foregroundColor()) shown.setForegroundColor(run.range, color);
    }
    return shown;
}

static typeset::AttributedTextOptions labelAttributedOptions(int lines, typeset::LineBreakMode mode) {
    typeset::AttributedTextOptions options;
    options.numberOfLines = lines;
    options.lastLineMode = mode;
    return options;
}

void Label::setAttributedText(std::shared_ptr<const typeset::AttributedString> text) {
    attributedText_ = std::move(text);
    text_ = attributedText_ ? attributedText_->string() : std::string();
    changed(true);
}

void Label::drawAttributed(gfx::Context& context, const gfx::Rect& rect) {
    gfx::Rect b = rect;
    auto layout = typeset::layoutAttributedText(shownAttributedText(), {b.size.width, limit(b.size.height)},
                                                labelAttributedOptions(numberOfLines_, lineBreakMode_));
    double top = b.origin.y + (b.size.height - std::min(layout.size.height, b.size.height)) / 2;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const auto& line = *layout.lines[i];
        double used = line.width() - line.trailingWhitespaceWidth();
        double x = b.origin.x;
        // Natural follows the paragraph's direction, as the typesetter aligns it.
        TextAlignment alignment = alignment_;
        if (alignment == TextAlignment::Natural)
            alignment = line.isRightToLeftParagraph() ? TextAlignment::Right : TextAlignment::Left;
        if (alignment == TextAlignment::Center) x += (b.size.width - used) / 2;
        if (alignment == TextAlignment::Right) x += b.size.width - used;
        layout.baselines[i].x = x - b.origin.x;
    }
    typeset::drawAttributedText(context, layout, {b.origin.x, top});
}

gfx::Size Label::sizeThatFits(gfx::Size size) const {
    if (text_.empty()) return {0, 0};
    if (labelUsesTypesetter(*this)) {
        auto rect = typeset::boundingRectOfAttributedText(shownAttributedText(), {limit(size.width), limit(size.height)},
                                                          labelAttributedOptions(numberOfLines_, lineBreakMode_));
        return {std::ceil(rect.size.width), std::ceil(rect.size.height)};
    }
    auto measured = typeset::TextMeasurer::current()->measure(text_, font(), {limit(size.width), limit(size.height)},
                                                              lineBreakMode_, numberOfLines_);
    return {std::ceil(measured.width), std::ceil(measured.height)};
}

gfx::Size Label::intrinsicContentSize() const { return sizeThatFits({0, 0}); }

gfx::Rect Label::textRect() const {
    gfx::Rect b = bounds();
    if (labelUsesTypesetter(*this) && !text_.empty()) {
        auto layout = typeset::layoutAttributedText(shownAttributedText(), {b.size.width, limit(b.size.height)},
                                                    labelAttributedOptions(numberOfLines_, lineBreakMode_));
        double height = std::min(layout.size.height, b.size.height);
        return {b.origin.x, b.origin.y + (b.size.height - height) / 2, b.size.width, height};
    }
    auto layout = typeset::TextMeasurer::current()->layout(text_, font(), {b.size.width, limit(b.size.height)},
                                                           lineBreakMode_, numberOfLines_);
    double height = std::min(layout.size.height, b.size.height);
    return {b.origin.x, b.origin.y + (b.size.height - height) / 2, b.size.width, height};
}

void Label::draw(gfx::Context& context, const gfx::Rect& rect) {
    View::draw(context, rect);
    if (text_.empty()) return;
    drawTextInRect(context, bounds());
}

void Label::drawTextInRect(gfx::Context& context, const gfx::Rect& rect) {
    if (text_.empty()) return;
    if (labelUsesTypesetter(*this)) return drawAttributed(context, rect);
    gfx::Rect b = rect;
    auto shownFont = font();
    auto layout =
        typeset::TextMeasurer::current()->layout(text_, shownFont, b.size, lineBreakMode_, numberOfLines_);
    if (layout.lines.empty()) {
        // Too little height for one line: still show the first, clipped.
        layout = typeset::TextMeasurer::current()->layout(text_, shownFont, {b.size.width, 0}, lineBreakMode_, 1);
    }
    gfx::Color color = highlighted_ && highlightedTextColor_ ? *highlightedTextColor_ : textColor_;
    if (!enabled_) color.alpha *= 0.44;
    double y = b.origin.y + (b.size.height - layout.size.height) / 2;
    for (const auto& measured : layout.lines) {
        typeset::TextLine line(measured.text, shownFont);
        double x = b.origin.x;
        switch (alignment_) {
        case TextAlignment::Center: x += (b.size.width - line.width()) / 2; break;
        case TextAlignment::Right: x += b.size.width - line.width(); break;
        case TextAlignment::Left:
        case TextAlignment::Natural: break;
        }
        gfx::Point baseline{x, y + measured.ascent};
        if (shadowColor_)
            line.draw(context, {baseline.x + shadowOffset_.width, baseline.y + shadowOffset_.height}, *shadowColor_);
        line.draw(context, baseline, color);
        y += measured.height;
    }
}

} // namespace ui
