#include "platform/base/PropertyList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/base/Values.h"

namespace base {
namespace {

std::string plist(std::string_view body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           std::string(body) + "</plist>";
}

std::string nestedArrays(int depth) {
    std::string nested;
    for (int i = 0; i < depth; ++i) nested += "<array>";
    for (int i = 0; i < depth; ++i) nested += "</array>";
    return nested;
}

ObjectPtr everyKind() {
    const std::uint8_t bytes[] = {0, 1, 2, 0xFE, 0xFF};
    return Dictionary::make({
        {"string", String::make("a < b & c > \"d\" 中文 😀\ttab\nline\rcr")},
        {"empty", String::make("")},
        {"min", Number::make(std::numeric_limits<std::int64_t>::min())},
        {"max", Number::make(std::numeric_limits<std::int64_t>::max())},
        {"umax", Number::make(std::numeric_limits<std::uint64_t>::max())},
        {"real", Number::make(-0.1)},
        {"inf", Number::make(std::numeric_limits<double>::infinity())},
        {"yes", Number::make(true)},
        {"no", Number::make(false)},
        {"date", Date::make(1456790398)},
        {"data", Data::make(std::span<const std::uint8_t>(bytes))},
        {"emptyData", Data::make()},
        {"list", Array::make({Number::make(1), Array::make(), Dictionary::make()})},
        {"nested", Dictionary::make({{"k", String::make("v")}})},
    });
}

TEST(PropertyList, RoundTripOfEveryKind) {
    ObjectPtr original = everyKind();
    auto xml = PropertyList::writeXml(original);
    ASSERT_TRUE(xml.ok()) << xml.error().localizedDescription();
    auto back = PropertyList::readXml(xml.value());
    ASSERT_TRUE(back.ok()) << back.error().localizedDescription();
    EXPECT_TRUE(back.value()->isEqual(*original)) << back.value()->description();

    auto root = as<Dictionary>(back.value());
    EXPECT_EQ(root->objectForKeyAs<Number>("umax")->kind(), NumberKind::UInt64);
    EXPECT_EQ(root->objectForKeyAs<Number>("max")->kind(), NumberKind::Int64);
    EXPECT_EQ(root->objectForKeyAs<Number>("yes")->kind(), NumberKind::Bool);
    EXPECT_EQ(root->objectForKeyAs<Number>("real")->kind(), NumberKind::Double);
    // Same order of keys as written.
    EXPECT_EQ(describe(root->allKeys()[2]), "min");
}

TEST(PropertyList, ReadsTheUsualLayout) {
    auto result = PropertyList::readXml(plist(R"(
<dict>
	<key>CFBundleVersion</key>
	<string>1.2.3</string>
	<key>Count</key>
	<integer>-42</integer>
	<key>Ratio</key>
	<real>2.5</real>
	<key>When</key>
	<date>2020-01-02T03:04:05Z</date>
	<key>Blob</key>
	<data>
	AAEC
	/v8=
	</data>
	<key>Flags</key>
	<array><true/><false/></array>
	<key>Escaped</key>
	<string>&lt;&#x4E2D;&amp;&#13;</string>
</dict>
)"));
    ASSERT_TRUE(result.ok()) << result.error().localizedDescription();
    auto root = as<Dictionary>(result.value());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->objectForKeyAs<String>("CFBundleVersion")->utf8(), "1.2.3");
    EXPECT_EQ(root->objectForKeyAs<Number>("Count")->longLongValue(), -42);
    EXPECT_EQ(root->objectForKeyAs<Number>("Ratio")->doubleValue(), 2.5);
    EXPECT_EQ(root->objectForKeyAs<Date>("When")->timeIntervalSince1970(), 1577934245.0);
    EXPECT_EQ(root->objectForKeyAs<Data>("Blob")->hexString(), "000102feff");
    EXPECT_EQ(root->objectForKeyAs<Array>("Flags")->description(), "(\n    1,\n    0\n)");
    EXPECT_EQ(root->objectForKeyAs<String>("Escaped")->utf8(), "<\xE4\xB8\xAD&\r");
}

TEST(PropertyList, DamagedInputGivesAnError) {
    struct Case {
        const char* name;
        std::string xml;
    };
    const std::string full = PropertyList::writeXml(everyKind()).value();
    const Case cases[] = {
        {"empty", ""},
        {"truncated", full.substr(0, full.size() / 2)},
        {"not xml", "hello"},
        {"unknown element", plist("<dict><key>a</key><thing/></dict>")},
        {"value without key", plist("<dict><string>a</string></dict>")},
        {"key without value", plist("<dict><key>a</key></dict>")},
        {"two keys", plist("<dict><key>a</key><key>b</key><string>c</string></dict>")},
        {"key in array", plist("<array><key>a</key></array>")},
        {"bad integer", plist("<integer>12x</integer>")},
        {"integer overflow", plist("<integer>18446744073709551616</integer>")},
        {"bad real", plist("<real>one</real>")},
        {"bad date", plist("<date>yesterday</date>")},
        {"bad base64", plist("<data>!!!!</data>")},
        {"element in string", plist("<string>a<integer>1</integer></string>")},
        {"text in true", plist("<true>yes</true>")},
        {"stray text", plist("<array>words<true/></array>")},
        {"two values", plist("<string>a</string><string>b</string>")},
        {"empty plist", plist("")},
        {"mismatched tags", plist("<array></dict>")},
        {"too deep", plist(nestedArrays(600))},
        {"entity declaration",
         "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
         "<plist><string>&b;</string></plist>"},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
         "<plist><string>&e;</string></plist>"},
        {"undefined entity", plist("<string>&nope;</string>")},
        {"invalid utf-8", plist("<string>\xC3\x28</string>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = PropertyList::readXml(c.xml);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().domain, "base.plist");
        EXPECT_EQ(result.error().code, PropertyList::kMalformed);
    }
}

TEST(PropertyList, WritingRefusesWhatItCannotHold) {
    const ObjectPtr cases[] = {
        Array::make({Null::null()}),
        Array::make({Set::make({Number::make(1)})}),
        Dictionary::make({{Number::make(1), String::make("number key")}}),
        Array::make({String::make("bell \x07")}),
    };
    for (const ObjectPtr& value : cases) {
        SCOPED_TRACE(value->description());
        EXPECT_FALSE(PropertyList::isValidPropertyList(value));
        auto written = PropertyList::writeXml(value);
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().code, PropertyList::kInvalidObject);
    }
}

TEST(PropertyList, FileWriteIsAtomicAndReadable) {
    auto folder = std::filesystem::temp_directory_path() / ("plist_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto path = folder / "Settings.plist";
    ASSERT_TRUE(PropertyList::writeFile(everyKind(), path).ok());
    ASSERT_TRUE(PropertyList::writeFile(Dictionary::make({{"v", Number::make(2)}}), path).ok());
    // Only the target remains: the temporary file was renamed over it.
    std::size_t files = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 1u);
    auto back = PropertyList::readFile(path, true);
    ASSERT_TRUE(back.ok());
    auto root = as<MutableDictionary>(back.value());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->objectForKeyAs<Number>("v")->intValue(), 2);

    {
        std::ofstream damaged(path, std::ios::trunc);
        damaged << "<plist><dict><key>v</key>";
    }
    EXPECT_FALSE(PropertyList::readFile(path).ok());
    EXPECT_FALSE(PropertyList::readFile(folder / "missing.plist").ok());
    EXPECT_FALSE(PropertyList::writeFile(everyKind(), folder / "no-such-folder" / "x.plist").ok());
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace base
