#include "app/UserCards/QVUCCommunityView.h"

#include "app/FansGroup/QVComunityRankCircleObject.h"
#include "app/UserCards/UserCardsText.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"

std::shared_ptr<_QVUCRoundProgressView> _QVUCRoundProgressView::create() { return create({0, 0, 62, 62}); }

std::shared_ptr<_QVUCRoundProgressView> _QVUCRoundProgressView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<_QVUCRoundProgressView>(frame);
    view->initial();
    view->titleLabel()->setHidden(true);
    return view;
}

_QVUCRoundProgressView::_QVUCRoundProgressView(const gfx::Rect& frame) : QVCommunityRankCircleView(frame) {}

std::shared_ptr<QVUCCommunityView> QVUCCommunityView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVUCCommunityView>(frame);
    view->setUp();
    return view;
}

QVUCCommunityView::QVUCCommunityView(const gfx::Rect& frame) : ui::View(frame) {}

void QVUCCommunityView::setUp() {
    const double w = bounds().width();
    auto line = ui::View::create({0, 0, w, 0.5});
    line->setBackgroundColor(gfx::Color::fromRgb(0xF3F3F3));
    addSubview(line);
    lineView_ = line;
    auto title = ui::Label::create({(w - 80) / 2, 18, 80, 12});
    title->setBackgroundColor(gfx::Color::whiteColor());
    title->setFont(typeset::Font::systemFont(12));
    title->setTextColor(gfx::Color::fromRgb(0xB6B6B6));
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setText(userCardsLocalized("本直播间信息"));
    addSubview(title);
    titleLabel_ = title;
    line->setCenter(title->center());
    auto time = ui::Label::create({0, title->frame().maxY() + 15, w, 14});
    time->setFont(typeset::Font::systemFont(14));
    time->setTextColor(gfx::Color::fromRgb(0x828282));
    time->setTextAlignment(ui::TextAlignment::Center);
    time->setText(userCardsLocalized("...."));
    time->setHidden(true);
    addSubview(time);
    remainingTimeLabel_ = time;
    auto left = _QVUCRoundProgressView::create({(w - 80) / 2 - 62, time->frame().maxY() + 10, 62, 62});
    addSubview(left);
    leftProgressView_ = left;
    auto right = _QVUCRoundProgressView::create({left->frame().maxX() + 80, left->frame().minY(), 62, 62});
    addSubview(right);
    rightProgressView_ = right;
}

std::shared_ptr<QVComunityRankCircleObject> QVUCCommunityView::consumerObject() const {
    auto left = leftProgressView_.lock();
    return left ? left->rankObject() : nullptr;
}

void QVUCCommunityView::setConsumerObject(std::shared_ptr<QVComunityRankCircleObject> circle) {
    if (auto left = leftProgressView_.lock()) left->setRankObject(std::move(circle));
}

std::shared_ptr<QVComunityRankCircleObject> QVUCCommunityView::activeObject() const {
    auto right = rightProgressView_.lock();
    return right ? right->rankObject() : nullptr;
}

void QVUCCommunityView::setActiveObject(std::shared_ptr<QVComunityRankCircleObject> circle) {
    if (auto right = rightProgressView_.lock()) right->setRankObject(std::move(circle));
}

void QVUCCommunityView::setRemainingTimeText(std::optional<std::string> text) {
    if (text == remainingTimeText_) return;
    remainingTimeText_ = std::move(text);
    if (auto time = remainingTimeLabel_.lock()) {
        time->setText(remainingTimeText_.value_or(""));
        time->setHidden(!remainingTimeText_);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

gfx::Size QVUCCommunityView::sizeThatFits(gfx::Size size) const {
    auto time = remainingTimeLabel_.lock();
    return {size.width, time && !time->hidden() ? kHeightWithTime : kHeightWithoutTime};
}

void QVUCCommunityView::layoutSubviews() {
    const double w = bounds().width();
    auto title = titleLabel_.lock();
    auto time = remainingTimeLabel_.lock();
    auto left = leftProgressView_.lock();
    auto right = rightProgressView_.lock();
    auto line = lineView_.lock();
    if (!title || !time || !left || !right || !line) return;
    title->setFrame({(w - 80) / 2, 18, 80, 12});
    line->setFrame({0, 0, w, 0.5});
    line->setCenter(title->center());
    double gaugeTop = title->frame().maxY() + 15;
    if (!time->hidden()) {
        time->setFrame({0, title->frame().maxY() + 15, w, 14});
        gaugeTop = time->frame().maxY() + 10;
    }
    left->setFrame({(w - 80) / 2 - 62, gaugeTop, 62, 62});
    right->setFrame({left->frame().maxX() + 80, gaugeTop, 62, 62});
}
