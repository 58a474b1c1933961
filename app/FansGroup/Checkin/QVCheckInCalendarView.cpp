#include "app/FansGroup/Checkin/QVCheckInCalendarView.h"

#include <cmath>

#include "app/FansGroup/Checkin/QVCheckinText.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Calendar.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/MonthCalendarView.h"
#include "platform/ui/Touch.h"

// ---- QVCheckinButton ----

std::shared_ptr<QVCheckinButton> QVCheckinButton::checkinButtonWithType(std::uint64_t type) {
    return std::make_shared<QVCheckinButton>(gfx::Rect{0, 0, 40, 30}, type);
}

QVCheckinButton::QVCheckinButton(const gfx::Rect& frame, std::uint64_t type)
    : ui::Button(ui::ButtonType::Custom, frame), checkinButtonType(type) {
    configureButton();
}

void QVCheckinButton::configureButton() {
    setAdjustsImageWhenHighlighted(false);
    uncheckTitle = checkin_text::localized("我要签到");
    uncheckBackgroundImage = ImageResource::QVImageNamed("check_in_btn_bg_uncheck");
    checkedTitle = checkin_text::localized(checkinButtonType == 1 ? "今日已签到,本月已签到N天" : "今日已签到");
    checkedBackgroundImage = ImageResource::QVImageNamed("check_in_btn_bg_checked");
    uncheckImage = nullptr;
    checkedImage = ImageResource::QVImageNamed("checkin_checkmark_image");
    titleLabel()->setFont(typeset::Font::boldSystemFont(14));
    uncheckTitleColor = gfx::Color::fromRgb(0x424448);
    checkedTitleColor = gfx::Color::fromWhite(0.51);
    setImageEdgeInsets({0, 0, 0, 8});
    setNeedsLayout();
}

void QVCheckinButton::setChecked(bool checked) {
    checked_ = checked;
    setNeedsLayout();
}

void QVCheckinButton::setCheckedTitle(std::string title) {
    checkedTitle = std::move(title);
    setNeedsLayout();
}

void QVCheckinButton::layoutSubviews() {
    setTitle(checked_ ? checkedTitle : uncheckTitle);
    setBackgroundImage(checked_ ? checkedBackgroundImage : uncheckBackgroundImage);
    setTitleColor(checked_ ? checkedTitleColor : uncheckTitleColor);
    setImage(checked_ ? checkedImage : uncheckImage);
    ui::Button::layoutSubviews();
}

// ---- QVHorizontalPanGestureRecognizer ----

void QVHorizontalPanGestureRecognizer::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    auto view = this->view();
    if (!touches.empty() && view) origLoc = (*touches.begin())->locationInView(view->superview().get());
    ui::PanGestureRecognizer::touchesBegan(touches, event);
}

void QVHorizontalPanGestureRecognizer::touchesMoved(const ui::TouchSet& touches, const ui::Event& event) {
    auto view = this->view();
    if (state() == ui::GestureRecognizerState::Possible && !touches.empty() && view) {
        const gfx::Point now = (*touches.begin())->locationInView(view->superview().get());
        if (std::fabs(now.y - origLoc.y) >= std::fabs(now.x - origLoc.x)) {
            setState(ui::GestureRecognizerState::Failed);
            return;
        }
    }
    ui::PanGestureRecognizer::touchesMoved(touches, event);
}

gfx::Point QVHorizontalPanGestureRecognizer::translationInView(const ui::View* view) const {
    gfx::Point translation = ui::PanGestureRecognizer::translationInView(view);
    translation.y = 0;
    return translation;
}

// ---- QVCheckInCalendarView ----

std::shared_ptr<QVCheckInCalendarView> QVCheckInCalendarView::create(const gfx::Rect& frame,
                                                                     std::shared_ptr<base::Calendar> calendar) {
    auto view = std::make_shared<QVCheckInCalendarView>(frame, std::move(calendar));
    view->build();
    return view;
}

QVCheckInCalendarView::QVCheckInCalendarView(const gfx::Rect& frame, std::shared_ptr<base::Calendar> calendar)
    : ui::View(frame), calendar_(std::move(calendar)) {}

// Subviews join once the view has its shared owner, so they know it as their superview.
void QVCheckInCalendarView::build() {
    const double w = frame().width();
    setBackgroundColor(gfx::Color::fromWhite(0.95));
    calendarView = ui::MonthCalendarView::create({0, 0, w, kCalendarHeight}, calendar_);
    calendarView->setWeekdayStyle(ui::MonthCalendarView::WeekdayStyle::VeryShort);
    calendarView->setPagingEnabled(true);
    calendarView->setBackgroundColor(gfx::Color::whiteColor());
    calendarView->setFirstWeekday(2);
    addSubview(calendarView);
    auto band = std::make_shared<ui::View>(gfx::Rect{0, 275, w, 110});
    band->setBackgroundColor(gfx::Color::whiteColor());
    addSubview(band);
    checkinButton = QVCheckinButton::checkinButtonWithType(0);
    checkinButton->setFrame({10, 280, w - 20, 40});
    addSubview(checkinButton);
    promptLabel = ui::Label::create({10, 340, w - 20, 25});
    promptLabel->setFont(typeset::Font::systemFont(12));
    promptLabel->setTextAlignment(ui::TextAlignment::Center);
    promptLabel->setTextColor(gfx::Color::fromRgb(0x828282));
    promptLabel->setNumberOfLines(2);
    promptLabel->setBackgroundColor(gfx::Color::whiteColor());
    addSubview(promptLabel);
}

void QVCheckInCalendarView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double w = bounds().width();
    promptLabel->setLineBreakMode(typeset::LineBreakMode::CharWrap);
    const gfx::Size size = promptLabel->sizeThatFits({w - 20, 100});
    const double buttonBottom = checkinButton->frame().maxY();
    const double centreY = (buttonBottom + 390) / 2;
    promptLabel->setFrame({(w - size.width) / 2, centreY - size.height / 2, size.width, size.height});
}
