#pragma once

// The check-in calendar's reply: the viewer's day and month positions, the
// rank lists (at least three rows each) and the viewer's check-in times of
// this month. Days are the platform's: the times are wall times of its zone,
// and "today" is decided there, so the calendar marks the day the server
// counted whatever the device's zone.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/FansGroup/Checkin/QVFGFdCheckinRankItem.h"

namespace base {
class Calendar;
class Date;
} // namespace base

class QVFGCheckinTableData : public QVFGFdCheckinRankItem {
    QV_CLASS(QVFGCheckinTableData, QVFGFdCheckinRankItem)
public:
    // Null for anything that is not a dictionary.
    static std::shared_ptr<QVFGCheckinTableData> itemWithCheckListDic(const base::ObjectPtr& dic,
                                                                      const std::shared_ptr<QVFGEnterInfo>& enterInfo);

    // A Gregorian calendar in the platform's time zone, Monday first.
    static std::shared_ptr<base::Calendar> platformCalendar();
    // The first and last day (start of day) of the month holding `now`.
    struct MonthRange {
        std::shared_ptr<base::Date> start;
        std::shared_ptr<base::Date> end;
    };
    static MonthRange monthRange(const base::Calendar& calendar, const base::Date& now);

    std::vector<std::shared_ptr<base::Date>> checkinTable; // "calendar", in reply order
    bool isCheckedToday = false;
};
