#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/typeset/LineBreakMode.h"
#include "platform/ui/View.h"

namespace typeset {
class AttributedString;
class Font;
}

namespace ui {

enum class TextAlignment { Left, Center, Right, Natural };

// Read-only text in one font and colour, laid out in its bounds by the
// current text measurer (wrapping and head, middle or tail truncation) and
// centred vertically. A label takes no touches unless told to.
class Label : public View {
public:
    static std::shared_ptr<Label> create(const gfx::Rect& frame = {});
    explicit Label(const gfx::Rect& frame = {});
    ~Label() override;

    const std::string& text() const { return text_; }
    // Plain text replaces any attributed text.
    void setText(std::string text);
    // Attributed text, laid out and drawn as the typesetter sets it, with the
    // interface kit's colour, underline, strikethrough and background colour;
    // where it has no font or colour the label's own apply. Null: none.
    const std::shared_ptr<const typeset::AttributedString>& attributedText() const { return attributedText_; }
    void setAttributedText(std::shared_ptr<const typeset::AttributedString> text);
    // Never null: the system font at 17 points unless set.
    std::shared_ptr<const typeset::Font> font() const;
    void setFont(std::shared_ptr<const typeset::Font> font);
    gfx::Color textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    // 0: as many lines as fit; the default is 1.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    typeset::LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(typeset::LineBreakMode mode);

    // A shadow drawn under the text when set.
    const std::optional<gfx::Color>& shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<gfx::Color> color);
    gfx::Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(gfx::Size offset);

    // Used instead of the text colour while highlighted, when set.
    const std::optional<gfx::Color>& highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::optional<gfx::Color> color);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    // A disabled label draws its text greyed.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // The size the text needs within `size` (a zero or negative side means no limit), rounded up.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    gfx::Size intrinsicContentSize() const override;
    // Where the text draws, in bounds coordinates.
    gfx::Rect textRect() const;

    void draw(gfx::Context& context, const gfx::Rect& rect) override;
    std::string displayedText() const override { return text_; }

protected:
    // The drawing of the text itself, into `rect` (the bounds), through the
    // context's text drawing mode, line width and join: a subclass draws
    // around it (an outline under the fill, say), changing the colour and
    // shadow offset for the moment with the setters below, which redraw nothing.
    virtual void drawTextInRect(gfx::Context& context, const gfx::Rect& rect);
    void setTextColorForDrawing(const gfx::Color& color) { textColor_ = color; }
    void setShadowOffsetForDrawing(gfx::Size offset) { shadowOffset_ = offset; }

private:
    void changed(bool resizes);
    // The attributed text with the label's font and colour where it has none.
    typeset::AttributedString shownAttributedText() const;
    void drawAttributed(gfx::Context& context, const gfx::Rect& rect);

    std::shared_ptr<const typeset::AttributedString> attributedText_;
    std::string text_;
    std::shared_ptr<const typeset::Font> font_;
    gfx::Color textColor_ = gfx::Color::blackColor();
    TextAlignment alignment_ = TextAlignment::Natural;
    int numberOfLines_ = 1;
    typeset::LineBreakMode lineBreakMode_ = typeset::LineBreakMode::TruncateTail;
    std::optional<gfx::Color> shadowColor_;
    gfx::Size shadowOffset_{0, -1};
    std::optional<gfx::Color> highlightedTextColor_;
    bool highlighted_ = false;
    bool enabled_ = true;
};

} // namespace ui
