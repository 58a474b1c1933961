#include "app/Tools/QVConstellation.h"

#include <gtest/gtest.h>

#include "platform/base/Calendar.h"
#include "platform/base/Date.h"
#include "platform/base/KeyValueCoding.h"

namespace {

std::shared_ptr<base::Date> localDate(int year, int month, int day) {
    base::CalendarComponents components;
    components.year = year;
    components.month = month;
    components.day = day;
    components.hour = 12;
    return base::Calendar::current()->dateFromComponents(components);
}

TEST(QVConstellationTest, SignsAroundTheBoundaries) {
    struct Case {
        int month, day;
        const char* sign;
    };
    const Case cases[] = {
        {1, 19, "摩羯座"}, {1, 20, "水瓶座"}, {2, 18, "水瓶座"}, {2, 19, "双鱼座"}, {3, 21, "白羊座"},
        {4, 20, "金牛座"}, {5, 21, "双子座"}, {6, 22, "巨蟹座"}, {7, 23, "狮子座"}, {8, 23, "处女座"},
        {9, 23, "天秤座"}, {10, 23, "天秤座"}, {10, 24, "天蝎座"}, {11, 23, "射手座"}, {12, 21, "射手座"},
        {12, 22, "摩羯座"},
    };
    for (const auto& c : cases) {
        auto constellation = QVConstellation::constellationWithDate(localDate(2015, c.month, c.day));
        EXPECT_EQ(constellation->toString(), c.sign) << c.month << "/" << c.day;
    }
    EXPECT_EQ(QVConstellation::signForMonthDay(13, 1), "太阳系");
    EXPECT_EQ(QVConstellation().toString(), "太阳系");
}

TEST(QVConstellationTest, KeepsACopyOfTheDate) {
    auto date = localDate(2016, 3, 1);
    auto constellation = QVConstellation::constellationWithDate(date);
    EXPECT_NE(constellation->date, date);
    EXPECT_EQ(constellation->date->timeIntervalSince1970(), date->timeIntervalSince1970());
    auto read = base::valueForKey(*constellation, "date");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, constellation->date);
}

} // namespace
