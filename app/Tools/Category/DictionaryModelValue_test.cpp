#include "app/Tools/Category/DictionaryModelValue.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/base/Array.h"
#include "platform/base/Class.h"
#include "platform/base/Date.h"
#include "platform/base/Json.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

namespace {

// A reply as the server sends it: every kind a getter meets.
base::DictionaryPtr serverReply() {
    auto parsed = base::Json::parse(R"({
        "number": 7, "negative": -1, "fraction": 12.9, "true": true, "zero": 0,
        "text": "7", "textFraction": "12.9", "textAbc": "abc", "textEmpty": "",
        "textNull": "null", "textTRUE": "TRUE", "textNo": "No", "textBlank42": " 42",
        "textHex": "0x1A", "textExp": "1e5", "textFloatExp": "1.5e3",
        "textHuge": "99999999999999999999", "textHugeNegative": "-99999999999999999999",
        "text14": "12345678901234", "text3.0": "3.0", "text3": "3", "textNilWord": "nil",
        "textAngleNull": "<null>", "textYes": "yes", "textFalse": "false", "text2": "2",
        "number300": 300, "number70000": 70000, "number2e32plus5": 4294967301,
        "uint64Max": 18446744073709551615, "numberHugeDouble": 1e30,
        "null": null, "array": [1], "dictionary": {"a": 1},
        "ms1500": 1500, "textZero": "0"
    })");
    EXPECT_TRUE(parsed.ok());
    return base::as<base::Dictionary>(parsed.value());
}

template <class T>
std::string show(T value) {
    return fmt::format("{}", value);
}

// Each primitive getter, its result shown as text, called with a default of 9.
struct Getter {
    const char* name;
    std::function<std::string(const base::DictionaryPtr&, const char* key)> read;
};

#define GETTER(function) \
    Getter { #function, [](const base::DictionaryPtr& d, const char* key) { return show(function(d, key, 9)); } }

std::vector<Getter> primitiveGetters() {
    return {
        GETTER(charForKey),          GETTER(unsignedCharForKey), GETTER(shortForKey),
        GETTER(unsignedShortForKey), GETTER(intForKey),          GETTER(unsignedIntForKey),
        GETTER(longForKey),          GETTER(unsignedLongForKey), GETTER(longLongForKey),
        GETTER(unsignedLongLongForKey), GETTER(floatForKey),     GETTER(doubleForKey),
        GETTER(integerForKey),       GETTER(unsignedIntegerForKey),
    };
}
#undef GETTER

TEST(DictionaryModelValue, EveryPrimitiveGetterAcrossTheStoredKinds) {
    auto reply = serverReply();
    struct Case {
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"number", "7"},       {"text", "7"},          {"missing", "9"}, {"null", "9"},
        {"array", "9"},        {"dictionary", "9"},    {"textNull", "9"}, {"textAbc", "0"},
        {"textEmpty", "0"},    {"textTRUE", "1"},      {"textNo", "0"},  {"textBlank42", "42"},
        {"textHex", "0"},      {"textExp", "1"},       {"true", "1"},    {"zero", "0"},
    };
    for (const Getter& getter : primitiveGetters()) {
        for (const Case& c : cases) {
            EXPECT_EQ(getter.read(reply, c.key), c.expected) << getter.name << " of " << c.key;
        }
    }
}

TEST(DictionaryModelValue, EachFamilyNarrowsToItsOwnKind) {
    auto reply = serverReply();
    struct Case {
        std::function<std::string()> read;
        std::string expected;
    };
    const std::string int64Max = show(std::numeric_limits<std::int64_t>::max());
    const std::string int64Min = show(std::numeric_limits<std::int64_t>::min());
    const Case cases[] = {
        // Integers wrap like a C cast; fractions are cut toward zero.
        {[&] { return show(charForKey(reply, "number300")); }, "44"},
        {[&] { return show(unsignedCharForKey(reply, "negative")); }, "255"},
        {[&] { return show(shortForKey(reply, "number70000")); }, "4464"},
        {[&] { return show(unsignedShortForKey(reply, "negative")); }, "65535"},
        {[&] { return show(intForKey(reply, "number2e32plus5")); }, "5"},
        {[&] { return show(unsignedIntForKey(reply, "negative")); }, "4294967295"},
        {[&] { return show(intForKey(reply, "fraction")); }, "12"},
        {[&] { return show(intForKey(reply, "textFraction")); }, "12"},
        {[&] { return show(integerForKey(reply, "fraction")); }, "12"},
        // Huge numbers: text clamps to the 64-bit range, 64-bit values stay exact.
        {[&] { return show(longLongForKey(reply, "textHuge")); }, int64Max},
        {[&] { return show(longForKey(reply, "textHugeNegative")); }, int64Min},
        {[&] { return show(longLongForKey(reply, "text14")); }, "12345678901234"},
        {[&] { return show(unsignedLongLongForKey(reply, "uint64Max")); }, "18446744073709551615"},
        {[&] { return show(unsignedLongForKey(reply, "uint64Max")); }, "18446744073709551615"},
        {[&] { return show(unsignedIntegerForKey(reply, "text14")); }, "12345678901234"},
        {[&] { return show(longLongForKey(reply, "numberHugeDouble")); }, int64Max},
        // Floating families keep the fraction.
        {[&] { return show(floatForKey(reply, "textFraction")); }, "12.9"},
        {[&] { return show(doubleForKey(reply, "fraction")); }, "12.9"},
        {[&] { return show(doubleForKey(reply, "textFloatExp")); }, "1500"},
        {[&] { return show(doubleForKey(reply, "numberHugeDouble")); }, "1e+30"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].read(), cases[i].expected) << "case " << i;
    }
}

TEST(DictionaryModelValue, BoolReadsTruthOfTheNumberOrWord) {
    auto reply = serverReply();
    struct Case {
        const char* key;
        bool expected;
    };
    const Case cases[] = {
        {"textNo", false},   {"textFalse", false}, {"textZero", false},    {"textAbc", false},
        {"zero", false},     {"textYes", true},    {"text2", true},        {"number", true},
        {"textAngleNull", true}, {"missing", true}, {"null", true},        {"array", true},
        {"textTRUE", true},  {"negative", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(boolForKey(reply, c.key, true), c.expected) << c.key;
    }
    EXPECT_FALSE(boolForKey(reply, "missing"));
}

TEST(DictionaryModelValue, WithoutADefaultTheGettersGiveZeroOrNull) {
    auto reply = serverReply();
    EXPECT_EQ(intForKey(reply, "missing"), 0);
    EXPECT_EQ(doubleForKey(reply, "null"), 0.0);
    EXPECT_EQ(numberForKey(reply, "missing"), nullptr);
    EXPECT_EQ(stringForKey(reply, "array"), nullptr);
}

TEST(DictionaryModelValue, NumberKeepsIntegerAndFloatingApart) {
    auto reply = serverReply();
    auto fallback = base::Number::make(-5);

    auto floating = numberForKey(reply, "text3.0", fallback);
    ASSERT_TRUE(floating);
    EXPECT_TRUE(floating->isFloatingPoint());
    EXPECT_EQ(floating->doubleValue(), 3.0);

    auto integer = numberForKey(reply, "text3", fallback);
    ASSERT_TRUE(integer);
    EXPECT_TRUE(integer->isInteger());
    EXPECT_EQ(integer->longLongValue(), 3);

    auto stored = reply->objectForKey("number");
    EXPECT_EQ(numberForKey(reply, "number", fallback), stored) << "a number is returned as it is";
    EXPECT_EQ(numberForKey(reply, "textNilWord", fallback), fallback);
    EXPECT_EQ(numberForKey(reply, "null", fallback), fallback);
    EXPECT_EQ(numberForKey(reply, "dictionary", fallback), fallback);
    EXPECT_TRUE(numberForKey(reply, "textYes", fallback)->isBool());
}

TEST(DictionaryModelValue, StringGivesTextsAsTheyAreAndNumbersAsDecimalText) {
    auto reply = serverReply();
    auto fallback = base::String::make("fallback");
    struct Case {
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"number", "7"},         {"fraction", "12.9"},   {"true", "1"},
        {"textEmpty", ""},       {"textBlank42", " 42"}, {"array", "fallback"},
        {"dictionary", "fallback"}, {"null", "fallback"}, {"missing", "fallback"},
    };
    for (const Case& c : cases) {
        auto text = stringForKey(reply, c.key, fallback);
        ASSERT_TRUE(text) << c.key;
        EXPECT_EQ(text->utf8(), c.expected) << c.key;
    }
    EXPECT_EQ(stringForKey(reply, "text"), reply->objectForKey("text")) << "a text is returned as it is";

    auto withURL = base::MutableDictionary::make({{"link", base::URL::URLWithString("https://example.com/a?b=1")}});
    auto link = stringForKey(withURL, "link");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->utf8(), "https://example.com/a?b=1");
}

TEST(DictionaryModelValue, TextToNumberConversion) {
    struct Case {
        const char* text;
        const char* expected; // null for no number
        bool floating;
    };
    const Case cases[] = {
        {"true", "1", false},   {"YES", "1", false},     {"False", "0", false},   {"no", "0", false},
        {"nil", nullptr, false}, {"NULL", nullptr, false}, {"<nil>", nullptr, false}, {"<null>", nullptr, false},
        {"abc", "0", false},    {"", "0", false},        {" 42", "42", false},     {"0x1A", "0", false},
        {"1e5", "1", false},    {"1.5e3", "1500", true}, {"-7", "-7", false},      {".5", "0.5", true},
        {"nulls", "0", false},
    };
    for (const Case& c : cases) {
        auto number = QVNumberFromValue(base::String::make(c.text));
        if (!c.expected) {
            EXPECT_EQ(number, nullptr) << c.text;
            continue;
        }
        ASSERT_TRUE(number) << c.text;
        EXPECT_EQ(number->stringValue(), c.expected) << c.text;
        EXPECT_EQ(number->isFloatingPoint(), c.floating) << c.text;
    }
    EXPECT_EQ(QVNumberFromValue(nullptr), nullptr);
    EXPECT_EQ(QVNumberFromValue(base::Null::null()), nullptr);
    EXPECT_EQ(QVNumberFromValue(base::Array::make()), nullptr);
    auto number = base::Number::make(4);
    EXPECT_EQ(QVNumberFromValue(number), number);
}

TEST(DictionaryModelValue, MillisecondTimestampBecomesADate) {
    auto reply = serverReply();
    auto fallback = base::Date::make(42);

    auto date = timestampDataForKey(reply, "ms1500", fallback);
    ASSERT_TRUE(date);
    EXPECT_DOUBLE_EQ(date->timeIntervalSince1970(), 1.5);
    EXPECT_EQ(timestampDataForKey(reply, "zero", fallback), nullptr);
    EXPECT_EQ(timestampDataForKey(reply, "textZero", fallback), nullptr);
    EXPECT_EQ(timestampDataForKey(reply, "null", fallback), nullptr);
    EXPECT_EQ(timestampDataForKey(reply, "array", fallback), nullptr);
    EXPECT_EQ(timestampDataForKey(reply, "missing", fallback), fallback);
}

TEST(DictionaryModelValue, TimeIntervalReadsTheFloatingValue) {
    auto reply = serverReply();
    EXPECT_EQ(timeIntervalForKey(reply, "missing", 5), 0.0);
    EXPECT_EQ(timeIntervalForKey(reply, "fraction", 5), 12.9);
    EXPECT_EQ(timeIntervalForKey(reply, "textFloatExp", 5), 1500.0);
    EXPECT_EQ(timeIntervalForKey(reply, "null", 5), 5.0);
    EXPECT_EQ(timeIntervalForKey(reply, "array", 5), 5.0);
    EXPECT_EQ(timeIntervalForKey(reply, "dictionary", 5), 5.0);
}

TEST(DictionaryModelValue, QueryStringEncodesValuesStrictlyAndKeysNever) {
    auto single = base::MutableDictionary::make({{"q", base::String::make("a b&c=d.e")}});
    EXPECT_EQ(queryString(single), "q=a%20b%26c%3Dd.e");

    auto mixed = base::MutableDictionary::make({
        {"n", base::Number::make(1)},
        {"k&y", base::String::make("~x_y-z*")},
        {"z", base::Null::null()},
        {"u", base::String::make("中")},
    });
    EXPECT_EQ(queryString(mixed), "n=1&k&y=%7Ex%5Fy%2Dz%2A&z=%3Cnull%3E&u=%E4%B8%AD");

    EXPECT_EQ(queryString(base::MutableDictionary::make()), "");
    EXPECT_EQ(queryString(static_cast<const base::Dictionary*>(nullptr)), "");
}

TEST(DictionaryModelValue, ClassCheckedLookup) {
    auto reply = serverReply();
    EXPECT_EQ(qv_objectForKey<base::String>(reply, "number"), nullptr);
    EXPECT_EQ(qv_objectForKey<base::String>(reply, "missing"), nullptr);
    EXPECT_EQ(qv_objectForKey<base::Number>(reply, "number"), reply->objectForKey("number"));
    EXPECT_TRUE(qv_objectForKey<base::Object>(reply, "null")) << "the null marker is an object like any other";

    EXPECT_EQ(qv_objectForKey(reply, "number", base::String::classObject()), nullptr);
    EXPECT_EQ(qv_objectForKey(reply, "number", base::Number::classObject()), reply->objectForKey("number"));
    EXPECT_EQ(qv_objectForKey(reply, "number", base::Value::classObject()), reply->objectForKey("number"))
        << "a subclass instance counts";
    EXPECT_EQ(qv_objectForKey(reply, "missing", base::Object::classObject()), nullptr);
}

TEST(DictionaryModelValue, AnyKindOfDictionaryOrKeyIsAccepted) {
    auto reply = serverReply();
    base::ObjectPtr asObject = reply;
    EXPECT_EQ(intForKey(asObject, "number"), 7) << "a JSON value holding a dictionary";
    EXPECT_EQ(intForKey(base::ObjectPtr(base::Array::make()), "number", 3), 3) << "a JSON value of another shape";
    EXPECT_EQ(intForKey(static_cast<const base::Dictionary*>(nullptr), "number", 3), 3);
    EXPECT_EQ(intForKey(*reply, std::string("number")), 7);

    auto numberKeyed = base::MutableDictionary::make();
    numberKeyed->setObjectForKey(base::String::make("5"), base::Number::make(1));
    EXPECT_EQ(intForKey(numberKeyed, base::Number::make(1)), 5);
    EXPECT_EQ(intForKey(numberKeyed, static_cast<const base::Object*>(nullptr), 3), 3) << "a nil key";
}

} // namespace
