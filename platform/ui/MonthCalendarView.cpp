#include "platform/ui/MonthCalendarView.h"

#include <algorithm>

#include "platform/base/Calendar.h"
#include "platform/base/Date.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Locale.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SwipeGestureRecognizer.h"

namespace ui {

namespace {

constexpr int kDaysPerWeek = 7;

std::unique_ptr<base::DateFormatter> formatterFor(const base::Calendar& calendar, std::string pattern) {
    auto formatter = std::make_unique<base::DateFormatter>(std::move(pattern));
    formatter->setTimeZone(calendar.timeZone());
    return formatter;
}

bool chineseLocale() { return base::currentLocaleIdentifier().rfind("zh", 0) == 0; }

} // namespace

std::shared_ptr<MonthCalendarView> MonthCalendarView::create(const gfx::Rect& frame,
                                                             std::shared_ptr<base::Calendar> calendar) {
    auto view = std::make_shared<MonthCalendarView>(frame, std::move(calendar));
    // Subviews join once the view has its shared owner, so they know it as their superview.
    view->addSubview(view->header_);
    for (const auto& label : view->weekdayLabels_) view->addSubview(label);
    view->setPagingEnabled(true);
    return view;
}

MonthCalendarView::MonthCalendarView(const gfx::Rect& frame, std::shared_ptr<base::Calendar> calendar)
    : View(frame), calendar_(calendar ? std::move(calendar) : std::make_shared<base::Calendar>()) {
    setClipsToBounds(true);
    header_ = Label::create();
    header_->setFont(typeset::Font::boldSystemFont(15));
    header_->setTextAlignment(TextAlignment::Center);
    for (int i = 0; i < kDaysPerWeek; ++i) {
        auto label = Label::create();
        label->setFont(typeset::Font::systemFont(12));
        label->setTextAlignment(TextAlignment::Center);
        weekdayLabels_.push_back(std::move(label));
    }
    page_ = monthStart(*base::Date::now());
}

MonthCalendarView::~MonthCalendarView() = default;

int MonthCalendarView::firstWeekday() const { return calendar_->firstWeekday(); }

void MonthCalendarView::setFirstWeekday(int weekday) {
    calendar_->setFirstWeekday(std::clamp(weekday, 1, kDaysPerWeek));
    rebuild();
}

void MonthCalendarView::setWeekdayStyle(WeekdayStyle style) {
    weekdayStyle_ = style;
    rebuild();
}

void MonthCalendarView::setPagingEnabled(bool enabled) {
    pagingEnabled_ = enabled;
    if (!enabled || !swipes_.empty()) return;
    // The recognizers hold the view weakly: it owns them.
    std::weak_ptr<MonthCalendarView> weak = std::static_pointer_cast<MonthCalendarView>(shared_from_this());
    for (auto direction : {SwipeDirection::Left, SwipeDirection::Right}) {
        auto swipe = std::make_shared<SwipeGestureRecognizer>();
        swipe->setDirection(direction);
        swipe->addHandler([weak, direction](GestureRecognizer& recognizer) {
            auto view = weak.lock();
            if (!view || !view->pagingEnabled_ || recognizer.state() != GestureRecognizerState::Ended) return;
            if (direction == SwipeDirection::Left)
                view->showNextPage();
            else
                view->showPreviousPage();
        });
        addGestureRecognizer(swipe);
        swipes_.push_back(std::move(swipe));
    }
}

std::shared_ptr<base::Date> MonthCalendarView::today() const {
    return calendar_->startOfDay(today_ ? *today_ : *base::Date::now());
}

void MonthCalendarView::setToday(std::shared_ptr<base::Date> today) {
    today_ = std::move(today);
    rebuild();
}

std::shared_ptr<base::Date> MonthCalendarView::monthStart(const base::Date& date) const {
    auto c = calendar_->components(date);
    base::CalendarComponents first;
    first.year = c.year;
    first.month = c.month;
    first.day = 1;
    auto start = calendar_->dateFromComponents(first);
    return start ? start : calendar_->startOfDay(date);
}

std::shared_ptr<base::Date> MonthCalendarView::clampToRange(const base::Date& date) {
    auto source = dataSource_.lock();
    auto minimum = source ? source->minimumDateForCalendar(*this) : nullptr;
    auto maximum = source ? source->maximumDateForCalendar(*this) : nullptr;
    auto month = monthStart(date);
    if (minimum && month->timeIntervalSince1970() < monthStart(*minimum)->timeIntervalSince1970()) return monthStart(*minimum);
    if (maximum && month->timeIntervalSince1970() > monthStart(*maximum)->timeIntervalSince1970()) return monthStart(*maximum);
    return month;
}

void MonthCalendarView::setCurrentPage(const base::Date& date) {
    page_ = clampToRange(date);
    rebuild();
}

bool MonthCalendarView::showNextPage() {
    auto next = calendar_->dateByAdding(base::CalendarUnit::Month, 1, *page_);
    if (!next) return false;
    auto target = clampToRange(*next);
    if (target->timeIntervalSince1970() == page_->timeIntervalSince1970()) return false;
    page_ = target;
    rebuild();
    return true;
}

bool MonthCalendarView::showPreviousPage() {
    auto previous = calendar_->dateByAdding(base::CalendarUnit::Month, -1, *page_);
    if (!previous) return false;
    auto target = clampToRange(*previous);
    if (target->timeIntervalSince1970() == page_->timeIntervalSince1970()) return false;
    page_ = target;
    rebuild();
    return true;
}

void MonthCalendarView::reloadData() {
    page_ = clampToRange(*page_);
    rebuild();
}

std::vector<std::string> MonthCalendarView::weekdaySymbols() const {
    // A week of noons from a Sunday (4 January 2026), formatted in the locale.
    auto formatter = formatterFor(*calendar_, weekdayStyle_ == WeekdayStyle::VeryShort ? "EEEEE" : "EEE");
    base::CalendarComponents sunday;
    sunday.year = 2026;
    sunday.month = 1;
    sunday.day = 4;
    sunday.hour = 12;
    std::vector<std::string> symbols;
    auto start = calendar_->dateFromComponents(sunday);
    for (int i = 0; i < kDaysPerWeek; ++i) {
        const int weekday = (firstWeekday() - 1 + i) % kDaysPerWeek; // 0 Sunday
        auto day = start ? calendar_->dateByAdding(base::CalendarUnit::Day, weekday, *start) : nullptr;
        symbols.push_back(day ? formatter->stringFromDate(*day) : std::string());
    }
    return symbols;
}

std::string MonthCalendarView::headerTitle() const {
    auto formatter = formatterFor(*calendar_, chineseLocale() ? "yyyy年M月" : "MMMM yyyy");
    return formatter->stringFromDate(*page_);
}

void MonthCalendarView::rebuild() {
    cells_.clear();
    auto source = dataSource_.lock();
    auto appearance = appearance_.lock();
    auto next = calendar_->dateByAdding(base::CalendarUnit::Month, 1, *page_);
    const int lead = (static_cast<int>(calendar_->components(*page_).weekday) - firstWeekday() + kDaysPerWeek) % kDaysPerWeek;
    int index = 0;
    for (auto day = page_; day && next && day->timeIntervalSince1970() < next->timeIntervalSince1970();
         day = calendar_->dateByAdding(base::CalendarUnit::Day, 1, *day), ++index) {
        DayCell cell;
        cell.date = day;
        cell.row = (lead + index) / kDaysPerWeek;
        cell.column = (lead + index) % kDaysPerWeek;
        cell.title = std::to_string(calendar_->components(*day).day);
        cell.subtitle = source ? source->subtitleForDate(*this, *day) : std::string();
        cell.image = source ? source->imageForDate(*this, *day) : nullptr;
        auto title = appearance ? appearance->titleDefaultColorForDate(*this, *day) : std::nullopt;
        auto subtitle = appearance ? appearance->subtitleDefaultColorForDate(*this, *day) : std::nullopt;
        cell.titleColor = title.value_or(titleDefaultColor);
        cell.subtitleColor = subtitle.value_or(subtitleDefaultColor);
        cells_.push_back(std::move(cell));
    }
    rows_ = cells_.empty() ? 0 : cells_.back().row + 1;
    header_->setText(headerTitle());
    header_->setTextColor(headerTitleColor);
    auto symbols = weekdaySymbols();
    for (int i = 0; i < kDaysPerWeek; ++i) {
        weekdayLabels_[static_cast<std::size_t>(i)]->setText(symbols[static_cast<std::size_t>(i)]);
        weekdayLabels_[static_cast<std::size_t>(i)]->setTextColor(weekdayTextColor);
    }
    while (cellViews_.size() < cells_.size()) {
        CellViews views;
        views.box = std::make_shared<View>();
        views.box->setUserInteractionEnabled(false);
        views.image = ImageView::create();
        views.title = Label::create();
        views.title->setFont(typeset::Font::systemFont(15));
        views.title->setTextAlignment(TextAlignment::Center);
        views.subtitle = Label::create();
        views.subtitle->setFont(typeset::Font::systemFont(10));
        views.subtitle->setTextAlignment(TextAlignment::Center);
        views.box->addSubview(views.image);
        views.box->addSubview(views.title);
        views.box->addSubview(views.subtitle);
        addSubview(views.box);
        cellViews_.push_back(std::move(views));
    }
    placeViews();
}

void MonthCalendarView::layoutSubviews() {
    View::layoutSubviews();
    placeViews();
}

void MonthCalendarView::placeViews() {
    const gfx::Rect b = bounds();
    const double columnWidth = b.width() / kDaysPerWeek;
    header_->setFrame({0, 0, b.width(), kHeaderHeight});
    for (int i = 0; i < kDaysPerWeek; ++i)
        weekdayLabels_[static_cast<std::size_t>(i)]->setFrame({i * columnWidth, kHeaderHeight, columnWidth, kWeekdayHeight});
    const double top = kHeaderHeight + kWeekdayHeight;
    const double rowHeight = rows_ > 0 ? std::max(0.0, b.height() - top) / rows_ : 0;
    for (std::size_t i = 0; i < cellViews_.size(); ++i) {
        auto& views = cellViews_[i];
        if (i >= cells_.size()) {
            views.box->setHidden(true);
            continue;
        }
        auto& cell = cells_[i];
        cell.frame = {cell.column * columnWidth, top + cell.row * rowHeight, columnWidth, rowHeight};
        views.box->setHidden(false);
        views.box->setFrame(cell.frame);
        const double side = std::min(columnWidth, rowHeight) * 0.9;
        views.image->setFrame({(columnWidth - side) / 2, (rowHeight - side) / 2, side, side});
        views.image->setImage(cell.image);
        views.image->setHidden(!cell.image);
        views.title->setFrame({0, rowHeight / 2 - 17, columnWidth, 18});
        views.title->setText(cell.title);
        views.title->setTextColor(cell.titleColor);
        views.subtitle->setFrame({0, rowHeight / 2 + 2, columnWidth, 13});
        views.subtitle->setText(cell.subtitle);
        views.subtitle->setTextColor(cell.subtitleColor);
    }
}

} // namespace ui
