#pragma once

// The check-in calendar of one anchor's fans group: this month with the
// viewer's checked days, the check-in button (a follow prompt first for a
// viewer who does not follow), yesterday's line, and the day and month rank
// lists with the viewer's place in the shown one at the bottom. Days are the
// platform's. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "app/FansGroup/Checkin/QVFGCheckinRankView.h"
#include "platform/ui/MonthCalendarView.h"

namespace base {
class Calendar;
class Date;
} // namespace base
namespace ui {
class Label;
}
class QVCheckInCalendarView;
class QVFGCheckinTableData;
class BaseRequest;
class QVFGEnterInfo;
class QVHorizontalPanGestureRecognizer;

class QVCheckInCalendarDelegate {
public:
    virtual ~QVCheckInCalendarDelegate() = default;
    virtual void calendarViewDisAppeared() {}
};

inline constexpr const char* kDynamicCheckInSuccessNotification = "DynamicCheckInSuccessNotification";

class QVCheckInCalendarViewController : public BaseViewController,
                                        public QVFGCheckinRankViewDelegate,
                                        public ui::MonthCalendarDataSource,
                                        public ui::MonthCalendarAppearanceDelegate {
    QV_CLASS(QVCheckInCalendarViewController, BaseViewController)
public:
    QVCheckInCalendarViewController();
    ~QVCheckInCalendarViewController() override;

    // Set by the opener before the push.
    std::string podcastID;
    std::string podcastName;
    std::int64_t type = 1;  // 1: calendar fully shown; other: the rows
    std::int64_t index = 0; // 0 day list, 1 month list
    bool isFans = false;
    std::shared_ptr<QVFGEnterInfo> enterInfo;
    std::weak_ptr<QVCheckInCalendarDelegate> delegate;

    const std::shared_ptr<QVCheckInCalendarView>& checkinCalendarView() const { return checkinCalendarView_; }
    std::shared_ptr<QVFGCheckinRankView> checkinRankView() const { return checkinRankView_.lock(); }
    std::shared_ptr<ui::Label> promptLabel() const { return promptLabel_.lock(); }
    const std::shared_ptr<QVFGCheckinTableData>& data() const { return data_; }
    const std::vector<std::shared_ptr<base::Date>>& chenkedDays() const { return chenkedDays_; }
    std::uint64_t selectedIndex() const { return selectedIndex_; }
    const std::shared_ptr<base::Calendar>& calendar() const { return calendar_; }
    std::shared_ptr<base::Date> startDate() const { return startDate_; }
    std::shared_ptr<base::Date> endDate() const { return endDate_; }

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    // The button's action and the steps behind it.
    void checkin();
    void loadData(std::int64_t kind);
    void reloadData() { loadData(2); }
    void stayAtPostion(std::int64_t position, std::int64_t listIndex);
    // A successful load's reply: the lists, marks, button and texts.
    void showReply(const base::ObjectPtr& reply);

    // Rank view.
    void didSwitchTab(std::int64_t list) override;

    // Month calendar.
    std::shared_ptr<base::Date> minimumDateForCalendar(ui::MonthCalendarView&) override;
    std::shared_ptr<base::Date> maximumDateForCalendar(ui::MonthCalendarView&) override;
    std::string subtitleForDate(ui::MonthCalendarView&, const base::Date& date) override;
    std::shared_ptr<gfx::Image> imageForDate(ui::MonthCalendarView&, const base::Date& date) override;
    std::optional<gfx::Color> titleDefaultColorForDate(ui::MonthCalendarView&, const base::Date& date) override;
    std::optional<gfx::Color> subtitleDefaultColorForDate(ui::MonthCalendarView&, const base::Date& date) override;

private:
    void sendFollowRequest();
    void sendCheckInRequest();
    bool isChecked(const base::Date& date) const;
    // -1 earlier than today, 0 today, 1 later.
    int compareWithToday(const base::Date& date) const;
    bool isOwnGroup() const;

    std::shared_ptr<base::Calendar> calendar_;
    std::shared_ptr<QVCheckInCalendarView> checkinCalendarView_;
    std::weak_ptr<QVFGCheckinRankView> checkinRankView_;
    std::weak_ptr<ui::Label> promptLabel_;
    std::shared_ptr<QVHorizontalPanGestureRecognizer> pan_;
    std::shared_ptr<QVFGCheckinTableData> data_;
    std::shared_ptr<base::Date> startDate_;
    std::shared_ptr<base::Date> endDate_;
    std::vector<std::shared_ptr<base::Date>> chenkedDays_;
    std::uint64_t selectedIndex_ = 0;
    // The requests in flight (a dropped request is cancelled).
    std::shared_ptr<BaseRequest> loadRequest_;
    std::shared_ptr<BaseRequest> checkinRequest_;
};
