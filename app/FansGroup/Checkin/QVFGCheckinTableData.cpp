#include "app/FansGroup/Checkin/QVFGCheckinTableData.h"

#include "app/FansGroup/Checkin/QVFGCheckinUserRank.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/QVCore/AppConfig.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Calendar.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

namespace {

// At least three rows from the server's list; missing or non-array values and
// elements that are no dictionary become empty records.
std::vector<std::shared_ptr<QVFGCheckinUserRank>> buildTableList(const base::Dictionary& d, std::string_view key,
                                                                 std::int64_t sType, std::size_t& count) {
    std::vector<std::shared_ptr<QVFGCheckinUserRank>> rows;
    auto list = d.objectForKeyAs<base::Array>(key);
    count = list ? list->count() : 0;
    for (std::size_t i = 0; i < std::max<std::size_t>(count, 3); ++i) {
        std::shared_ptr<QVFGCheckinUserRank> row;
        if (i < count) row = QVFGCheckinUserRank::itemWithDic(list->objectAtIndex(i));
        if (!row) row = std::make_shared<QVFGCheckinUserRank>();
        row->sType = sType;
        row->rank = i + 1;
        row->type = i < 3 ? QVFGCheckinUserRank::kTypeTall : QVFGCheckinUserRank::kTypeShort;
        rows.push_back(std::move(row));
    }
    return rows;
}

void markViewer(std::vector<std::shared_ptr<QVFGCheckinUserRank>>& rows, std::int64_t position, std::size_t count,
                const std::shared_ptr<QVFGEnterInfo>& enterInfo) {
    if (position < 1 || static_cast<std::size_t>(position) > count) return;
    auto& row = rows[static_cast<std::size_t>(position - 1)];
    row->isInRank = true;
    if (enterInfo) row->role = enterInfo->role;
}

} // namespace

QV_REGISTER_CLASS(QVFGCheckinTableData,
                  QV_PROPERTY(isCheckedToday))

std::shared_ptr<base::Calendar> QVFGCheckinTableData::platformCalendar() {
    auto calendar = std::make_shared<base::Calendar>("en_US_POSIX");
    if (!calendar->setTimeZone(AppConfig::platformTimeZone())) calendar->setTimeZone(AppConfig::kDefaultPlatformTimeZone);
    calendar->setFirstWeekday(2);
    return calendar;
}

QVFGCheckinTableData::MonthRange QVFGCheckinTableData::monthRange(const base::Calendar& calendar,
                                                                  const base::Date& now) {
    auto c = calendar.components(now);
    base::CalendarComponents first;
    first.year = c.year;
    first.month = c.month;
    first.day = 1;
    MonthRange range;
    range.start = calendar.dateFromComponents(first);
    if (!range.start) return range;
    if (auto next = calendar.dateByAdding(base::CalendarUnit::Month, 1, *range.start))
        if (auto last = calendar.dateByAdding(base::CalendarUnit::Day, -1, *next)) range.end = calendar.startOfDay(*last);
    return range;
}

std::shared_ptr<QVFGCheckinTableData> QVFGCheckinTableData::itemWithCheckListDic(
    const base::ObjectPtr& dic, const std::shared_ptr<QVFGEnterInfo>& enterInfo) {
    auto dictionary = base::as<base::Dictionary>(dic);
    if (!dictionary) return nullptr;
    const auto& d = *dictionary;
    auto data = std::make_shared<QVFGCheckinTableData>();
    data->dRank = static_cast<std::uint32_t>(intForKey(d, "dr"));
    data->dCount = static_cast<std::uint32_t>(intForKey(d, "dc"));
    data->dTime = longLongForKey(d, "cd");
    data->mCount = intForKey(d, "mc");
    data->mRank = intForKey(d, "mr");
    data->timestamp = longLongForKey(d, "tt");

    auto calendar = platformCalendar();
    if (data->dTime > 0) {
        const base::Date checked(static_cast<double>(data->dTime) / 1000.0);
        data->isCheckedToday = calendar->isDateInSameDay(checked, *base::Date::now());
    }
    base::DateFormatter parser("yyyy-MM-dd HH:mm:ss", "en_US_POSIX", calendar->timeZone());
    if (auto texts = d.objectForKeyAs<base::Array>("calendar")) {
        for (std::size_t i = 0; i < texts->count(); ++i) {
            auto text = base::as<base::String>(texts->objectAtIndex(i));
            if (!text) continue;
            if (auto date = parser.dateFromString(text->utf8())) data->checkinTable.push_back(std::move(date));
        }
    }
    std::size_t dayCount = 0;
    std::size_t monthCount = 0;
    data->dUsers = buildTableList(d, "day", 0, dayCount);
    data->mUsers = buildTableList(d, "month", 1, monthCount);
    markViewer(data->dUsers, static_cast<std::int64_t>(data->dRank), dayCount, enterInfo);
    markViewer(data->mUsers, data->mRank, monthCount, enterInfo);
    data->isInDayRank = data->dRank >= 1 && data->dRank <= dayCount;
    data->isInMonthRank = data->mRank >= 1 && static_cast<std::size_t>(data->mRank) <= monthCount;
    return data;
}
