#pragma once

#include <memory>
#include <string>

#include "platform/ui/Control.h"

namespace base {
class Calendar;
class Date;
} // namespace base

namespace ui {

class PickerView;
class DatePickerWheels;

// A date on wheels: year, month and day (date mode) or day, hour and minute
// (date and time), within an optional minimum and maximum. A wheel turned by
// a finger moves the date (a date out of range turns back to the bound) and
// sends value changed; setting the date sends nothing. The date reads out in
// the Gregorian calendar in the clock's time zone, never through locale text.
class DatePicker : public Control {
public:
    enum class Mode { Date, DateAndTime };

    // The picked date's fields, Gregorian, months 1 to 12.
    struct Fields {
        int year = 0;
        int month = 0;
        int day = 0;
        int hour = 0;
        int minute = 0;
        int second = 0;
    };

    static std::shared_ptr<DatePicker> create(const gfx::Rect& frame = {});
    explicit DatePicker(const gfx::Rect& frame = {});
    ~DatePicker() override;

    Mode datePickerMode() const { return mode_; }
    void setDatePickerMode(Mode mode);
    // Divides 60 (1 to 30); anything else is 1.
    int minuteInterval() const { return interval_; }
    void setMinuteInterval(int minutes);
    // Only the language of the titles ("zh…" gives 年, 月, 日); never the read-out.
    const std::string& locale() const { return locale_; }
    void setLocale(std::string identifier);

    std::shared_ptr<base::Date> minimumDate() const { return minimum_; }
    void setMinimumDate(std::shared_ptr<base::Date> date);
    std::shared_ptr<base::Date> maximumDate() const { return maximum_; }
    void setMaximumDate(std::shared_ptr<base::Date> date);

    std::shared_ptr<base::Date> date() const { return date_; }
    // Kept within the bounds.
    void setDate(const base::Date& date, bool animated = false);
    Fields fields() const;
    base::Calendar& calendar() const { return *calendar_; }

    // The wheels (for scripts and tests: rows, titles, turning).
    PickerView& pickerView() const { return *picker_; }

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;

private:
    friend class DatePickerWheels;
    Fields fieldsOf(const base::Date& date) const;
    std::shared_ptr<base::Date> dateOf(const Fields& fields) const;
    std::shared_ptr<base::Date> clamped(const base::Date& date) const;
    // Year range of date mode; first day of date-and-time mode.
    int firstYear() const;
    int lastYear() const;
    std::shared_ptr<base::Date> firstDay() const;
    int dayCount() const;
    int daysInMonth(int year, int month) const;
    void rebuild();
    void showDate(bool animated);
    void wheelTurned();

    Mode mode_ = Mode::Date;
    int interval_ = 1;
    std::string locale_;
    std::shared_ptr<base::Calendar> calendar_;
    std::shared_ptr<base::Date> minimum_;
    std::shared_ptr<base::Date> maximum_;
    std::shared_ptr<base::Date> date_;
    std::shared_ptr<PickerView> picker_;
    std::shared_ptr<DatePickerWheels> wheels_;
};

} // namespace ui
