#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/FansGroup/Checkin/QVCheckinText.h"
#include "app/FansGroup/Checkin/QVFGCheckinTableData.h"
#include "app/FansGroup/Checkin/QVFGCheckinUserRank.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/QVCore/AppConfig.h"
#include "platform/base/Calendar.h"
#include "platform/base/Date.h"
#include "platform/base/Json.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/VirtualClock.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/AttributedString.h"

namespace {

base::ObjectPtr tableJson(std::string_view text) {
    auto parsed = base::Json::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed : nullptr;
}

std::shared_ptr<QVFGEnterInfo> enterWithRole(std::uint64_t role) {
    auto info = std::make_shared<QVFGEnterInfo>();
    info->role = role;
    return info;
}

base::WallTime wallAt(std::int64_t secondsSince1970) {
    return base::WallTime(std::chrono::seconds(secondsSince1970));
}

// Seconds of a UTC date and time.
std::int64_t utc(int year, int month, int day, int hour, int minute, int second) {
    const auto days = std::chrono::sys_days(std::chrono::year(year) / month / day).time_since_epoch().count();
    return static_cast<std::int64_t>(days) * 86400 + hour * 3600 + minute * 60 + second;
}

// The device in UTC, the platform in Shanghai, the wall clock at `now`.
struct PlatformDay {
    explicit PlatformDay(std::int64_t now) {
        clock->setTimeZone("UTC");
        clock->setWallTime(wallAt(now));
        AppConfig::setPlatformTimeZoneOverride("Asia/Shanghai");
    }
    ~PlatformDay() { AppConfig::setPlatformTimeZoneOverride(""); }
    base::ScopedVirtualClock clock;
};

} // namespace

TEST(FGCheckinCalendarData, ListsHoldAtLeastThreeRowsAndMarkTheViewerInside) {
    struct Case {
        const char* name;
        std::string json;
        std::size_t dayRows;
        int markedDay; // 0-based row marked, -1 none
        int markedMonth;
    };
    const std::string one = R"([{"userId":"1","userName":"a","faceUrl":"u","level":2,"role":8,"lastTime":null,"checkCount":4}])";
    const std::string two = R"([{"userId":"1"},{"userId":"2","role":8}])";
    const Case cases[] = {
        {"one element", R"({"dr":1,"mr":0,"day":)" + one + "}", 3, 0, -1},
        {"dr beyond the list", R"({"dr":5,"day":)" + two + R"(,"mr":2,"month":)" + two + "}", 3, -1, 1},
        {"dr zero", R"({"dr":0,"day":)" + two + "}", 3, -1, -1},
        {"odd elements and values", R"({"dr":2,"day":["x",{"userId":"9"},3,4],"month":"no"})", 4, 1, -1},
        {"no lists", R"({"dr":1})", 3, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = QVFGCheckinTableData::itemWithCheckListDic(tableJson(c.json), enterWithRole(16));
        ASSERT_TRUE(data);
        ASSERT_EQ(data->dUsers.size(), c.dayRows);
        ASSERT_EQ(data->mUsers.size(), 3u);
        for (std::size_t i = 0; i < data->dUsers.size(); ++i) {
            const auto& row = *data->dUsers[i];
            EXPECT_EQ(row.rank, i + 1);
            EXPECT_EQ(row.sType, 0);
            EXPECT_EQ(row.type, i < 3 ? QVFGCheckinUserRank::kTypeTall : QVFGCheckinUserRank::kTypeShort);
            EXPECT_EQ(row.isInRank, static_cast<int>(i) == c.markedDay) << i;
            if (row.isInRank) {
                EXPECT_EQ(row.role, 16u);
            }
        }
        for (std::size_t i = 0; i < data->mUsers.size(); ++i) {
            EXPECT_EQ(data->mUsers[i]->sType, 1);
            EXPECT_EQ(data->mUsers[i]->isInRank, static_cast<int>(i) == c.markedMonth) << i;
        }
    }
    // Padded positions are empty records; an element that is no dictionary too.
    auto data = QVFGCheckinTableData::itemWithCheckListDic(tableJson(R"({"day":["x",{"userId":"9"}]})"), nullptr);
    EXPECT_FALSE(data->dUsers[0]->uid);
    EXPECT_EQ(data->dUsers[1]->uid->utf8(), "9");
    EXPECT_FALSE(data->dUsers[2]->uid);
    EXPECT_FALSE(QVFGCheckinTableData::itemWithCheckListDic(tableJson("[1]"), nullptr));
}

TEST(FGCheckinCalendarData, DaysAreThePlatformsWhateverTheDevicesZone) {
    // 08:10 on 1 March in Shanghai; the device's clock says 00:10 UTC.
    PlatformDay day(utc(2026, 3, 1, 0, 10, 0));
    auto platform = QVFGCheckinTableData::platformCalendar();
    const std::string json = R"({"cd":)" + std::to_string(utc(2026, 2, 28, 16, 30, 0) * 1000) +
                             R"(,"calendar":["2026-03-01 00:30:00","not a time",7,"2026-03-31 23:59:59","2026-3-1"]})";
    auto data = QVFGCheckinTableData::itemWithCheckListDic(tableJson(json), nullptr);
    ASSERT_EQ(data->checkinTable.size(), 2u) << "texts that do not parse are skipped";
    const struct {
        std::int64_t month, day;
    } expected[] = {{3, 1}, {3, 31}};
    for (std::size_t i = 0; i < 2; ++i) {
        auto c = platform->components(*data->checkinTable[i]);
        EXPECT_EQ(c.month, expected[i].month) << i;
        EXPECT_EQ(c.day, expected[i].day) << i;
    }
    // 00:30 platform time is the previous day in UTC: the device's zone would mark 28 February.
    EXPECT_EQ(data->checkinTable[0]->timeIntervalSince1970(), static_cast<double>(utc(2026, 2, 28, 16, 30, 0)));
    EXPECT_TRUE(data->isCheckedToday);

    auto unchecked = QVFGCheckinTableData::itemWithCheckListDic(tableJson(R"({"cd":0})"), nullptr);
    EXPECT_FALSE(unchecked->isCheckedToday);
    EXPECT_TRUE(unchecked->checkinTable.empty());
    // Yesterday in the platform's zone is not today.
    const std::string yesterday = R"({"cd":)" + std::to_string(utc(2026, 2, 28, 15, 59, 59) * 1000) + "}";
    EXPECT_FALSE(QVFGCheckinTableData::itemWithCheckListDic(tableJson(yesterday), nullptr)->isCheckedToday);
}

TEST(FGCheckinCalendarData, MonthRangeRunsFromTheFirstToTheLastDay) {
    const struct {
        int year, month;
        std::int64_t lastDay;
    } cases[] = {{2024, 2, 29}, {2026, 4, 30}, {2026, 12, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        PlatformDay day(utc(c.year, c.month, 15, 4, 0, 0));
        auto platform = QVFGCheckinTableData::platformCalendar();
        auto range = QVFGCheckinTableData::monthRange(*platform, *base::Date::now());
        ASSERT_TRUE(range.start && range.end);
        auto first = platform->components(*range.start);
        auto last = platform->components(*range.end);
        EXPECT_EQ(std::make_tuple(first.year, first.month, first.day, first.hour), std::make_tuple(std::int64_t(c.year), std::int64_t(c.month), std::int64_t(1), std::int64_t(0)));
        EXPECT_EQ(std::make_tuple(last.year, last.month, last.day, last.hour), std::make_tuple(std::int64_t(c.year), std::int64_t(c.month), c.lastDay, std::int64_t(0)));
    }
}

TEST(FGCheckinCalendarText, PromptColoursItsNumbersAlone) {
    auto data = QVFGCheckinTableData::itemWithCheckListDic(tableJson(R"({"dc":13,"dr":13,"mc":20,"mr":7})"), nullptr);
    const struct {
        std::int64_t list;
        const QVFGCheckinTableData* data;
        const char* text;
    } cases[] = {
        {0, data.get(), "今日已有13人签到，日榜单排在第13名！"},
        {1, data.get(), "本月已有20人签到，月榜单排在第7名！"},
        {0, nullptr, "今日已有0人签到，日榜单排在第0名！"},
    };
    const gfx::Color pink(0.96, 0.67, 0.69);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto prompt = checkin_text::prompt(c.list, c.data);
        ASSERT_TRUE(prompt);
        EXPECT_EQ(prompt->string(), c.text);
        for (std::size_t i = 0; i < prompt->length(); ++i) {
            const char16_t ch = prompt->characterAt(i);
            auto attributes = prompt->attributesAt(i);
            ASSERT_TRUE(attributes && attributes->foregroundColor());
            EXPECT_EQ(*attributes->foregroundColor() == pink, ch >= u'0' && ch <= u'9') << i;
        }
    }
    EXPECT_FALSE(checkin_text::prompt(2, data.get()));
}

TEST(FGCheckinCalendarText, FormatsTakeTheirArgumentsAsWritten) {
    const struct {
        const char* format;
        std::vector<std::string> arguments;
        std::optional<std::string> text;
    } cases[] = {
        {"昨日共有{}人签到", {"12,345"}, "昨日共有12,345人签到"},
        {"昨日{}的粉丝团共有{}人签到", {"%@{}%d", "7"}, "昨日%@{}%d的粉丝团共有7人签到"},
        {"昨日{}的粉丝团共有{}人签到", {"7"}, std::nullopt},
        {"昨日共有{}人签到", {"a", "b"}, std::nullopt},
        {"CheckinCalendar.yesterdayNumber", {"3"}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(checkin_text::fill(c.format, c.arguments), c.text) << c.format;
    // The table's own texts: the own group with one argument, another group with the name too.
    const std::string own = checkin_text::yesterdayLine(true, "星光小鹿", 12345);
    const std::string other = checkin_text::yesterdayLine(false, "%@{}%d", 37);
    EXPECT_EQ(own, checkin_text::fill(checkin_text::localized("CheckinCalendar.yesterdayNumber"), {"12,345"}).value_or("?"));
    EXPECT_EQ(other, checkin_text::fill(checkin_text::localized("CheckinCalendar.yesterdayNumberAsPodcasts"), {"%@{}%d", "37"}).value_or("?"));
    EXPECT_NE(own.find("12,345"), std::string::npos) << own;
    EXPECT_NE(other.find("%@{}%d"), std::string::npos) << other;
}
