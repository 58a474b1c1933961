#include "app/Tools/Category/DictionaryQVAdd.h"

#include <gtest/gtest.h>

#include "platform/base/Array.h"
#include "platform/base/Data.h"
#include "platform/base/Date.h"
#include "platform/base/Json.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

base::ObjectPtr stringValue(std::string_view value) { return base::String::make(value); }

std::vector<std::string> texts(const base::Array& array) {
    std::vector<std::string> out;
    for (const auto& item : array) out.push_back(base::describe(item));
    return out;
}

TEST(DictionaryQVAdd, KeysSortIgnoringCase) {
    auto dictionary = base::Dictionary::make({{"b", stringValue("2")}, {"A", stringValue("1")}, {"c", stringValue("3")}});
    EXPECT_EQ(texts(*allKeysSorted(*dictionary)), (std::vector<std::string>{"A", "b", "c"}));
    EXPECT_EQ(texts(*allValuesSortedByKeys(*dictionary)), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(allKeysSorted(*base::Dictionary::make())->empty());
}

TEST(DictionaryQVAdd, NonTextKeysSortByDescription) {
    auto dictionary = base::MutableDictionary::make();
    dictionary->setObjectForKey(stringValue("ten"), base::Number::make(10));
    dictionary->setObjectForKey(stringValue("two"), base::Number::make(2));
    dictionary->setObjectForKey(stringValue("b"), stringValue("B"));
    EXPECT_EQ(texts(*allValuesSortedByKeys(*dictionary)), (std::vector<std::string>{"ten", "two", "b"}));
}

TEST(DictionaryQVAdd, ContainsAndPicksEntries) {
    auto dictionary = base::Dictionary::make({{"a", stringValue("1")}, {"b", base::Null::null()}});
    EXPECT_TRUE(containsObjectForKey(*dictionary, "a"));
    EXPECT_TRUE(containsObjectForKey(*dictionary, "b"));
    EXPECT_FALSE(containsObjectForKey(*dictionary, "c"));
    EXPECT_TRUE(containsObjectForKey(*dictionary, *stringValue("a")));
    auto picked = entriesForKeys(*dictionary, *base::Array::make({stringValue("a"), stringValue("c")}));
    EXPECT_TRUE(picked->isEqual(*base::Dictionary::make({{"a", stringValue("1")}})));
}

TEST(DictionaryQVAdd, JsonTextOnlyForValidObjects) {
    auto dictionary = base::MutableDictionary::make({{"name", stringValue("\xE6\x98\x9F")}, {"n", base::Number::make(3)}});
    auto compact = jsonStringEncoded(*dictionary);
    ASSERT_TRUE(compact.has_value());
    EXPECT_EQ(*compact, "{\"name\":\"\xE6\x98\x9F\",\"n\":3}");
    auto pretty = jsonPrettyStringEncoded(*dictionary);
    ASSERT_TRUE(pretty.has_value());
    EXPECT_NE(pretty->find('\n'), std::string::npos);
    EXPECT_TRUE(base::Json::parse(*pretty).value()->isEqual(*dictionary));

    dictionary->setObjectForKey(base::Date::make(0), "when");
    EXPECT_EQ(jsonStringEncoded(*dictionary), std::nullopt);
    EXPECT_EQ(jsonPrettyStringEncoded(*dictionary), std::nullopt);

    base::Dictionary onStack;
    EXPECT_EQ(jsonStringEncoded(onStack), "{}");
}

TEST(DictionaryQVAdd, DictionaryWithXMLTakesTextOrBytesOnly) {
    const std::string xml = "<r a=\"1\"><b>x</b></r>";
    auto expected = base::Json::parse(R"({"_name":"r","a":"1","b":"x"})");
    ASSERT_TRUE(expected.ok());
    auto fromText = dictionaryWithXML(xml);
    ASSERT_TRUE(fromText);
    EXPECT_TRUE(fromText->isEqual(**expected));
    auto fromData = dictionaryWithXML(*base::Data::make(xml));
    ASSERT_TRUE(fromData);
    EXPECT_TRUE(fromData->isEqual(**expected));
    auto fromObject = dictionaryWithXML(base::ObjectPtr(base::String::make(xml)));
    ASSERT_TRUE(fromObject);
    EXPECT_TRUE(fromObject->isEqual(**expected));
    EXPECT_FALSE(dictionaryWithXML(base::ObjectPtr(base::Number::make(1))));
    EXPECT_FALSE(dictionaryWithXML(base::ObjectPtr()));
    EXPECT_FALSE(dictionaryWithXML("not xml"));
}

TEST(DictionaryQVAdd, PoppingRemovesAndReturns) {
    auto dictionary = base::MutableDictionary::make({{"a", stringValue("1")}, {"b", stringValue("2")}, {"c", stringValue("3")}});
    EXPECT_FALSE(popObjectForKey(*dictionary, "missing"));
    EXPECT_EQ(dictionary->count(), 3u);
    auto a = popObjectForKey(*dictionary, "a");
    ASSERT_TRUE(a);
    EXPECT_EQ(base::describe(a), "1");
    EXPECT_EQ(dictionary->count(), 2u);
    auto popped = popEntriesForKeys(*dictionary, *base::Array::make({stringValue("b"), stringValue("x")}));
    EXPECT_TRUE(popped->isEqual(*base::Dictionary::make({{"b", stringValue("2")}})));
    EXPECT_TRUE(dictionary->isEqual(*base::Dictionary::make({{"c", stringValue("3")}})));
}

} // namespace
