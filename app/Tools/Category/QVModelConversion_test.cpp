#include "app/Tools/Category/QVModelConversion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/Tools/Category/QVModelMeta.h"
#include "app/Tools/Category/testing/MapperSink.h"
#include "platform/base/Block.h"
#include "platform/base/Class.h"
#include "platform/base/DecimalNumber.h"
#include "platform/base/Json.h"
#include "platform/base/Property.h"
#include "platform/base/URL.h"
#include "platform/base/Value.h"
#include "platform/base/Values.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/typeset/AttributedString.h"

namespace {

using qv::testing::MapperItem;
using qv::testing::MapperSink;

base::ObjectPtr conversionJson(std::string_view text) {
    auto parsed = base::Json::parse(text, {.allowFragments = true});
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? parsed.value() : nullptr;
}

const QVModelPropertyMeta& sinkProperty(std::string_view name) {
    auto meta = QVModelMeta::metaWithClass(&MapperSink::classObject());
    for (const QVModelPropertyMeta* property : meta->allPropertyMetas) {
        if (property->name == name) return *property;
    }
    ADD_FAILURE() << "no property " << name;
    return *meta->allPropertyMetas.front();
}

void set(MapperSink& sink, std::string_view property, const base::ObjectPtr& value) {
    QVModelSetPropertyValue(sink, value, sinkProperty(property));
}

// What a property holds, compactly: "nil", or the value's class and text.
std::string held(const MapperSink& sink, std::string_view name) {
    base::ObjectPtr value = sinkProperty(name).accessor->get(sink);
    if (!value) return "nil";
    std::string text;
    switch (value->valueKind()) {
    case base::ValueKind::Array: text = std::to_string(static_cast<const base::Array&>(*value).count()); break;
    case base::ValueKind::Dictionary:
        text = std::to_string(static_cast<const base::Dictionary&>(*value).count());
        break;
    case base::ValueKind::Set: text = std::to_string(static_cast<const base::Set&>(*value).count()); break;
    default:
        if (auto item = base::as<MapperItem>(value)) {
            text = std::to_string(item->itemId);
        } else if (auto cls = dynamic_cast<const base::Class*>(value.get())) {
            text = cls->name();
        } else {
            text = value->description();
        }
    }
    return value->className() + " " + text;
}

TEST(QVModelNumber, FromTextsThroughTheWordTableAndTheCLibrary) {
    struct Case {
        const char* text;
        const char* number; // "nil" for none
    };
    const Case cases[] = {
        {"TRUE", "1"}, {"True", "1"}, {"true", "1"}, {"YES", "1"}, {"Yes", "1"}, {"yes", "1"},
        {"FALSE", "0"}, {"False", "0"}, {"false", "0"}, {"NO", "0"}, {"No", "0"}, {"no", "0"},
        {"NIL", "nil"}, {"Nil", "nil"}, {"nil", "nil"}, {"NULL", "nil"}, {"Null", "nil"}, {"null", "nil"},
        {"(NULL)", "nil"}, {"(Null)", "nil"}, {"(null)", "nil"},
        {"<NULL>", "nil"}, {"<Null>", "nil"}, {"<null>", "nil"},
        {"TRUE ", "0"},      // not in the table: an integer reading
        {"tRUE", "0"},       // matched exactly
        {"12345678901234567", "12345678901234567"},
        {" -42abc", "-42"},  // the C library skips blanks and stops at the first stray byte
        {"12.5", "12.5"},
        {"1.0e999", "nil"},  // infinite
        {"nan.", "nil"},     // not a number
        {"abc", "0"},
        {"", "0"},
        {"99999999999999999999", "9223372036854775807"}, // the integer reading saturates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto number = QVModelNumberFromText(c.text);
        EXPECT_EQ(number ? number->stringValue() : "nil", c.number);
    }
    EXPECT_FALSE(QVModelNumberFromValue(nullptr));
    EXPECT_FALSE(QVModelNumberFromValue(base::Null::null()));
    EXPECT_FALSE(QVModelNumberFromValue(base::Array::make()));
    auto number = base::Number::make(7);
    EXPECT_EQ(QVModelNumberFromValue(number), number);
}

TEST(QVModelSetPropertyValue, CNumbersAlwaysSetAndNarrowed) {
    struct Case {
        const char* property;
        const char* value; // JSON
        const char* expected;
    };
    const Case cases[] = {
        {"i64", "null", "0"},
        {"i64", "\"abc\"", "0"},
        {"i64", "[1]", "0"},
        {"i64", "{\"a\":1}", "0"},
        {"i64", "\"null\"", "0"},
        {"i64", "\"true\"", "1"},
        {"i64", "\"YES\"", "1"},
        {"i64", "\"Yes\"", "1"},
        {"i64", "true", "1"},
        {"i64", "\"TRUE \"", "0"},
        {"i64", "\"12345678901234567\"", "12345678901234567"},
        {"i64", "\"12.9\"", "12"},
        {"i64", "12.9", "12"},
        {"i64", "-9223372036854775808", "-9223372036854775808"},
        {"u64", "18446744073709551615", "18446744073709551615"},
        {"u64", "\"18446744073709551615\"", "9223372036854775807"},
        {"u64", "-1", "18446744073709551615"},
        {"i8", "300", "44"},
        {"i8", "-129", "127"},
        {"u8", "-1", "255"},
        {"u8", "256", "0"},
        {"i16", "70000", "4464"},
        {"u16", "-1", "65535"},
        {"i32", "4294967297", "1"},
        {"i32", "1e10", "2147483647"}, // floating values saturate
        {"u32", "-1", "4294967295"},
        {"flag", "2", "1"},
        {"flag", "0.25", "1"},
        {"flag", "\"no\"", "0"},
        {"flag", "\"TRUE \"", "0"},
        {"flag", "null", "0"},
        {"f32", "\"1.5\"", "1.5"},
        {"f32", "\"1.0e999\"", "0"}, // the text reads as infinity: no number
        {"f32", "1e39", "0"},        // fits a double, not a float
        {"f64", "\"1.0e999\"", "0"},
        {"f64", "1e308", "1e+308"},
        {"f64", "\"abc.5\"", "0"},
        {"f64", "\"2.5\"", "2.5"},
        {"f80", "2.5", "2.5"},
        {"f80", "\"nan.\"", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " <- " + c.value);
        MapperSink sink;
        sinkProperty(c.property).accessor->setInt64(sink, 77); // a number is always written
        set(sink, c.property, conversionJson(c.value));
        auto number = base::as<base::Number>(sinkProperty(c.property).accessor->get(sink));
        ASSERT_TRUE(number);
        EXPECT_EQ(number->stringValue(), c.expected);
    }
}

TEST(QVModelSetPropertyValue, DecimalNumbersReadAsTheirText) {
    MapperSink sink;
    set(sink, "i64", base::DecimalNumber::fromString("12.99"));
    EXPECT_EQ(sink.i64, 12);
    set(sink, "u64", base::DecimalNumber::fromString("-5"));
    EXPECT_EQ(sink.u64, static_cast<std::uint64_t>(-5));
    set(sink, "f64", base::DecimalNumber::fromString("0.125"));
    EXPECT_EQ(sink.f64, 0.125);
}

// Every Foundation-kind property starts from a marker value, so that
// "unchanged" is told apart from a new value.
void mark(MapperSink& sink) {
    sink.text = base::String::make("marker");
    sink.mutableText = base::MutableString::make("marker");
    sink.value = base::Value::withPointer(&sink);
    sink.number = base::Number::make(999);
    sink.decimal = base::DecimalNumber::fromString("999");
    sink.data = base::Data::make(std::string_view("marker"));
    sink.mutableData = base::MutableData::make(std::string_view("marker"));
    sink.date = base::Date::make(1);
    sink.url = base::URL::URLWithString("http://marker/");
    sink.array = base::Array::make({base::String::make("marker")});
    sink.mutableArray = base::MutableArray::make({base::String::make("marker")});
    sink.items = base::Array::make({base::String::make("marker")});
    sink.dictionary = base::Dictionary::make({{"marker", base::Null::null()}});
    sink.mutableDictionary = base::MutableDictionary::make({{"marker", base::Null::null()}});
    sink.itemMap = base::Dictionary::make({{"marker", base::Null::null()}});
    sink.set = base::Set::make({base::String::make("marker")});
    sink.mutableSet = base::MutableSet::make({base::String::make("marker")});
    sink.itemSet = base::Set::make({base::String::make("marker")});
    auto item = std::make_shared<MapperItem>();
    item->itemId = 999;
    sink.item = item;
}

TEST(QVModelSetPropertyValue, FoundationKinds) {
    auto item = std::make_shared<MapperItem>();
    item->itemId = 3;
    auto point = base::Value::make(gfx::Point{1, 2});
    auto decimal = base::DecimalNumber::fromString("1.25");
    struct Case {
        const char* property;
        base::ObjectPtr value;
        const char* expected; // "unchanged" when the marker stays
    };
    const Case cases[] = {
        {"text", conversionJson("\"x\""), "NSString x"},
        {"text", conversionJson("3"), "NSString 3"},
        {"text", conversionJson("true"), "NSString 1"},
        {"text", base::Data::make(std::string_view("hi")), "NSMutableString hi"},
        {"text", base::Data::make(std::string_view("\xff")), "nil"},
        {"text", base::URL::URLWithString("http://a.example/c?d=1"), "NSString http://a.example/c?d=1"},
        {"text", typeset::AttributedString::make("styled"), "NSString styled"},
        {"text", conversionJson("null"), "nil"},
        {"text", conversionJson("[\"x\"]"), "unchanged"},
        {"text", conversionJson("{}"), "unchanged"},
        {"mutableText", conversionJson("\"x\""), "NSMutableString x"},
        {"mutableText", conversionJson("3.5"), "NSMutableString 3.5"},
        {"mutableText", base::URL::URLWithString("http://a.example/"), "NSMutableString http://a.example/"},
        {"value", point, "NSValue NSPoint: {1, 2}"},
        {"value", conversionJson("3"), "NSNumber 3"},
        {"value", conversionJson("\"3\""), "unchanged"},
        {"number", conversionJson("\"12\""), "NSNumber 12"},
        {"number", conversionJson("\"abc\""), "NSNumber 0"},
        {"number", conversionJson("\"null\""), "nil"},
        {"number", conversionJson("3.5"), "NSNumber 3.5"},
        {"number", conversionJson("[1]"), "nil"},
        {"number", conversionJson("null"), "nil"},
        {"decimal", conversionJson("\"12.50\""), "NSDecimalNumber 12.5"},
        {"decimal", conversionJson("3"), "NSDecimalNumber 3"},
        {"decimal", conversionJson("\"abc\""), "nil"},
        {"decimal", decimal, "NSDecimalNumber 1.25"},
        {"decimal", conversionJson("[]"), "unchanged"},
        {"data", conversionJson("\"hi\""), "NSData <6869>"},
        {"data", base::Data::make(std::string_view("ab")), "NSData <6162>"},
        {"data", conversionJson("1"), "unchanged"},
        {"mutableData", conversionJson("\"hi\""), "NSMutableData <6869>"},
        {"mutableData", base::Data::make(std::string_view("ab")), "NSMutableData <6162>"},
        {"date", conversionJson("\"2024-06-08 12:30:45\""), "NSDate 2024-06-08 12:30:45 +0000"},
        {"date", conversionJson("\"2024-06-08T12:30:45\""), "NSDate 2024-06-08 12:30:45 +0000"},
        {"date", conversionJson("\"2024-06-08\""), "NSDate 2024-06-08 00:00:00 +0000"},
        {"date", conversionJson("\"2024-06-08T12:30:45Z\""), "NSDate 2024-06-08 12:30:45 +0000"},
        {"date", conversionJson("\"2024-06-08T20:30:45+0800\""), "NSDate 2024-06-08 12:30:45 +0000"},
        {"date", conversionJson("\"2024-06-08T20:30:45+08:00\""), "NSDate 2024-06-08 12:30:45 +0000"},
        {"date", conversionJson("\"Sat Jun 08 20:30:45 +0800 2024\""), "NSDate 2024-06-08 12:30:45 +0000"},
        {"date", conversionJson("\"2024-06-08 12:30:45.123\""), "nil"}, // 23 characters: no parser
        {"date", conversionJson("\"2024-06-08 12:30:4x\""), "nil"},     // 19 characters that do not fit
        {"date", conversionJson("\"2024-06-08 12:30:45 and a lot more text\""), "nil"},
        {"date", conversionJson("12"), "unchanged"},
        {"date", base::Date::make(86400), "NSDate 1970-01-02 00:00:00 +0000"},
        {"url", conversionJson("\"  http://a.example/c \\n\""), "NSURL http://a.example/c"},
        {"url", conversionJson("\"   \""), "nil"},
        {"url", conversionJson("\"not a url\""), "nil"},
        {"url", conversionJson("3"), "unchanged"},
        {"array", conversionJson("[1,2]"), "NSArray 2"},
        {"array", base::Set::make({base::Number::make(1)}), "NSArray 1"},
        {"array", conversionJson("3"), "unchanged"},
        {"mutableArray", conversionJson("[1,2]"), "NSMutableArray 2"},
        {"mutableArray", base::Set::make({base::Number::make(1)}), "NSMutableArray 1"},
        {"items", conversionJson("[{\"id\":1}, 3, {\"id\":2}]"), "NSMutableArray 2"},
        {"items", base::Array::make({item}), "NSMutableArray 1"},
        {"items", base::Set::make({conversionJson("{\"id\":1}")}), "NSMutableArray 1"},
        {"items", conversionJson("{\"id\":1}"), "unchanged"},
        {"dictionary", conversionJson("{\"a\":1}"), "NSDictionary 1"},
        {"dictionary", conversionJson("[]"), "unchanged"},
        {"mutableDictionary", conversionJson("{\"a\":1}"), "NSMutableDictionary 1"},
        {"itemMap", conversionJson("{\"a\":{\"id\":1}, \"b\":1, \"c\":{}}"), "NSMutableDictionary 2"},
        {"itemMap", conversionJson("[]"), "unchanged"},
        {"set", conversionJson("[1,1,2]"), "NSSet 2"},
        {"set", conversionJson("3"), "nil"},
        {"mutableSet", conversionJson("[1]"), "NSMutableSet 1"},
        {"mutableSet", conversionJson("\"x\""), "nil"},
        {"itemSet", conversionJson("[{\"id\":1}, {\"id\":2}, 7]"), "NSMutableSet 2"},
        {"itemSet", conversionJson("3"), "NSMutableSet 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " <- " + base::describe(c.value));
        MapperSink sink;
        mark(sink);
        base::ObjectPtr marker = sinkProperty(c.property).accessor->get(sink);
        set(sink, c.property, c.value);
        if (std::string_view(c.expected) == "unchanged") {
            EXPECT_EQ(sinkProperty(c.property).accessor->get(sink), marker);
        } else {
            EXPECT_EQ(held(sink, c.property), c.expected);
        }
    }
}

TEST(QVModelSetPropertyValue, ContainersOfModels) {
    MapperSink sink;
    auto kept = std::make_shared<MapperItem>();
    set(sink, "items", base::Array::make({conversionJson("{\"id\":1,\"name\":\"a\"}"), base::Number::make(5), kept}));
    ASSERT_EQ(sink.items->count(), 2u);
    EXPECT_EQ(base::as<MapperItem>(sink.items->objectAtIndex(0))->name->utf8(), "a");
    EXPECT_EQ(sink.items->objectAtIndex(1), kept); // already a MapperItem: kept as it is

    set(sink, "itemMap", conversionJson("{\"x\":{\"id\":7}, \"y\":[1]}"));
    ASSERT_EQ(sink.itemMap->count(), 1u);
    EXPECT_EQ(sink.itemMap->objectForKeyAs<MapperItem>("x")->itemId, 7);
}

TEST(QVModelSetPropertyValue, NestedModels) {
    MapperSink sink;
    set(sink, "item", conversionJson("{\"id\":5,\"name\":\"n\"}"));
    ASSERT_TRUE(sink.item);
    EXPECT_EQ(sink.item->itemId, 5);

    // A model already there is filled in place: the same object, only the
    // keys present change.
    auto existing = sink.item;
    set(sink, "item", conversionJson("{\"name\":\"m\"}"));
    EXPECT_EQ(sink.item, existing);
    EXPECT_EQ(sink.item->itemId, 5);
    EXPECT_EQ(sink.item->name->utf8(), "m");

    set(sink, "item", conversionJson("\"text\""));
    EXPECT_EQ(sink.item, existing);
    auto other = std::make_shared<MapperItem>();
    set(sink, "item", other);
    EXPECT_EQ(sink.item, other);
    set(sink, "item", base::Null::null());
    EXPECT_FALSE(sink.item);
}

TEST(QVModelSetPropertyValue, GenericObjectsTakeOnlyNull) {
    MapperSink sink;
    sink.anything = base::String::make("kept");
    set(sink, "anything", conversionJson("\"text\""));
    EXPECT_EQ(base::describe(sink.anything), "kept");
    set(sink, "anything", conversionJson("{\"id\":1}")); // an existing object is filled in place
    EXPECT_EQ(base::describe(sink.anything), "kept");
    sink.anything = nullptr;
    set(sink, "anything", conversionJson("{\"id\":1}")); // without one there is no class to make: nil
    EXPECT_FALSE(sink.anything);

    auto existing = std::make_shared<MapperItem>();
    sink.anything = existing;
    set(sink, "anything", conversionJson("{\"id\":4}")); // an object already there is filled in place
    EXPECT_EQ(sink.anything, existing);
    EXPECT_EQ(existing->itemId, 4);
    set(sink, "anything", base::Null::null());
    EXPECT_FALSE(sink.anything);
}

TEST(QVModelSetPropertyValue, ClassesSelectorsBlocksPointersAndStructs) {
    MapperSink sink;
    set(sink, "cls", conversionJson("\"MapperItem\""));
    EXPECT_EQ(sink.cls, &MapperItem::classObject());
    set(sink, "cls", conversionJson("\"NoClassOfThisName\""));
    EXPECT_EQ(sink.cls, &MapperItem::classObject());
    set(sink, "cls", base::String::classObject().self());
    EXPECT_EQ(sink.cls, &base::String::classObject());
    set(sink, "cls", base::Number::make(1)); // any other object: its class
    EXPECT_EQ(sink.cls, &base::Number::classObject());
    set(sink, "cls", base::Null::null());
    EXPECT_EQ(sink.cls, nullptr);

    set(sink, "selector", conversionJson("\"reload:\""));
    EXPECT_EQ(sink.selector.name(), "reload:");
    set(sink, "selector", conversionJson("3"));
    EXPECT_EQ(sink.selector.name(), "reload:");
    set(sink, "selector", base::Null::null());
    EXPECT_TRUE(sink.selector.isNull());

    int calls = 0;
    set(sink, "block", base::Block::make(std::function<void()>([&calls] { ++calls; })));
    ASSERT_TRUE(sink.block);
    sink.block();
    EXPECT_EQ(calls, 1);
    set(sink, "block", conversionJson("\"x\""));
    EXPECT_TRUE(sink.block);
    set(sink, "block", base::Null::null());
    EXPECT_FALSE(sink.block);

    int target = 0;
    set(sink, "pointer", base::Value::withPointer(&target));
    EXPECT_EQ(sink.pointer, &target);
    set(sink, "pointer", conversionJson("1"));
    EXPECT_EQ(sink.pointer, &target);
    set(sink, "pointer", base::Null::null());
    EXPECT_EQ(sink.pointer, nullptr);
    static const char kText[] = "c string";
    set(sink, "cString", base::Value::withPointer(kText));
    EXPECT_EQ(sink.cString, kText);
    set(sink, "cString", base::Null::null());
    EXPECT_EQ(sink.cString, nullptr);

    set(sink, "point", base::Value::make(gfx::Point{3, 4}));
    EXPECT_EQ(sink.point.x, 3);
    EXPECT_EQ(sink.point.y, 4);
    set(sink, "point", base::Value::make(gfx::Size{5, 6})); // another encoding
    set(sink, "point", base::Null::null());
    set(sink, "point", conversionJson("[5,6]"));
    EXPECT_EQ(sink.point.x, 3);
}

} // namespace
