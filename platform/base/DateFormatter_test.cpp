#include "platform/base/DateFormatter.h"

#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Date.h"
#include "platform/base/Locale.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/VirtualClock.h"

namespace base {
namespace {

// 2016-01-01 11:23:45 UTC, a Friday; 19:23:45 in Shanghai, 06:23:45 in New York.
constexpr double kFormatterNewYearMorning = 1451647425;
// 2016-07-01 00:00:00 UTC; 20:00 the evening before in New York (summer time).
constexpr double kJulyFirst = 1467331200;
// 2015-12-31 23:59:59 UTC.
constexpr double kLastSecondOf2015 = 1451606399;
// 2000-01-01 00:00:00 UTC, where fields a pattern leaves out fall.
constexpr double kYear2000 = 946684800;

struct FormatCase {
    double seconds;
    const char* pattern;
    const char* locale;
    const char* zone;
    const char* expected;
};

TEST(DateFormatter, FormatsPatternsInLocalesAndZones) {
    const FormatCase cases[] = {
        {kFormatterNewYearMorning, "yyyy-MM-dd HH:mm:ss", "en_US_POSIX", "UTC", "2016-01-01 11:23:45"},
        {kFormatterNewYearMorning, "yyyy-MM-dd HH:mm:ss", "en_US_POSIX", "Asia/Shanghai", "2016-01-01 19:23:45"},
        {kFormatterNewYearMorning, "yyyy-MM-dd HH:mm:ss", "en_US_POSIX", "America/New_York", "2016-01-01 06:23:45"},
        {kFormatterNewYearMorning, "MM月dd日", "zh_CN", "Asia/Shanghai", "01月01日"},
        {kFormatterNewYearMorning, "yyyy年M月d日 HH:mm", "zh_CN", "Asia/Shanghai", "2016年1月1日 19:23"},
        {kFormatterNewYearMorning, "EEEE", "zh_CN", "Asia/Shanghai", "星期五"},
        {kFormatterNewYearMorning, "EEE, dd MMM yyyy HH:mm:ss zzz", "en_US_POSIX", "GMT", "Fri, 01 Jan 2016 11:23:45 GMT"},
        {kFormatterNewYearMorning, "EEE, dd MMM yyyy HH:mm:ss zzz", "en_US_POSIX", "America/New_York",
         "Fri, 01 Jan 2016 06:23:45 EST"},
        {kJulyFirst, "EEE, dd MMM yyyy HH:mm:ss zzz", "en_US_POSIX", "America/New_York",
         "Thu, 30 Jun 2016 20:00:00 EDT"},
        {kFormatterNewYearMorning, "yyyy-MM-dd'T'HH:mm:ssZ", "en_US_POSIX", "Asia/Shanghai", "2016-01-01T19:23:45+0800"},
        {kFormatterNewYearMorning, "h:mm a", "en_US_POSIX", "UTC", "11:23 AM"},
        {kFormatterNewYearMorning + 0.25, "HH:mm:ss.SSS", "en_US_POSIX", "UTC", "11:23:45.250"},
        {kFormatterNewYearMorning, "HH:mm", "en_US_POSIX", "+05:30", "16:53"},
        {kFormatterNewYearMorning, "HH:mm", "en_US_POSIX", "GMT-8", "03:23"},
        {kFormatterNewYearMorning, "HH:mm", "en_US_POSIX", "+0100", "12:23"},
        {kLastSecondOf2015, "yy-MM-dd HH:mm:ss", "en_US_POSIX", "Asia/Shanghai", "16-01-01 07:59:59"},
        {kLastSecondOf2015, "yy-MM-dd HH:mm:ss", "en_US_POSIX", "America/New_York", "15-12-31 18:59:59"},
    };
    for (const auto& c : cases) {
        DateFormatter formatter(c.pattern, c.locale, c.zone);
        EXPECT_EQ(formatter.stringFromDate(Date(c.seconds)), c.expected)
            << c.pattern << " in " << c.locale << " / " << c.zone;
    }
}

struct ParseCase {
    const char* text;
    const char* pattern;
    const char* locale;
    const char* zone;
    std::optional<double> expected;
};

TEST(DateFormatter, ParsesWholeTextsStrictly) {
    const ParseCase cases[] = {
        {"2016-01-01 19:23:45", "yyyy-MM-dd HH:mm:ss", "en_US_POSIX", "Asia/Shanghai", kFormatterNewYearMorning},
        {"2016-01-01 11:23:45", "yyyy-MM-dd HH:mm:ss", "en_US_POSIX", "UTC", kFormatterNewYearMorning},
        {"2016-01-01T19:23:45+0800", "yyyy-MM-dd'T'HH:mm:ssZ", "en_US_POSIX", "UTC", kFormatterNewYearMorning},
        {"Fri, 01 Jan 2016 11:23:45 GMT", "EEE, dd MMM yyyy HH:mm:ss zzz", "en_US_POSIX", "Asia/Shanghai",
         kFormatterNewYearMorning},
        {"2016年1月1日 19:23", "yyyy年M月d日 HH:mm", "zh_CN", "Asia/Shanghai", kFormatterNewYearMorning - 45},
        // Fields the pattern leaves out come from 2000-01-01 00:00:00.
        {"10:30", "HH:mm", "en_US_POSIX", "UTC", kYear2000 + 10 * 3600 + 30 * 60},
        {"02月29日", "MM月dd日", "zh_CN", "UTC", kYear2000 + (31 + 28) * 86400},
        // Mismatches give nothing.
        {"2016-13-01 00:00:00", "yyyy-MM-dd HH:mm:ss", "en_US_POSIX", "UTC", std::nullopt},
        {"2016-02-30 00:00:00", "yyyy-MM-dd HH:mm:ss", "en_US_POSIX", "UTC", std::nullopt},
        {"2016-01-01 25:00:00", "yyyy-MM-dd HH:mm:ss", "en_US_POSIX", "UTC", std::nullopt},
        {"2016-01-01", "yyyy-MM-dd HH:mm:ss", "en_US_POSIX", "UTC", std::nullopt},
        {"2016-01-01 19:23:45 and more", "yyyy-MM-dd HH:mm:ss", "en_US_POSIX", "UTC", std::nullopt},
        {"", "yyyy-MM-dd", "en_US_POSIX", "UTC", std::nullopt},
        {"yesterday", "yyyy-MM-dd", "en_US_POSIX", "UTC", std::nullopt},
        {"\xff\xfe", "yyyy-MM-dd", "en_US_POSIX", "UTC", std::nullopt},
    };
    for (const auto& c : cases) {
        DateFormatter formatter(c.pattern, c.locale, c.zone);
        auto date = formatter.dateFromString(c.text);
        if (!c.expected) {
            EXPECT_EQ(date, nullptr) << c.text << " with " << c.pattern;
            continue;
        }
        ASSERT_NE(date, nullptr) << c.text << " with " << c.pattern;
        EXPECT_EQ(date->timeIntervalSince1970(), *c.expected) << c.text << " with " << c.pattern;
    }
}

TEST(DateFormatter, TimeZonesByNameOrOffsetAndUnknownOnesRefused) {
    DateFormatter formatter("HH:mm", "en_US_POSIX");
    ASSERT_TRUE(formatter.setTimeZone("Asia/Shanghai"));
    EXPECT_EQ(formatter.timeZone(), "Asia/Shanghai");
    EXPECT_FALSE(formatter.setTimeZone("Mars/Olympus_Mons"));
    EXPECT_FALSE(formatter.setTimeZone("+25:00"));
    EXPECT_FALSE(formatter.setTimeZone("GMT+8:7"));
    EXPECT_EQ(formatter.timeZone(), "Asia/Shanghai") << "a refused zone changes nothing";
    EXPECT_EQ(formatter.stringFromDate(Date(kFormatterNewYearMorning)), "19:23");

    formatter.setTimeZoneOffset(-(3 * 3600 + 30 * 60));
    EXPECT_EQ(formatter.timeZone(), "GMT-0330");
    EXPECT_EQ(formatter.stringFromDate(Date(kFormatterNewYearMorning)), "07:53");
}

TEST(DateFormatter, DefaultsFollowTheClockZoneAndTheCurrentLocale) {
    ScopedVirtualClock clock;
    DateFormatter formatter;
    formatter.setDateFormat("EEEE HH:mm");
    EXPECT_EQ(formatter.locale(), "zh_CN");
    EXPECT_EQ(formatter.timeZone(), "UTC");
    EXPECT_EQ(formatter.stringFromDate(Date(kFormatterNewYearMorning)), "星期五 11:23");

    clock->setTimeZone("Asia/Shanghai");
    EXPECT_EQ(formatter.stringFromDate(Date(kFormatterNewYearMorning)), "星期五 19:23");

    setCurrentLocaleIdentifier("en_US_POSIX");
    EXPECT_EQ(formatter.stringFromDate(Date(kFormatterNewYearMorning)), "Friday 19:23");
    setCurrentLocaleIdentifier({});
    EXPECT_EQ(formatter.locale(), "zh_CN");
}

TEST(DateFormatter, BadPatternsAndDatesGiveNothing) {
    // "J" is not a pattern letter (text must be quoted).
    DateFormatter broken("yyyy-MM-dd J", "en_US_POSIX", "UTC");
    EXPECT_EQ(broken.stringFromDate(Date(kFormatterNewYearMorning)), "");
    EXPECT_EQ(broken.dateFromString("2016-01-01 J"), nullptr);

    DateFormatter formatter("yyyy", "en_US_POSIX", "UTC");
    EXPECT_EQ(formatter.stringFromDate(Date(std::numeric_limits<double>::quiet_NaN())), "");
    EXPECT_EQ(formatter.stringFromDate(Date(std::numeric_limits<double>::infinity())), "");
}

TEST(DateFormatter, OneFormatterServesManyThreads) {
    DateFormatter formatter("yyyy-MM-dd HH:mm:ss", "en_US_POSIX", "UTC");
    std::vector<std::thread> threads;
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                const double seconds = kFormatterNewYearMorning + t * 86400 + i;
                auto text = formatter.stringFromDate(Date(seconds));
                auto back = formatter.dateFromString(text);
                if (!back || back->timeIntervalSince1970() != seconds) ++mismatches[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}


TEST(DateFormatter, StylesGiveTheLocalesOwnShortForms) {
    DateFormatter formatter;
    formatter.setTimeZone("Asia/Shanghai");
    formatter.setLocale("zh_CN");
    formatter.setDateStyle(DateFormatterStyle::Short);
    formatter.setTimeStyle(DateFormatterStyle::Short);
    // China writes year/month/day and a 24-hour clock; the short forms drop the seconds.
    const std::string chinese = formatter.stringFromDate(Date(kFormatterNewYearMorning));
    EXPECT_NE(chinese.find("2016/1/1"), std::string::npos) << chinese;
    EXPECT_NE(chinese.find("19:23"), std::string::npos) << chinese;
    EXPECT_EQ(chinese.find("45"), std::string::npos) << chinese;
    const std::string chinesePattern = formatter.dateFormat();
    EXPECT_NE(chinesePattern.find("y"), std::string::npos) << chinesePattern;
    EXPECT_NE(chinesePattern.find("H"), std::string::npos) << chinesePattern;

    // The styles follow the locale: the United States puts the month first, with a 12-hour clock.
    formatter.setLocale("en_US");
    const std::string american = formatter.stringFromDate(Date(kFormatterNewYearMorning));
    EXPECT_EQ(american.rfind("1/1/16", 0), 0u) << american;
    EXPECT_NE(american.find("7:23"), std::string::npos) << american;
    EXPECT_NE(american.find("PM"), std::string::npos) << american;

    // A time style alone gives the time alone.
    formatter.setDateStyle(DateFormatterStyle::None);
    EXPECT_EQ(formatter.stringFromDate(Date(kFormatterNewYearMorning)).find("16"), std::string::npos);
    EXPECT_EQ(formatter.dateStyle(), DateFormatterStyle::None);
    EXPECT_EQ(formatter.timeStyle(), DateFormatterStyle::Short);

    // A pattern replaces the styles.
    formatter.setDateFormat("yyyy-MM-dd");
    EXPECT_EQ(formatter.timeStyle(), DateFormatterStyle::None);
    EXPECT_EQ(formatter.dateFormat(), "yyyy-MM-dd");
    EXPECT_EQ(formatter.stringFromDate(Date(kFormatterNewYearMorning)), "2016-01-01");
}

} // namespace
} // namespace base
