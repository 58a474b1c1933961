#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/ui/View.h"

namespace base {
class Calendar;
class Date;
} // namespace base
namespace gfx {
class Image;
}

namespace ui {

class ImageView;
class Label;
class MonthCalendarView;

// What a month calendar shows: the date range it pages within and, per
// date, a subtitle and an image under the day number.
class MonthCalendarDataSource {
public:
    virtual ~MonthCalendarDataSource() = default;
    virtual std::shared_ptr<base::Date> minimumDateForCalendar(MonthCalendarView&) { return nullptr; }
    virtual std::shared_ptr<base::Date> maximumDateForCalendar(MonthCalendarView&) { return nullptr; }
    virtual std::string subtitleForDate(MonthCalendarView&, const base::Date&) { return {}; }
    virtual std::shared_ptr<gfx::Image> imageForDate(MonthCalendarView&, const base::Date&) { return nullptr; }
};

// The colours of a date's number and subtitle; nothing keeps the appearance's.
class MonthCalendarAppearanceDelegate {
public:
    virtual ~MonthCalendarAppearanceDelegate() = default;
    virtual std::optional<gfx::Color> titleDefaultColorForDate(MonthCalendarView&, const base::Date&) {
        return std::nullopt;
    }
    virtual std::optional<gfx::Color> subtitleDefaultColorForDate(MonthCalendarView&, const base::Date&) {
        return std::nullopt;
    }
};

// A month grid: the month's title, a row of weekday symbols from the first
// weekday on, and one cell per day of the shown month (days of the months
// around it are left blank), each with its number, subtitle and image. Pages
// month by month within the data source's range by horizontal swipes when
// paging is on. Days are the calendar's (its time zone); days are shown, not
// selected. Main thread only.
class MonthCalendarView : public View {
public:
    enum class WeekdayStyle { Short, VeryShort };

    static constexpr double kHeaderHeight = 36;
    static constexpr double kWeekdayHeight = 22;

    // A Gregorian calendar of the current locale in the clock's zone unless given.
    static std::shared_ptr<MonthCalendarView> create(const gfx::Rect& frame = {},
                                                     std::shared_ptr<base::Calendar> calendar = nullptr);
    MonthCalendarView(const gfx::Rect& frame, std::shared_ptr<base::Calendar> calendar);
    ~MonthCalendarView() override;

    base::Calendar& calendar() const { return *calendar_; }
    // 1 Sunday .. 7 Saturday.
    int firstWeekday() const;
    void setFirstWeekday(int weekday);
    WeekdayStyle weekdayStyle() const { return weekdayStyle_; }
    void setWeekdayStyle(WeekdayStyle style);
    bool pagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled);

    void setDataSource(std::weak_ptr<MonthCalendarDataSource> source) { dataSource_ = std::move(source); }
    void setAppearanceDelegate(std::weak_ptr<MonthCalendarAppearanceDelegate> delegate) {
        appearance_ = std::move(delegate);
    }

    // Start of the calendar's today (the clock's date, unless set).
    std::shared_ptr<base::Date> today() const;
    void setToday(std::shared_ptr<base::Date> today);
    // The first day of the shown month.
    std::shared_ptr<base::Date> currentPage() const { return page_; }
    // Shows the month of `date`, kept within the data source's range.
    void setCurrentPage(const base::Date& date);
    // One month on or back, within the range; false when there is none.
    bool showNextPage();
    bool showPreviousPage();

    // Asks the data source and delegate again and lays the cells out anew.
    void reloadData();

    // The appearance's colours, used where the delegate gives none.
    gfx::Color titleDefaultColor = gfx::Color::fromRgb(0x000000);
    gfx::Color subtitleDefaultColor = gfx::Color::fromWhite(0.6);
    gfx::Color headerTitleColor = gfx::Color::fromRgb(0x424448);
    gfx::Color weekdayTextColor = gfx::Color::fromRgb(0x828282);

    // What the grid shows (also for tests).
    struct DayCell {
        std::shared_ptr<base::Date> date;
        int row = 0;    // week row from 0
        int column = 0; // from the first weekday
        std::string title;
        std::string subtitle;
        gfx::Color titleColor;
        gfx::Color subtitleColor;
        std::shared_ptr<gfx::Image> image;
        gfx::Rect frame;
    };
    const std::vector<DayCell>& dayCells() const { return cells_; }
    std::vector<std::string> weekdaySymbols() const;
    std::string headerTitle() const;

    void layoutSubviews() override;

private:
    struct CellViews {
        std::shared_ptr<View> box;
        std::shared_ptr<ImageView> image;
        std::shared_ptr<Label> title;
        std::shared_ptr<Label> subtitle;
    };
    std::shared_ptr<base::Date> clampToRange(const base::Date& date);
    std::shared_ptr<base::Date> monthStart(const base::Date& date) const;
    void rebuild();
    void placeViews();

    std::shared_ptr<base::Calendar> calendar_;
    std::weak_ptr<MonthCalendarDataSource> dataSource_;
    std::weak_ptr<MonthCalendarAppearanceDelegate> appearance_;
    WeekdayStyle weekdayStyle_ = WeekdayStyle::Short;
    bool pagingEnabled_ = true;
    std::shared_ptr<base::Date> today_;
    std::shared_ptr<base::Date> page_;
    std::vector<DayCell> cells_;
    int rows_ = 0;
    std::shared_ptr<Label> header_;
    std::vector<std::shared_ptr<Label>> weekdayLabels_;
    std::vector<CellViews> cellViews_;
    std::vector<std::shared_ptr<GestureRecognizer>> swipes_;
};

} // namespace ui
