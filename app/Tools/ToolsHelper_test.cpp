#include "app/Tools/ToolsHelper.h"

#include <cfloat>
#include <fstream>
#include <gtest/gtest.h>

#include "app/Tools/UserHomeTownObject.h"
#include "platform/base/AppEvent.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextMeasurer.h"

namespace {

using base::Array;
using base::Dictionary;
using base::ObjectPtr;
using base::String;

struct Case {
    std::int64_t input;
    const char* expected;
};

TEST(ToolsHelperTest, ShortensPricesWithWan) {
    const Case cases[] = {
        {0, "0"},         {9999, "9999"},     {10000, "1万"},      {15000, "1.5万"},     {123456, "12.3万"},
        {10050, "1.0万"}, {19999, "2.0万"},   {990000, "99万"},     {123456789, "12345.7万"}, {-20000, "-20000"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToolsHelper::shortPrice(c.input), c.expected) << c.input;
}

TEST(ToolsHelperTest, ShortensFanCountsWithWanQianwanAndYi) {
    const Case cases[] = {
        {9999, "9999"},           {10000, "1万"},          {99999, "10.0万"},        {9999999, "1000.0万"},
        {10000000, "1千万"},      {12000000, "1.2千万"},   {12340000, "1.2千万"},    {20000000, "2千万"},
        {99999999, "10.0千万"},   {100000000, "1亿"},      {150000000, "1.5亿"},     {1000000000, "10亿"},
        {123456789012, "1234.6亿"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToolsHelper::shortFansCount(c.input), c.expected) << c.input;
}

TEST(ToolsHelperTest, DisplayTextDropsControlCharactersAndCutsLongTexts) {
    // Widths as stringLen weighs them: printable ASCII a half, the rest 1 a unit.
    struct TextCase {
        std::string text;
        double max;
        std::string shown;
    } cases[] = {
        {"你好", 5, "你好"},
        {"a\x01" "b\x7f" "c\xc2\x85" "d", 5, "abcd"},
        {"行\n一\t二\r", 10, "行 一 二 "},
        {"1234567890", 5, "1234567890"},
        {"12345678901", 5, "1234567890…"},
        {"一二三四五六", 3, "一二三…"},
        {"一2三四", 2.5, "一2三…"},
        {"\x01\x02\x03", 3, ""},
        {"a\x01\x02\x03" "bc", 1, "ab…"},
        {"\xe4\xbd", 5, "\xef\xbf\xbd\xef\xbf\xbd"},
        {"😀😀😀", 4, "😀😀…"},
        {std::string(2 << 20, 'x'), 100, std::string(200, 'x') + "…"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToolsHelper::displayText(c.text, c.max), c.shown) << c.text.substr(0, 20);
}

TEST(ToolsHelperTest, BlankLinesAreWhiteSpaceAndControlCharactersOnly) {
    const std::pair<std::string, bool> cases[] = {
        {"", true},       {"   ", true},     {" \t\n", true},  {"\u3000\u00a0\u2003", true}, {"\x01\x7f", true},
        {"\u200b\ufeff", true}, {" a ", false}, {"好", false}, {"\u3000。", false},          {"😀", false},
    };
    for (const auto& [text, blank] : cases) EXPECT_EQ(ToolsHelper::isBlankLine(text), blank) << text;
}

TEST(ToolsHelperTest, DisplayWidthCountsAsciiAsHalf) {
    const std::pair<const char*, std::int64_t> widths[] = {
        {"", 0}, {"abc", 1}, {"abcd", 2}, {"中文a", 2}, {"中文", 2}, {" ~", 1}, {"\t", 1}, {"\U0001F600", 2},
    };
    for (const auto& [text, width] : widths) EXPECT_EQ(ToolsHelper::stringLen(text), width) << text;
}

TEST(ToolsHelperTest, CutsTextsToADisplayWidth) {
    struct CutCase {
        const char* text;
        std::int64_t limit;
        const char* expected;
    };
    const CutCase cases[] = {
        {"abcdef", 2, "abc..."},
        {"abcd", 2, "abcd"},  // the limit is reached only at the last character
        {"一二三四五", 3, "一二..."},
        {"一二三", 3, "一二三"},
        {"ab", 10, "ab"},
        {"", 3, ""},
        {"abc", 0, "..."},
        {"主播abc名字", 3, "主播a..."},
    };
    for (const auto& c : cases) EXPECT_EQ(ToolsHelper::shortString(c.text, c.limit), c.expected) << c.text;
}

TEST(ToolsHelperTest, LimitsTypedGiftCounts) {
    struct GiftCase {
        std::int64_t price, coins, expected;
    };
    const GiftCase cases[] = {
        {0, 500, 99999}, {-5, 500, 99999}, {10, 950, 95}, {1, 12345, 12300}, {1, 200000, 99999},
        {1, 99999, 99999}, {7, 700, 100}, {7, 707, 101 / 100 * 100}, {3, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToolsHelper::getGiftInputMaxNumber(c.price, c.coins), c.expected) << c.price << " " << c.coins;
}

TEST(ToolsHelperTest, EmptyMeansNothingButWhiteSpace) {
    EXPECT_TRUE(ToolsHelper::stringIsEmpty(ObjectPtr()));
    EXPECT_TRUE(ToolsHelper::stringIsEmpty(base::Null::null()));
    EXPECT_TRUE(ToolsHelper::stringIsEmpty(String::make(" \n\t\u3000")));
    EXPECT_FALSE(ToolsHelper::stringIsEmpty(String::make(" x ")));
    EXPECT_FALSE(ToolsHelper::stringIsEmpty(base::Number::make(0)));  // not a text at all
    EXPECT_TRUE(ToolsHelper::stringIsEmpty(std::string_view("")));
}

TEST(ToolsHelperTest, EmojiByTheCodePointRules) {
    const std::pair<const char*, bool> cases[] = {
        {"hello", false},       {"\U0001F600", true},   {"a\u2764b", true},  {"\u00A9", true},
        {"1\u20E3", true},      {"\u3030", true},       {"中文123", false},  {"\U0001F900", false},
        {"", false},            {"\u2B50", true},
    };
    for (const auto& [text, emoji] : cases) EXPECT_EQ(ToolsHelper::stringContainsEmoji(text), emoji) << text;
}

std::shared_ptr<Array> provinceList(std::vector<ObjectPtr> provinces) { return Array::make(std::move(provinces)); }

ObjectPtr province(const char* name, std::vector<ObjectPtr> cities) {
    return Dictionary::make({{String::make("province"), String::make(name)},
                             {String::make("cities"), Array::make(std::move(cities))}});
}

ObjectPtr city(const char* name, ObjectPtr code) {
    auto entry = Dictionary::make({{String::make("cityName"), String::make(name)}});
    if (!code) return entry;
    return Dictionary::make({{String::make("cityName"), String::make(name)}, {String::make("cityID"), code}});
}

TEST(ToolsHelperTest, HometownsByCityCodeFromTheBundledTable) {
    auto provinces = ToolsHelper::loadBundledProvinces();
    ASSERT_TRUE(provinces);
    EXPECT_GE(provinces->count(), 34u);
    ToolsHelper helper(provinces);
    EXPECT_EQ(helper.homeTownCount(), 0u);  // built at the first lookup only

    auto shenzhen = helper.getHomwTownObjectWithCityCode("440300");
    ASSERT_TRUE(shenzhen);
    EXPECT_EQ(shenzhen->city->utf8(), "深圳市");
    EXPECT_EQ(shenzhen->province->utf8(), "广东省");
    EXPECT_EQ(shenzhen->cityCode->utf8(), "440300");
    EXPECT_GT(helper.homeTownCount(), 300u);
    EXPECT_FALSE(helper.getHomwTownObjectWithCityCode("999999"));
    EXPECT_FALSE(helper.getHomwTownObjectWithCityCode(""));

    // A memory warning drops the table; the next lookup builds it again.
    base::NotificationCenter::defaultCenter().post(base::ApplicationDidReceiveMemoryWarningNotification);
    EXPECT_EQ(helper.homeTownCount(), 0u);
    EXPECT_TRUE(helper.getHomwTownObjectWithCityCode("110108"));
}

TEST(ToolsHelperTest, OddHometownEntriesAreSkippedNotFatal) {
    ToolsHelper helper(provinceList({
        province("甲省", {city("数字码市", base::Number::make(123456)), city("无码市", nullptr),
                          String::make("not a city"), city("正常市", String::make("654321"))}),
        String::make("not a province"),
        Dictionary::make({{String::make("province"), String::make("空省")}}),
    }));
    auto numeric = helper.getHomwTownObjectWithCityCode("123456");
    ASSERT_TRUE(numeric);
    EXPECT_EQ(numeric->city->utf8(), "数字码市");
    EXPECT_TRUE(helper.getHomwTownObjectWithCityCode("654321"));
    EXPECT_EQ(helper.homeTownCount(), 2u);

    ToolsHelper none(nullptr);
    EXPECT_FALSE(none.getHomwTownObjectWithCityCode("440300"));
}

TEST(ToolsHelperTest, DeviceTextsAreReadOnceAndKept) {
    ToolsHelper helper(nullptr);
    EXPECT_FALSE(helper.getCurrentSystem().empty());
    EXPECT_FALSE(helper.getCurrentDevice().empty());
    EXPECT_EQ(helper.getCurrentSystem(), helper.getCurrentSystem());
    EXPECT_EQ(&ToolsHelper::shareInstance(), &ToolsHelper::shareInstance());
}

TEST(ToolsHelperTest, SizesComeFromTheTextMeasurer) {
    auto font = typeset::Font::systemFont(15);
    gfx::Size size = ToolsHelper::calculateSize("直播间的名字很长很长很长很长很长", 100, 15);
    EXPECT_EQ(size, typeset::measureText("直播间的名字很长很长很长很长很长", font, {100, DBL_MAX}));
    EXPECT_LE(size.width, 100);
    EXPECT_GT(size.height, font->lineHeight());  // wrapped

    EXPECT_EQ(ToolsHelper::calculateSize("  \n", 100, 15), gfx::Size::zero());
    EXPECT_EQ(ToolsHelper::calculateSizeByFont(font, "abc", DBL_MAX), typeset::measureText("abc", font, {0, 0}));
    gfx::Size contained = ToolsHelper::calculateSize("一二三四五六七八九十", gfx::Size(40, 25), 15);
    EXPECT_LE(contained.height, 25);
    EXPECT_NEAR(ToolsHelper::calculateSingleLineHeight(15), font->lineHeight(), 0.01);
}

TEST(ToolsHelperTest, PerUserObjectsAreArchivedUnderDocuments) {
    base::testing::ScopedDataRoot root;
    auto path = ToolsHelper::dataFilePathForKey("UserObject", 0);
    EXPECT_TRUE(path.string().ends_with("persistDir/User_persistence_0_object_UserObject")) << path;
    EXPECT_EQ(ToolsHelper::dataFilePathForKey("UserObject", 1001),
              base::AppFolders::documents() / "persistDir" / "User_persistence_1001_object_UserObject");

    EXPECT_FALSE(ToolsHelper::objectInFileForKey("UserObject", 1001, {}));  // nothing stored yet
    auto user = Dictionary::make({{String::make("nickname"), String::make("小岚")}});
    ASSERT_TRUE(ToolsHelper::setObjectToFile(user, "UserObject", 1001));
    auto back = ToolsHelper::objectInFileForKey("UserObject", 1001, {});
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(*user));

    // A damaged file reads as nothing.
    std::ofstream(ToolsHelper::dataFilePathForKey("UserObject", 7)) << "not an archive";
    EXPECT_FALSE(ToolsHelper::objectInFileForKey("UserObject", 7, {}));

    EXPECT_FALSE(ToolsHelper::missionConfigObjectInFile({}));
    ASSERT_TRUE(ToolsHelper::setMissionConfigToFile(String::make("mission")));
    EXPECT_TRUE(std::filesystem::exists(base::AppFolders::documents() / "common" / "missionConfig"));
    auto mission = ToolsHelper::missionConfigObjectInFile({});
    ASSERT_TRUE(mission);
    EXPECT_TRUE(mission->isEqual(*String::make("mission")));
}

TEST(ToolsHelperTest, ArchivingFailsCleanlyWhenTheFolderCannotBeMade) {
    base::testing::ScopedDataRoot root;
    // A file where the folder should be.
    std::ofstream(base::AppFolders::documents() / "persistDir") << "in the way";
    EXPECT_FALSE(ToolsHelper::setObjectToFile(String::make("x"), "UserObject", 1));
}

} // namespace
