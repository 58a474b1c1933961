#include "platform/base/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/base/Values.h"

namespace base {
namespace {

TEST(Json, ReadsEveryKindWithExactIntegers) {
    auto result = Json::parse(R"({"id": 12345678901234567, "big": 18446744073709551615, "huge": 18446744073709551616,
        "neg": -9223372036854775808, "pi": 3.25, "e": 1e2, "ok": true, "no": false, "nil": null,
        "name": "\u5c0f\u660e \ud83d\ude00 \"q\" \\ \/ \n", "list": [1, [], {}]})");
    ASSERT_TRUE(result.ok()) << result.error().localizedDescription();
    auto root = as<Dictionary>(result.value());
    ASSERT_TRUE(root);
    struct Case {
        const char* key;
        NumberKind kind;
        const char* text;
    };
    const Case cases[] = {
        {"id", NumberKind::Int64, "12345678901234567"},
        {"big", NumberKind::UInt64, "18446744073709551615"},
        {"huge", NumberKind::Double, "18446744073709551616"}, // 2^64 is exact as a double
        {"neg", NumberKind::Int64, "-9223372036854775808"},
        {"pi", NumberKind::Double, "3.25"},
        {"e", NumberKind::Double, "100"},
        {"ok", NumberKind::Bool, "1"},
        {"no", NumberKind::Bool, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto number = root->objectForKeyAs<Number>(c.key);
        ASSERT_TRUE(number);
        EXPECT_EQ(number->kind(), c.kind);
        EXPECT_EQ(number->stringValue(), c.text);
    }
    EXPECT_EQ(root->objectForKey("nil"), Null::null());
    EXPECT_EQ(root->objectForKeyAs<String>("name")->utf8(), "\xE5\xB0\x8F\xE6\x98\x8E \xF0\x9F\x98\x80 \"q\" \\ / \n");
    EXPECT_EQ(root->objectForKeyAs<Array>("list")->count(), 3u);
    // Keys stay in document order.
    EXPECT_EQ(describe(root->allKeys().front()), "id");
    EXPECT_EQ(dynamic_cast<MutableDictionary*>(root.get()), nullptr);
}

TEST(Json, MalformedInputGivesAnErrorWithAPosition) {
    struct Case {
        const char* name;
        std::string text;
        std::int64_t code;
    };
    const Case cases[] = {
        {"empty", "", Json::kSyntaxError},
        {"truncated object", R"({"a": 1)", Json::kSyntaxError},
        {"truncated string", R"(["abc)", Json::kSyntaxError},
        {"truncated literal", "[tru", Json::kSyntaxError},
        {"trailing comma in array", "[1, 2,]", Json::kSyntaxError},
        {"trailing comma in object", R"({"a": 1,})", Json::kSyntaxError},
        {"bad escape", R"(["\x"])", Json::kSyntaxError},
        {"short unicode escape", R"(["\u12"])", Json::kSyntaxError},
        {"lone high surrogate", R"(["\ud83d"])", Json::kSyntaxError},
        {"lone low surrogate", R"(["\ude00"])", Json::kSyntaxError},
        {"high surrogate then a letter", R"(["\ud83d\u0041"])", Json::kSyntaxError},
        {"invalid utf-8", "[\"\xC3\x28\"]", Json::kInvalidUtf8},
        {"overlong utf-8", "[\"\xC0\xAF\"]", Json::kInvalidUtf8},
        {"encoded surrogate", "[\"\xED\xA0\x80\"]", Json::kInvalidUtf8},
        {"control character", "[\"a\tb\"]", Json::kSyntaxError},
        {"too deep", std::string(600, '[') + std::string(600, ']'), Json::kTooDeep},
        {"leading zero", "[01]", Json::kSyntaxError},
        {"negative leading zero", "[-01]", Json::kSyntaxError},
        {"bare minus", "[-]", Json::kSyntaxError},
        {"dot without digits", "[1.]", Json::kSyntaxError},
        {"exponent without digits", "[1e]", Json::kSyntaxError},
        {"plus sign", "[+1]", Json::kSyntaxError},
        {"overflowing number", "[1e400]", Json::kSyntaxError},
        {"NaN literal", "[NaN]", Json::kSyntaxError},
        {"trailing garbage", "[1] x", Json::kSyntaxError},
        {"two documents", "{} {}", Json::kSyntaxError},
        {"single quotes", "['a']", Json::kSyntaxError},
        {"unquoted key", "{a: 1}", Json::kSyntaxError},
        {"missing colon", R"({"a" 1})", Json::kSyntaxError},
        {"fragment not allowed", "42", Json::kFragmentRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = Json::parse(c.text);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().domain, "base.json");
        EXPECT_EQ(result.error().code, c.code);
        EXPECT_NE(result.error().localizedDescription().find("line "), std::string::npos);
    }
}

// Numbers too small for a double read as the nearest one (zero, keeping the
// sign), however they are written; numbers too large have no value.
TEST(Json, NumbersAtTheEdgesOfTheDoubleRange) {
    const std::string zeros330(330, '0');
    struct Case {
        std::string text;
        bool valid;
        double value;
    };
    const Case cases[] = {
        {"1e-400", true, 0.0},
        {"-1e-400", true, -0.0},
        {"0." + zeros330 + "1", true, 0.0},
        {"-0." + zeros330 + "1", true, -0.0},
        {"0." + zeros330 + "1e5", true, 0.0},
        {"0." + zeros330 + "1e300", true, 1e-31},
        {"0." + std::string(300, '0') + "1", true, 1e-301},
        {"123456789012345678901234567890e-400", true, 0.0},
        {"1e-99999999999999999999999", true, 0.0},
        {"1e-310", true, 1e-310},
        {"3e-324", true, std::numeric_limits<double>::denorm_min()},
        {"2e-324", true, 0.0},
        {"0e999999", true, 0.0},
        {"1.7976931348623157e308", true, std::numeric_limits<double>::max()},
        {"1e400", false, 0},
        {"-1e400", false, 0},
        {"1" + std::string(400, '0'), false, 0},
        {"1" + std::string(400, '0') + ".5", false, 0},
        {"0." + zeros330 + "1e700", false, 0},
        {"1e99999999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20) + "… (" + std::to_string(c.text.size()) + " chars)");
        for (const std::string& document : {"[" + c.text + "]", "{\"n\": " + c.text + ", \"after\": 1}"}) {
            auto result = Json::parse(document);
            ASSERT_EQ(result.ok(), c.valid);
            if (!c.valid) {
                EXPECT_NE(result.error().localizedDescription().find("number out of range"), std::string::npos);
                continue;
            }
            auto array = as<Array>(result.value());
            auto dictionary = as<Dictionary>(result.value());
            auto number = array ? as<Number>(array->objectAtIndex(0)) : dictionary->objectForKeyAs<Number>("n");
            ASSERT_TRUE(number);
            EXPECT_EQ(number->doubleValue(), c.value);
            EXPECT_EQ(std::signbit(number->doubleValue()), std::signbit(c.value));
        }
    }
}

TEST(Json, ErrorNamesLineAndColumn) {
    auto result = Json::parse("{\n  \"a\": 1,\n  \"b\": ?\n}");
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().localizedDescription().find("line 3, column 8"), std::string::npos)
        << result.error().localizedDescription();
}

TEST(Json, DepthLimitIsAnOption) {
    std::string nested = std::string(20, '[') + std::string(20, ']');
    EXPECT_TRUE(Json::parse(nested).ok());
    EXPECT_FALSE(Json::parse(nested, {.maxDepth = 10}).ok());
}

TEST(Json, FragmentsWhenAllowed) {
    struct Case {
        const char* text;
        const char* description;
    };
    const Case cases[] = {{"42", "42"}, {" \"hi\" ", "hi"}, {"null", "<null>"}, {"true", "1"}, {"-0.5", "-0.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto result = Json::parse(c.text, {.allowFragments = true});
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(describe(result.value()), c.description);
    }
    EXPECT_FALSE(Json::write(String::make("x")).ok());
    EXPECT_EQ(Json::write(String::make("x"), {.fragmentsAllowed = true}).value(), "\"x\"");
}

TEST(Json, MutableContainersOption) {
    auto result = Json::parse(R"({"a": [1, {"b": "c"}]})", {.mutableContainers = true});
    ASSERT_TRUE(result.ok());
    auto root = as<MutableDictionary>(result.value());
    ASSERT_TRUE(root);
    auto list = root->objectForKeyAs<MutableArray>("a");
    ASSERT_TRUE(list);
    EXPECT_TRUE(as<MutableDictionary>(list->objectAtIndex(1)));
    EXPECT_EQ(dynamic_cast<MutableString*>(as<Dictionary>(list->objectAtIndex(1))->objectForKey("b").get()), nullptr);
    list->addObject(Number::make(2));
    EXPECT_EQ(list->count(), 3u);
}

TEST(Json, WritesCompactPrettyAndSorted) {
    auto value = Dictionary::make({
        {"zeta", Array::make({Number::make(1), Number::make(2.5), Number::make(true), Null::null()})},
        {"alpha", String::make("a/\"b\"\n\x01")},
        {"empty", Dictionary::make()},
    });
    EXPECT_EQ(Json::write(value).value(),
              R"({"zeta":[1,2.5,true,null],"alpha":"a\/\"b\"\n\u0001","empty":{}})");
    EXPECT_EQ(Json::write(value, {.sortedKeys = true, .escapeSlashes = false}).value(),
              R"({"alpha":"a/\"b\"\n\u0001","empty":{},"zeta":[1,2.5,true,null]})");
    EXPECT_EQ(Json::write(value, {.prettyPrinted = true, .sortedKeys = true}).value(),
              "{\n"
              "  \"alpha\" : \"a\\/\\\"b\\\"\\n\\u0001\",\n"
              "  \"empty\" : {},\n"
              "  \"zeta\" : [\n"
              "    1,\n"
              "    2.5,\n"
              "    true,\n"
              "    null\n"
              "  ]\n"
              "}");
}

TEST(Json, WriteRefusesWhatJsonCannotHold) {
    const ObjectPtr cases[] = {
        Array::make({Number::make(std::nan(""))}),
        Array::make({Number::make(std::numeric_limits<double>::infinity())}),
        Array::make({Data::make("x")}),
        Array::make({Date::make(0)}),
        Dictionary::make({{Number::make(1), String::make("number key")}}),
        Array::make({Set::make({Number::make(1)})}),
    };
    for (const ObjectPtr& value : cases) {
        SCOPED_TRACE(value->description());
        EXPECT_FALSE(Json::isValidJSONObject(value));
        auto written = Json::write(value);
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().code, Json::kInvalidObject);
    }
    EXPECT_FALSE(Json::isValidJSONObject(String::make("fragment")));
    EXPECT_TRUE(Json::isValidJSONObject(Array::make({String::make("x"), Dictionary::make({{"k", Null::null()}})})));

    auto selfHolding = MutableArray::make();
    selfHolding->addObject(selfHolding);
    EXPECT_FALSE(Json::write(selfHolding).ok());
    selfHolding->removeAllObjects(); // break the cycle so it is freed
}

TEST(Json, RoundTripKeepsValues) {
    const char* text =
        R"({"rooms":[{"id":9007199254740993,"title":"\u623f\u95f4 \ud83c\udf89","live":true,"score":-1.5e-7,"tags":["a","b"],"owner":null}],"count":1})";
    auto first = Json::parse(text);
    ASSERT_TRUE(first.ok());
    auto written = Json::write(first.value());
    ASSERT_TRUE(written.ok());
    auto second = Json::parse(written.value());
    ASSERT_TRUE(second.ok());
    EXPECT_TRUE(first.value()->isEqual(*second.value()));
    EXPECT_EQ(Json::write(second.value()).value(), written.value());
}

// Escapes at every offset of the eight-byte steps, between runs of every
// length, in strings long enough to need more room while decoding.
TEST(Json, EscapedStringsAtEveryOffsetAndLength) {
    struct Piece {
        const char* source;
        const char* decoded;
    };
    const Piece escapes[] = {
        {R"(\")", "\""},          {R"(\\)", "\\"},        {R"(\/)", "/"},
        {R"(\n)", "\n"},          {R"(\u00e9)", "\xC3\xA9"}, {R"(\ud83d\ude00)", "\xF0\x9F\x98\x80"},
        {"\xE4\xB8\xAD", "\xE4\xB8\xAD"},
    };
    for (const auto& escape : escapes) {
        for (std::size_t run = 0; run < 20; ++run) {
            std::string source = "\"";
            std::string decoded;
            // Enough pieces to pass the first room the decoder makes.
            for (int piece = 0; piece < 24; ++piece) {
                std::string plain(run + static_cast<std::size_t>(piece % 3), static_cast<char>('a' + piece % 26));
                source += plain + escape.source;
                decoded += plain + escape.decoded;
            }
            source += "tail\"";
            decoded += "tail";
            SCOPED_TRACE(source);
            auto parsed = Json::parse(source, {.allowFragments = true});
            ASSERT_TRUE(parsed.ok()) << parsed.error().localizedDescription();
            auto text = as<String>(parsed.value());
            ASSERT_TRUE(text);
            EXPECT_EQ(text->utf8(), decoded);
        }
    }
}

TEST(Json, DuplicateKeysKeepTheLastValue) {
    auto result = Json::parse(R"({"a": 1, "b": 2, "a": 3})");
    ASSERT_TRUE(result.ok());
    auto root = as<Dictionary>(result.value());
    EXPECT_EQ(root->count(), 2u);
    EXPECT_EQ(root->objectForKeyAs<Number>("a")->intValue(), 3);
}

// A thread reuses its reading buffers and keys from one document to the next:
// whatever a document that failed half way had gathered must not leak into
// the following one.
TEST(Json, ADocumentCutShortLeavesNothingForTheNext) {
    const char* broken[] = {
        R"({"a":[1,2,{"b":[3,)",
        R"([{"k":1,"m":{"n":"x",)",
        R"({"a":1,"b":[true,{"c":nul]})",
        R"([[[["deep",1,2,)",
    };
    const std::string good = R"({"b":[{"k":1,"a":"x"},[2,3]],"a":{"m":null},"k":"a\"b"})";
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Json::parse(text).ok());
        auto parsed = Json::parse(good);
        ASSERT_TRUE(parsed.ok());
        EXPECT_EQ(Json::write(parsed.value(), {.escapeSlashes = false}).value(), good);
    }
}

} // namespace
} // namespace base
