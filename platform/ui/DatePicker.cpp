#include "platform/ui/DatePicker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>

#include "platform/base/Calendar.h"
#include "platform/base/Date.h"
#include "platform/base/Locale.h"
#include "platform/ui/PickerView.h"

namespace ui {

namespace {
constexpr double kDay = 24 * 3600;
constexpr int kSpanYears = 100;  // each way, where no bound is set
constexpr int kSpanDays = 365;
} // namespace

// Answers the wheels' questions for the date picker.
class DatePickerWheels : public PickerViewDataSource, public PickerViewDelegate {
public:
    explicit DatePickerWheels(DatePicker& owner) : owner_(owner) {}

    int numberOfComponentsInPickerView(PickerView&) override { return 3; }
    int numberOfRowsInComponent(PickerView&, int component) override {
        if (owner_.mode_ == DatePicker::Mode::Date) {
            if (component == 0) return owner_.lastYear() - owner_.firstYear() + 1;
            if (component == 1) return 12;
            auto f = owner_.fieldsOf(*owner_.date_);
            return owner_.daysInMonth(f.year, f.month);
        }
        if (component == 0) return owner_.dayCount();
        if (component == 1) return 24;
        return 60 / owner_.interval_;
    }
    std::string titleForRow(PickerView&, int row, int component) override {
        bool zh = owner_.locale_.rfind("zh", 0) == 0;
        if (owner_.mode_ == DatePicker::Mode::Date) {
            int value = component == 0 ? owner_.firstYear() + row : row + 1;
            if (!zh) return std::to_string(value);
            static const std::array<const char*, 3> units{"年", "月", "日"};
            return fmt::format("{}{}", value, units[static_cast<std::size_t>(component)]);
        }
        if (component == 1) return fmt::format("{:02d}", row);
        if (component == 2) return fmt::format("{:02d}", row * owner_.interval_);
        auto day = owner_.firstDay()->dateByAddingTimeInterval(row * kDay);
        auto f = owner_.fieldsOf(*day);
        if (!zh) return fmt::format("{}/{}", f.month, f.day);
        static const std::array<const char*, 7> weekdays{"日", "一", "二", "三", "四", "五", "六"};
        int weekday = static_cast<int>(owner_.calendar_->components(*day).weekday);
        return fmt::format("{}月{}日 周{}", f.month, f.day, weekdays[static_cast<std::size_t>((weekday + 6) % 7)]);
    }
    void didSelectRow(PickerView&, int, int) override { owner_.wheelTurned(); }

private:
    DatePicker& owner_;
};

std::shared_ptr<DatePicker> DatePicker::create(const gfx::Rect& frame) {
    auto picker = std::make_shared<DatePicker>(frame);
    // Added once owned: a subview added in the constructor would not know its superview.
    picker->addSubview(picker->picker_);
    return picker;
}

DatePicker::DatePicker(const gfx::Rect& frame)
    : Control(frame), locale_(base::currentLocaleIdentifier()),
      calendar_(std::make_shared<base::Calendar>("en_US_POSIX")), date_(base::Date::now()),
      picker_(PickerView::create({0, 0, frame.size.width, frame.size.height})),
      wheels_(std::make_shared<DatePickerWheels>(*this)) {
    picker_->setDelegate(wheels_);
    picker_->setDataSource(wheels_);
    showDate(false);
}

DatePicker::~DatePicker() = default;

void DatePicker::setDatePickerMode(Mode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    rebuild();
}

void DatePicker::setMinuteInterval(int minutes) {
    interval_ = minutes >= 1 && minutes <= 30 && 60 % minutes == 0 ? minutes : 1;
    rebuild();
}

void DatePicker::setLocale(std::string identifier) {
    locale_ = std::move(identifier);
    rebuild();
}

void DatePicker::setMinimumDate(std::shared_ptr<base::Date> date) {
    minimum_ = std::move(date);
    if (minimum_ && maximum_ && maximum_->timeIntervalSince1970() < minimum_->timeIntervalSince1970())
        maximum_ = minimum_;
    date_ = clamped(*date_);
    rebuild();
}

void DatePicker::setMaximumDate(std::shared_ptr<base::Date> date) {
    maximum_ = std::move(date);
    if (minimum_ && maximum_ && minimum_->timeIntervalSince1970() > maximum_->timeIntervalSince1970())
        minimum_ = maximum_;
    date_ = clamped(*date_);
    rebuild();
}

void DatePicker::setDate(const base::Date& date, bool animated) {
    if (!std::isfinite(date.timeIntervalSince1970())) return;
    date_ = clamped(date);
    if (mode_ == Mode::DateAndTime && !minimum_ && !maximum_) {
        rebuild();  // the day wheel spans around the date
        return;
    }
    showDate(animated);
}

DatePicker::Fields DatePicker::fields() const { return fieldsOf(*date_); }

DatePicker::Fields DatePicker::fieldsOf(const base::Date& date) const {
    auto c = calendar_->components(date);
    return {static_cast<int>(c.year),   static_cast<int>(c.month),  static_cast<int>(c.day),
            static_cast<int>(c.hour),   static_cast<int>(c.minute), static_cast<int>(c.second)};
}

std::shared_ptr<base::Date> DatePicker::dateOf(const Fields& f) const {
    base::CalendarComponents c;
    c.year = f.year;
    c.month = f.month;
    c.day = f.day;
    c.hour = f.hour;
    c.minute = f.minute;
    c.second = f.second;
    return calendar_->dateFromComponents(c);
}

std::shared_ptr<base::Date> DatePicker::clamped(const base::Date& date) const {
    double t = date.timeIntervalSince1970();
    if (minimum_ && t < minimum_->timeIntervalSince1970()) return minimum_;
    if (maximum_ && t > maximum_->timeIntervalSince1970()) return maximum_;
    return base::Date::make(t);
}

int DatePicker::firstYear() const {
    return minimum_ ? fieldsOf(*minimum_).year : fieldsOf(*base::Date::now()).year - kSpanYears;
}

int DatePicker::lastYear() const {
    int last = maximum_ ? fieldsOf(*maximum_).year : fieldsOf(*base::Date::now()).year + kSpanYears;
    return std::max(last, firstYear());
}

std::shared_ptr<base::Date> DatePicker::firstDay() const {
    if (minimum_) return calendar_->startOfDay(*minimum_);
    return calendar_->startOfDay(*date_->dateByAddingTimeInterval(-kSpanDays * kDay));
}

int DatePicker::dayCount() const {
    auto last = maximum_ ? calendar_->startOfDay(*maximum_)
                         : calendar_->startOfDay(*date_->dateByAddingTimeInterval(kSpanDays * kDay));
    double days = std::round(last->timeIntervalSinceDate(*firstDay()) / kDay);
    return std::max(1, static_cast<int>(days) + 1);
}

int DatePicker::daysInMonth(int year, int month) const {
    static const std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 31;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[static_cast<std::size_t>(month - 1)];
}

void DatePicker::rebuild() {
    picker_->reloadAllComponents();
    showDate(false);
}

void DatePicker::showDate(bool animated) {
    Fields f = fieldsOf(*date_);
    if (mode_ == Mode::Date) {
        if (picker_->numberOfRowsInComponent(2) != daysInMonth(f.year, f.month)) picker_->reloadComponent(2);
        picker_->selectRow(f.year - firstYear(), 0, animated);
        picker_->selectRow(f.month - 1, 1, animated);
        picker_->selectRow(f.day - 1, 2, animated);
        return;
    }
    double days = std::round(calendar_->startOfDay(*date_)->timeIntervalSinceDate(*firstDay()) / kDay);
    picker_->selectRow(static_cast<int>(days), 0, animated);
    picker_->selectRow(f.hour, 1, animated);
    picker_->selectRow(f.minute / interval_, 2, animated);
}

void DatePicker::wheelTurned() {
    Fields f = fieldsOf(*date_);
    if (mode_ == Mode::Date) {
        f.year = firstYear() + picker_->selectedRowInComponent(0);
        f.month = picker_->selectedRowInComponent(1) + 1;
        f.day = std::min(picker_->selectedRowInComponent(2) + 1, daysInMonth(f.year, f.month));
    } else {
        auto day = firstDay()->dateByAddingTimeInterval(picker_->selectedRowInComponent(0) * kDay);
        Fields d = fieldsOf(*day);
        f.year = d.year;
        f.month = d.month;
        f.day = d.day;
        f.hour = picker_->selectedRowInComponent(1);
        f.minute = picker_->selectedRowInComponent(2) * interval_;
        f.second = 0;
    }
    auto picked = dateOf(f);
    if (!picked) return;
    auto next = clamped(*picked);
    bool changed = next->timeIntervalSince1970() != date_->timeIntervalSince1970();
    date_ = next;
    showDate(true);
    if (changed) sendActionsForControlEvents(ControlEvent::ValueChanged);
}

gfx::Size DatePicker::sizeThatFits(gfx::Size size) const {
    return {size.width > 0 ? size.width : bounds().size.width, PickerView::kDefaultHeight};
}

void DatePicker::layoutSubviews() {
    Control::layoutSubviews();
    if (!picker_->superview()) addSubview(picker_);
    picker_->setFrame(bounds());
}

} // namespace ui
