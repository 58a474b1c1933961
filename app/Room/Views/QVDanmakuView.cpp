#include "app/Room/Views/QVDanmakuView.h"

#include <limits>

#include "app/Emoticons/EmotionLabel.h"
#include "app/Emoticons/MatchParser.h"
#include "app/Room/Views/QVCommenDanmukuInfo.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"

namespace {

constexpr gfx::Color kDanmakuSpecialColor = gfx::Color::fromRgb(0xF39700);
constexpr gfx::Color kDanmakuOutline = gfx::Color::fromRgb(0x070002);

} // namespace

std::shared_ptr<QVDanmakuView> QVDanmakuView::create(const gfx::Rect& frame, const gfx::Color& textColor) {
    auto view = std::make_shared<QVDanmakuView>(frame, textColor);
    view->addSubview(view->messageLabel_);
    return view;
}

QVDanmakuView::QVDanmakuView(const gfx::Rect& frame, const gfx::Color& textColor) : ui::View(frame) {
    messageLabel_ = EmotionLabel::create(bounds());
    messageLabel_->setBackgroundColor(gfx::Color::clearColor());
    messageLabel_->setFont(typeset::Font::boldSystemFont(18));
    messageLabel_->setTextColor(textColor);
    match_ = std::make_shared<MatchParser>();
    setUserInteractionEnabled(false);
}

void QVDanmakuView::setDanmuKuInfo(const QVCommenDanmukuInfo& info) {
    const gfx::Color color = info.isSpecial ? kDanmakuSpecialColor : gfx::Color::whiteColor();
    messageLabel_->setTextColor(color);
    messageLabel_->setText(info.message);
    match_->width = std::numeric_limits<double>::infinity();
    match_->numberOfLimitLines = 1;
    match_->textColor = color;
    match_->font = messageLabel_->font();
    match_->line = 0;
    match_->strokeWidth = -1.5;
    match_->strokeColor = kDanmakuOutline;
    match_->enabledGuiZuEmotion = info.userLevel > 9;
    if (info.isSpecial) {
        // The name is never read for emoticon codes.
        const std::string name = info.userName + "：";
        match_->match(name + info.message, static_cast<std::int64_t>(typeset::toUtf16(name).size()));
    } else {
        match_->match(info.message, 0);
    }
    messageLabel_->setMatch(match_);
    messageLabel_->setFrame({0, 0, match_->miniWidth(), bounds().height()});
    gfx::Rect f = frame();
    f.size.width = messageLabel_->frame().width();
    setFrame(f);
}

void QVDanmakuView::setText(const std::string& text) {
    messageLabel_->setText(text);
    match_->width = 600;
    match_->numberOfLimitLines = 1;
    match_->textColor = messageLabel_->textColor();
    match_->font = messageLabel_->font();
    match_->line = 0;
    match_->strokeWidth = 0;
    match_->strokeColor.reset();
    match_->enabledGuiZuEmotion = false;
    match_->match(text, 0);
    messageLabel_->setMatch(match_);
    messageLabel_->setFrame({0, 0, match_->miniWidth(), match_->height()});
    gfx::Rect f = frame();
    f.size.width = messageLabel_->frame().width();
    setFrame(f);
}
