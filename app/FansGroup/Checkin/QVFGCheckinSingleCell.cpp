#include "app/FansGroup/Checkin/QVFGCheckinSingleCell.h"

#include "app/FansGroup/Checkin/QVCheckInCalendarView.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"

QV_REGISTER_CLASS(QVFGCheckinSingleCell)
QV_FG_CELL(QVFGCheckinSingleCell, 11);

namespace {

constexpr double kButtonHeight = 38;

} // namespace

void QVFGCheckinSingleCell::buildViews() {
    QVFGCell::buildViews();
    innerView()->setBackgroundColor(gfx::Color::clearColor());
    button_ = QVCheckinButton::checkinButtonWithType(1);
    button_->setFrame({12, 0, screenWidth() - 24, kButtonHeight});
    auto weak = weakSelf<QVFGCheckinSingleCell>();
    button_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto cell = weak.lock();
        if (!cell) return;
        if (auto screen = cell->delegate()) screen->cellDidClickCheckin(*cell);
    });
    innerView()->addSubview(button_);
    setIsChecked(false);
}

std::string QVFGCheckinSingleCell::checkedCount() const {
    const auto& shown = layout();
    auto count = shown ? stringForKey(shown->item(), "checkedCount") : nullptr;
    return count ? count->utf8() : std::string();
}

void QVFGCheckinSingleCell::setLayout(std::shared_ptr<QVFGLayout> layout) {
    QVFGCell::setLayout(layout);
    innerView()->setBackgroundColor(gfx::Color::clearColor());
    if (!layout) return;
    const double height = layout->height();
    auto frame = this->frame();
    frame.size = {screenWidth(), height};
    setFrame(frame);
    contentView()->setFrame(bounds());
    setIsChecked(boolForKey(layout->item(), "isChecked"));
    auto inner = innerView()->frame();
    inner.origin.y = 0;
    inner.size.height = height;
    innerView()->setFrame(inner);
    auto place = button_->frame();
    place.origin.y = (height - place.height()) / 2;
    button_->setFrame(place);
}

void QVFGCheckinSingleCell::setIsChecked(bool checked) {
    isChecked_ = checked;
    button_->setCheckedTitle(checked ? "今日已签到,本月已签到" + checkedCount() + "天" : std::string("我要签到"));
    button_->setChecked(checked);
}
