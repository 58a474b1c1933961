#include "app/HomeSource/QVHomeCityObject.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

namespace {

std::string textAt(const std::shared_ptr<base::Dictionary>& dictionary, const char* key) {
    auto text = dictionary ? dictionary->objectForKeyAs<base::String>(key) : nullptr;
    return text ? text->utf8() : std::string("(none)");
}

std::string notFoundText(const base::Error& error) {
    auto text = error.userInfo ? error.userInfo->objectForKeyAs<base::String>(QVHomeCityObject::kNotFoundKey)
                               : nullptr;
    return text ? text->utf8() : std::string();
}

class QVHomeCityObjectTest : public ::testing::Test {
protected:
    void TearDown() override { QVHomeCityObject::setGeocoderForTesting(nullptr); }
};

TEST_F(QVHomeCityObjectTest, LookupsMatchBySubstringInListOrder) {
    ASSERT_TRUE(QVHomeCityObject::getProvincesList());
    struct Case {
        const char* id;
        std::optional<std::string> name;
    };
    const Case names[] = {
        {"330100", "杭州市"},
        {"110102", "西城区"},
        {"11010", "东城区"},  // a part of several ids: the first city in the list
        {"110100", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : names) EXPECT_EQ(QVHomeCityObject::getCityName(c.id), c.name) << c.id;
    EXPECT_EQ(QVHomeCityObject::getCityId("杭州"), std::optional<std::string>("330100"));
    EXPECT_EQ(QVHomeCityObject::getCityId(""), std::nullopt);
}

TEST_F(QVHomeCityObjectTest, ProvinceAndCityTextsFindTheCityAndKeepTheTextGiven) {
    struct Case {
        const char* province;
        const char* city;
        const char* id;  // "(none)": no match
    };
    const Case cases[] = {
        {"浙江省", "杭州", "330100"},
        {"北京市", "西城", "110102"},
        {"浙江省", "西城", "(none)"},
        {"火星", "杭州", "(none)"},
        {"浙江省", "", "(none)"},
    };
    for (const auto& c : cases) {
        auto found = QVHomeCityObject::acquireCityCodeWithProvince(c.province, c.city);
        EXPECT_EQ(textAt(found, "cityID"), c.id) << c.province << c.city;
        if (found) EXPECT_EQ(textAt(found, "cityName"), c.city);
    }
    EXPECT_EQ(QVHomeCityObject::removeSpecialChar("市", "杭州市"), "杭州");
    EXPECT_EQ(QVHomeCityObject::removeSpecialChar("市", "市"), "");
    EXPECT_EQ(QVHomeCityObject::removeSpecialChar("市", "杭州"), "杭州");
    EXPECT_EQ(QVHomeCityObject::removeSpecialChar("自治州", "州"), "州");
}

TEST_F(QVHomeCityObjectTest, TheGeocodersPlaceBecomesACityOrTheNotFoundError) {
    struct Case {
        std::optional<outside::Placemark> place;
        const char* id;  // "(none)": the not-found error
    };
    const Case cases[] = {
        {outside::Placemark{"浙江省", "杭州市"}, "330100"},
        {outside::Placemark{"浙江省", "市"}, "(none)"},
        {outside::Placemark{"浙江省", ""}, "(none)"},
        {std::nullopt, "(none)"},
    };
    for (const auto& c : cases) {
        std::string locale;
        outside::Location asked;
        QVHomeCityObject::setGeocoderForTesting(
            [&](const outside::Location& where, std::string_view l, outside::Geocoder::Completion done) {
                asked = where;
                locale = l;
                done(c.place);
            });
        int calls = 0;
        std::shared_ptr<base::Dictionary> city;
        std::optional<base::Error> error;
        QVHomeCityObject::getCityDictionary({{1, 2}, {30.27, 120.15}},
                                            [&](const std::shared_ptr<base::Dictionary>& d,
                                                const std::optional<base::Error>& e) {
                                                ++calls;
                                                city = d;
                                                error = e;
                                            });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(locale, "zh-Hans");
        EXPECT_EQ(asked.latitude, 30.27) << "the last location is looked up";
        EXPECT_EQ(textAt(city, "cityID"), c.id);
        EXPECT_EQ(error.has_value(), city == nullptr);
        if (error) {
            EXPECT_EQ(error->domain, QVHomeCityObject::kErrorDomain);
            EXPECT_EQ(error->code, -110);
            EXPECT_EQ(notFoundText(*error), "当前城市不支持定位，请手动选择需要的城市");
        }
    }
}

TEST_F(QVHomeCityObjectTest, NoLocationFailsAtOnceWithoutAskingTheGeocoder) {
    bool asked = false;
    QVHomeCityObject::setGeocoderForTesting(
        [&](const outside::Location&, std::string_view, outside::Geocoder::Completion) { asked = true; });
    std::optional<base::Error> error;
    QVHomeCityObject::getCityDictionary({}, [&](const auto&, const std::optional<base::Error>& e) { error = e; });
    EXPECT_FALSE(asked);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, QVHomeCityObject::kNotFoundCode);
    EXPECT_EQ(notFoundText(*error), QVHomeCityObject::kNotFoundText);
}

} // namespace
