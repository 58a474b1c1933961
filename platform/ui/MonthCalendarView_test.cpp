#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/base/Calendar.h"
#include "platform/base/Date.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/MonthCalendarView.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

std::shared_ptr<base::Date> utcDay(const base::Calendar& calendar, int year, int month, int day) {
    base::CalendarComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    return calendar.dateFromComponents(c);
}

// A range from 15 January to 3 March 2026; subtitles name the day, even days
// have a red number.
class RangeSource : public ui::MonthCalendarDataSource, public ui::MonthCalendarAppearanceDelegate {
public:
    explicit RangeSource(std::shared_ptr<base::Calendar> calendar) : calendar_(std::move(calendar)) {}
    std::shared_ptr<base::Date> minimumDateForCalendar(ui::MonthCalendarView&) override { return utcDay(*calendar_, 2026, 1, 15); }
    std::shared_ptr<base::Date> maximumDateForCalendar(ui::MonthCalendarView&) override { return utcDay(*calendar_, 2026, 3, 3); }
    std::string subtitleForDate(ui::MonthCalendarView&, const base::Date& date) override {
        return prefix + std::to_string(calendar_->components(date).day);
    }
    std::optional<gfx::Color> titleDefaultColorForDate(ui::MonthCalendarView&, const base::Date& date) override {
        if (calendar_->components(date).day % 2 == 0) return gfx::Color::redColor();
        return std::nullopt;
    }
    std::string prefix = "d";

private:
    std::shared_ptr<base::Calendar> calendar_;
};

class MonthCalendarViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        calendar_ = std::make_shared<base::Calendar>("en_US_POSIX");
        calendar_->setTimeZone("UTC");
        host_ = ui::OffscreenHost::create();
        window_ = ui::Window::create({0, 0, 320, 480});
        host_->setWindow(window_);
        window_->makeKeyAndVisible();
        view_ = ui::MonthCalendarView::create({0, 0, 320, 280}, calendar_);
        view_->setFirstWeekday(2);
        source_ = std::make_shared<RangeSource>(calendar_);
        view_->setDataSource(source_);
        view_->setAppearanceDelegate(source_);
        window_->addSubview(view_);
        view_->setCurrentPage(*utcDay(*calendar_, 2026, 2, 10));
    }
    void TearDown() override { window_->setHidden(true); }
    std::int64_t shownMonth() const { return calendar_->components(*view_->currentPage()).month; }

    base::ScopedVirtualClock clock_;
    std::shared_ptr<base::Calendar> calendar_;
    std::shared_ptr<ui::OffscreenHost> host_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::MonthCalendarView> view_;
    std::shared_ptr<RangeSource> source_;
};

TEST_F(MonthCalendarViewTest, TheMonthsDaysFromTheFirstWeekdayWithTheSourcesAnswers) {
    const auto& cells = view_->dayCells();
    ASSERT_EQ(cells.size(), 28u); // February 2026, nothing of the months around it
    for (const auto& cell : cells) {
        const auto c = calendar_->components(*cell.date);
        EXPECT_EQ(c.month, 2);
        EXPECT_EQ(cell.title, std::to_string(c.day));
        EXPECT_EQ(cell.subtitle, "d" + std::to_string(c.day));
        EXPECT_EQ(cell.column, static_cast<int>((c.weekday + 5) % 7)) << "Monday first";
        EXPECT_EQ(cell.titleColor, c.day % 2 == 0 ? gfx::Color::redColor() : view_->titleDefaultColor);
        EXPECT_EQ(cell.subtitleColor, view_->subtitleDefaultColor);
        EXPECT_GT(cell.frame.height(), 0);
    }
    // 1 February 2026 is a Sunday: the last column of the first row.
    EXPECT_EQ(std::make_pair(cells[0].row, cells[0].column), std::make_pair(0, 6));
    EXPECT_EQ(std::make_pair(cells[1].row, cells[1].column), std::make_pair(1, 0));
    ASSERT_EQ(view_->weekdaySymbols().size(), 7u);
    const auto shortSymbols = view_->weekdaySymbols();
    view_->setWeekdayStyle(ui::MonthCalendarView::WeekdayStyle::VeryShort);
    const auto monday = view_->weekdaySymbols();
    for (std::size_t i = 0; i < 7; ++i) EXPECT_LE(monday[i].size(), shortSymbols[i].size()) << i;
    // The same symbols from Sunday on: Monday-first shifts them by one.
    view_->setFirstWeekday(1);
    const auto sunday = view_->weekdaySymbols();
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(monday[i], sunday[(i + 1) % 7]) << i;
    EXPECT_EQ(view_->dayCells()[0].column, 0);
    view_->setFirstWeekday(2);
    source_->prefix = "x";
    view_->reloadData();
    EXPECT_EQ(view_->dayCells()[0].subtitle, "x1");
}

TEST_F(MonthCalendarViewTest, PagesStayWithinTheRange) {
    EXPECT_TRUE(view_->showNextPage());
    EXPECT_EQ(shownMonth(), 3);
    EXPECT_EQ(view_->dayCells().size(), 31u);
    EXPECT_FALSE(view_->showNextPage());
    EXPECT_TRUE(view_->showPreviousPage());
    EXPECT_TRUE(view_->showPreviousPage());
    EXPECT_EQ(shownMonth(), 1);
    EXPECT_FALSE(view_->showPreviousPage());
    view_->setCurrentPage(*utcDay(*calendar_, 2026, 8, 1));
    EXPECT_EQ(shownMonth(), 3) << "a page past the range shows its last month";
}

TEST_F(MonthCalendarViewTest, SwipesPageWhenPagingIsOn) {
    ui::testing::Finger finger(*window_, clock_);
    finger.flick({250, 150}, {80, 150}, 6);
    ui::testing::Finger::wait(clock_, 5);
    EXPECT_EQ(shownMonth(), 3);
    finger.flick({80, 150}, {250, 150}, 6);
    ui::testing::Finger::wait(clock_, 5);
    EXPECT_EQ(shownMonth(), 2);
    view_->setPagingEnabled(false);
    finger.flick({250, 150}, {80, 150}, 6);
    ui::testing::Finger::wait(clock_, 5);
    EXPECT_EQ(shownMonth(), 2);
}

} // namespace
