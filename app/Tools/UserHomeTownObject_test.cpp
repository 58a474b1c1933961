#include "app/Tools/UserHomeTownObject.h"

#include <gtest/gtest.h>

#include "platform/base/Class.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

using base::String;

TEST(UserHomeTownObjectTest, ReadsTheServersKeys) {
    auto hometown = UserHomeTownObject::initWithDictionary(base::Dictionary::make({
        {String::make("province"), String::make("浙江省")},
        {String::make("city"), String::make("杭州市")},
        {String::make("city_code"), String::make("330100")},
    }));
    ASSERT_TRUE(hometown->cityCode);
    EXPECT_EQ(hometown->cityCode->utf8(), "330100");
    EXPECT_EQ(hometown->transHomeToString(), "浙江省  杭州市");

    // A wrongly typed value is left out rather than trusted.
    hometown->setValueFromDictionary(base::Dictionary::make({{String::make("city_code"), base::Number::make(1)}}));
    EXPECT_FALSE(hometown->cityCode);
    EXPECT_EQ(hometown->transHomeToString(), "");
    EXPECT_TRUE(UserHomeTownObject::classObject().propertyNamed("cityCode"));
}

} // namespace
