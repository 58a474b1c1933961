#include "app/Emoticons/EmotionLabel.h"

#include "app/Emoticons/MatchParser.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/TypesetFrame.h"
#include "platform/typeset/TypesetLine.h"

std::shared_ptr<EmotionLabel> EmotionLabel::create(const gfx::Rect& frame) {
    return std::make_shared<EmotionLabel>(frame);
}

EmotionLabel::EmotionLabel(const gfx::Rect& frame) : ui::Label(frame) {}

void EmotionLabel::setMatch(std::shared_ptr<MatchParser> match) {
    if (match == match_) return;
    match_ = std::move(match);
    attributed_ = true;
    setNeedsDisplay();
}

void EmotionLabel::setText(std::string text) {
    attributed_ = false;
    match_ = nullptr;
    ui::Label::setText(std::move(text));
}

void EmotionLabel::setAttributedText(std::string_view text) {
    attributed_ = true;
    if (text.empty()) return;
    auto parser = std::make_shared<MatchParser>();
    parser->textColor = textColor();
    parser->font = font();
    parser->width = bounds().width();
    parser->match(text, 0);
    setMatch(std::move(parser));
}

void EmotionLabel::setAttributedString(std::shared_ptr<const typeset::AttributedString> text) {
    ui::Label::setAttributedText(std::move(text));
}

std::string EmotionLabel::displayedText() const {
    if (!attributed_) return ui::Label::displayedText();
    return match_ && match_->source() ? *match_->source() : std::string();
}

void EmotionLabel::draw(gfx::Context& context, const gfx::Rect& rect) {
    if (!attributed_) {
        ui::Label::draw(context, rect);
        return;
    }
    if (!match_ || !match_->ctFrame()) return;
    const auto& frame = match_->ctFrame();
    const double box = MatchParser::kBoxHeight;
    context.save();
    if (shadowColor()) context.setShadow(shadowOffset(), shawdowblur_, *shadowColor());
    const std::int64_t limit = match_->numberOfLimitLines;
    const bool limited = limit != 0 && limit < match_->numberOfTotalLines() && linesLimit_;
    // The parser's box is 10000 high, y up; its top sits at the label's top.
    if (!limited) {
        // The frame draws in its box's mirror (y = −box y): move the box's bottom to 10000.
        context.save();
        context.translate(0, box);
        frame->draw(context);
        context.restore();
    } else {
        const auto& lines = frame->lines();
        const auto& origins = frame->lineOrigins();
        for (std::size_t i = 0; i < static_cast<std::size_t>(limit) && i < lines.size(); ++i)
            lines[i]->draw(context, {origins[i].x, box - origins[i].y});
    }
    for (const auto& record : match_->images()) {
        if (!record.rects) continue;
        if (limited && (!record.line || *record.line >= static_cast<std::size_t>(limit))) continue;
        auto image = ImageResource::imageForKey(record.image);
        if (!image) continue;
        const gfx::Rect& r = *record.rects;
        context.drawImage(*image, {r.minX(), box - r.maxY(), r.width(), r.height()});
    }
    context.restore();
}
