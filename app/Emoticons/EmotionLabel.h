#pragma once

// A label that draws a MatchParser's laid-out text and then its emoticon
// images, with the label's shadow and, when asked, the parser's line limit.

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Label.h"

class MatchParser;

class EmotionLabel : public ui::Label {
public:
    static std::shared_ptr<EmotionLabel> create(const gfx::Rect& frame = {});
    explicit EmotionLabel(const gfx::Rect& frame = {});

    const std::shared_ptr<MatchParser>& match() const { return match_; }
    void setMatch(std::shared_ptr<MatchParser> match);
    bool linesLimit() const { return linesLimit_; }
    void setLinesLimit(bool limit) { linesLimit_ = limit; }
    bool attributed() const { return attributed_; }
    double shawdowblur() const { return shawdowblur_; }
    void setShawdowblur(double blur) { shawdowblur_ = blur; }
    // Stored only: the stroke comes from the parser.
    double strokeWidth() const { return strokeWidth_; }
    void setStrokeWidth(double width) { strokeWidth_ = width; }
    const std::optional<gfx::Color>& strokeColor() const { return strokeColor_; }
    void setStrokeColor(std::optional<gfx::Color> color) { strokeColor_ = std::move(color); }

    // Plain text: no parser.
    void setText(std::string text);
    // A text to parse with the label's font, colour and width.
    void setAttributedText(std::string_view text);
    // Rich text shown as the label shows it, unparsed.
    void setAttributedString(std::shared_ptr<const typeset::AttributedString> text);

    void draw(gfx::Context& context, const gfx::Rect& rect) override;
    std::string displayedText() const override;

private:
    std::shared_ptr<MatchParser> match_;
    bool linesLimit_ = false;
    bool attributed_ = false;
    double shawdowblur_ = 0;
    double strokeWidth_ = 0;
    std::optional<gfx::Color> strokeColor_;
};
