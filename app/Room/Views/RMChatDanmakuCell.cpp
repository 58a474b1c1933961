#include "app/Room/Views/RMChatDanmakuCell.h"

#include "app/Room/Views/RMChatDanmakuLayout.h"
#include "app/Tools/Text/QVLabel.h"

RMChatDanmakuCell::RMChatDanmakuCell() : ui::View(gfx::Rect{}) { setUserInteractionEnabled(false); }

void RMChatDanmakuCell::setLayout(std::shared_ptr<RMChatDanmakuLayout> layout) {
    layout_ = std::move(layout);
    if (!label_) {
        label_ = QVLabel::create();
        label_->ignoreCommonProperties = true;
        label_->setDisplaysAsynchronously(true);
        label_->setTextVerticalAlignment(QVTextVerticalAlignmentCenter);
        addSubview(label_);
    }
    const double width = layout_ ? layout_->width : 0;
    label_->setFrame({0, 0, width, kHeight});
    label_->setTextLayout(layout_ ? layout_->textLayout : nullptr);
    sizeToFit();
}

gfx::Size RMChatDanmakuCell::sizeThatFits(gfx::Size) const { return {layout_ ? layout_->width : 0, kHeight}; }
