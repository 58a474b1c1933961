#include "app/PersonalPage/UserBirthdayObject.h"

#include <gtest/gtest.h>

#include "platform/base/Json.h"

namespace {

base::ObjectPtr birthdayJson(const char* text) {
    auto parsed = base::Json::parse(text);
    return parsed ? *parsed : nullptr;
}

} // namespace

TEST(UserBirthdayObjectTable, ShortAndLongTexts) {
    struct Case {
        const char* json;
        const char* shortText;
        const char* longText;
    };
    const Case cases[] = {
        {R"({"year":1990,"month":5,"day":7})", "1990-05-07", "1990-05-07 00:00:00"},
        {R"({"year":1990,"month":5,"day":7,"hour":9,"minute":30})", "1990-05-07", "1990-05-07 09:30:00"},
        {R"({"year":"2016","month":"12","day":"31","hour":"23","minute":"59"})", "2016-12-31", "2016-12-31 23:59:00"},
        // A missing, 0 or negative day or month is the first.
        {R"({"year":1990})", "1990-01-01", "1990-01-01 00:00:00"},
        {R"({"year":1990,"month":0,"day":0})", "1990-01-01", "1990-01-01 00:00:00"},
        {R"({"year":1990,"month":-3,"day":-3})", "1990-01-01", "1990-01-01 00:00:00"},
        {R"({"year":1990,"month":null,"day":"x"})", "1990-01-01", "1990-01-01 00:00:00"},
        // A missing year is "0000"; hour and minute default to "00".
        {R"({"month":5,"day":7,"minute":5})", "0000-05-07", "0000-05-07 00:05:00"},
    };
    for (const auto& c : cases) {
        UserBirthdayObject value(birthdayJson(c.json));
        EXPECT_EQ(value.transBirthDayToString(), c.shortText) << c.json;
        EXPECT_EQ(value.transBirthDayLongToString(), c.longText) << c.json;
    }
}

TEST(UserBirthdayObjectTable, PickersWriteFieldsDirectly) {
    UserBirthdayObject value;
    EXPECT_EQ(value.transBirthDayToString(), "0000-00-00");
    value.year = 2001;
    value.month = 2;
    value.day = 3;
    value.hour = 4;
    value.minute = 5;
    EXPECT_EQ(value.transBirthDayLongToString(), "2001-02-03 04:05:00");
    // Not a dictionary: nothing changes.
    value.setValueFromDictionary(birthdayJson("[1,2]"));
    EXPECT_EQ(value.transBirthDayToString(), "2001-02-03");
}
