#include "app/LiveHouse/Views/QVRoomTabSegmentCell.h"

#include <algorithm>
#include <cmath>

#include "app/Tools/Category/ColorQVAdd.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/AttributedTextDrawing.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"

namespace {

gfx::Color segmentNormalColor() { return ColorQVAdd::colorWithHexString("2d2d2d").value_or(gfx::Color::darkGrayColor()); }
gfx::Color segmentHighlightColor() { return ColorQVAdd::colorWithHexString("ffd805").value_or(gfx::Color::whiteColor()); }

std::shared_ptr<typeset::AttributedString> segmentColoured(const typeset::AttributedString& title, gfx::Color color) {
    auto copy = std::make_shared<typeset::AttributedString>(title);
    copy->setForegroundColor({0, copy->length()}, color);
    return copy;
}

} // namespace

std::shared_ptr<QVRoomTabSegmentCell> QVRoomTabSegmentCell::create(const gfx::Rect& frame) {
    auto cell = std::make_shared<QVRoomTabSegmentCell>(frame);
    cell->build();
    return cell;
}

QVRoomTabSegmentCell::QVRoomTabSegmentCell(const gfx::Rect& frame)
    : ui::View(frame.size.width == 0 || frame.size.height == 0 ? gfx::Rect{frame.origin.x, frame.origin.y, 100, 35}
                                                                : frame) {}

void QVRoomTabSegmentCell::build() {
    setClipsToBounds(true);
    auto label = [&](gfx::Color color) {
        auto made = ui::Label::create(bounds());
        made->setTextAlignment(ui::TextAlignment::Center);
        made->setFont(typeset::Font::systemFont(kFontSize));
        made->setTextColor(color);
        made->setUserInteractionEnabled(false);
        return made;
    };
    titleLabel_ = label(segmentNormalColor());
    titleHighlightLabel_ = label(segmentHighlightColor());
    titleHighlightLabel_->setAlpha(0);
    tapButton_ = ui::Button::create(ui::ButtonType::Custom, bounds());
    tapButton_->setExclusiveTouch(true);
    std::weak_ptr<QVRoomTabSegmentCell> weak = std::static_pointer_cast<QVRoomTabSegmentCell>(shared_from_this());
    tapButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto cell = weak.lock();
        if (cell && cell->tapAction) cell->tapAction(*cell);
    });
    notifyPoint_ = ui::View::create({0, 0, kDotSide, kDotSide});
    notifyPoint_->setCornerRadius(kDotSide / 2);
    notifyPoint_->setClipsToBounds(true);
    notifyPoint_->setUserInteractionEnabled(false);
    notifyPoint_->setBackgroundColor(gfx::Color{1.0, 0.328, 0.311, 1});
    notifyPoint_->setHidden(true);
    addSubview(titleLabel_);
    addSubview(titleHighlightLabel_);
    addSubview(tapButton_);
    addSubview(notifyPoint_);
}

void QVRoomTabSegmentCell::setTitle(const std::optional<std::string>& title) {
    if (title) {
        title_ = *title;
        attributedTitle_ = typeset::AttributedString::make(*title, {typeset::Font::systemFont(kFontSize), std::nullopt});
        titleLabel_->setText(*title);
        titleHighlightLabel_->setText(*title);
    } else {
        title_.clear();
        attributedTitle_ = nullptr;
        titleLabel_->setText("");
        titleHighlightLabel_->setText("");
    }
    updateTitleWidth();
    updateNotifyPoint();
}

void QVRoomTabSegmentCell::setAttributedTitle(const std::shared_ptr<const typeset::AttributedString>& title) {
    title_ = title ? title->string() : std::string();
    attributedTitle_ = title ? std::make_shared<typeset::AttributedString>(*title) : nullptr;
    titleLabel_->setAttributedText(title ? segmentColoured(*title, segmentNormalColor()) : nullptr);
    titleHighlightLabel_->setAttributedText(title ? segmentColoured(*title, segmentHighlightColor()) : nullptr);
    updateTitleWidth();
    updateNotifyPoint();
}

void QVRoomTabSegmentCell::setHighlightAlpha(double alpha) {
    highlightAlpha_ = std::clamp(alpha, 0.0, 1.0);
    titleLabel_->setAlpha(1 - highlightAlpha_);
    titleHighlightLabel_->setAlpha(highlightAlpha_);
}

void QVRoomTabSegmentCell::setNotifyPointVisible(bool visible) {
    notifyPointVisible_ = visible;
    updateNotifyPoint();
}

void QVRoomTabSegmentCell::setFrame(const gfx::Rect& frame) {
    const bool resized = frame.size != this->frame().size;
    ui::View::setFrame(frame);
    if (!titleLabel_) return;
    layoutParts();
    if (resized) updateNotifyPoint();
}

void QVRoomTabSegmentCell::layoutParts() {
    titleLabel_->setFrame(bounds());
    titleHighlightLabel_->setFrame(bounds());
    tapButton_->setFrame(bounds());
}

void QVRoomTabSegmentCell::updateTitleWidth() {
    if (!attributedTitle_ || attributedTitle_->length() == 0) {
        titleWidth_ = 0;
        return;
    }
    auto rect = typeset::boundingRectOfAttributedText(*attributedTitle_, {kMaxTitleWidth, bounds().size.height});
    titleWidth_ = std::floor(rect.size.width + 1);
}

void QVRoomTabSegmentCell::updateNotifyPoint() {
    notifyPoint_->setHidden(!notifyPointVisible_);
    notifyPoint_->setCenter({bounds().size.width / 2 + titleWidth_ / 2 + 3, kDotCenterY});
}
