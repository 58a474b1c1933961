#include "app/Tools/Category/ArrayQVAdd.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/base/Date.h"
#include "platform/base/MutableArray.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

std::shared_ptr<base::MutableArray> mutableNumbers(std::initializer_list<int> values) {
    auto array = base::MutableArray::make();
    for (int value : values) array->addObject(base::Number::make(value));
    return array;
}

std::string joined(const base::Array& array) {
    std::string out;
    for (const auto& item : array) out += base::describe(item);
    return out;
}

TEST(ArrayQVAdd, BoundsCheckedAndRandomAccess) {
    auto array = mutableNumbers({1, 2, 3});
    EXPECT_EQ(base::describe(objectOrNilAtIndex(*array, 2)), "3");
    EXPECT_FALSE(objectOrNilAtIndex(*array, 3));
    EXPECT_FALSE(objectOrNilAtIndex(*array, static_cast<std::size_t>(-1)));
    EXPECT_FALSE(randomObject(*base::Array::make()));
    std::set<std::string> seen;
    for (int round = 0; round < 200; ++round) seen.insert(base::describe(randomObject(*array)));
    EXPECT_EQ(seen, (std::set<std::string>{"1", "2", "3"}));
}

TEST(ArrayQVAdd, EndsOfAQueue) {
    auto array = mutableNumbers({1, 2, 3, 4});
    EXPECT_EQ(base::describe(popFirstObject(*array)), "1");
    EXPECT_EQ(base::describe(popLastObject(*array)), "4");
    removeFirstObject(*array);
    EXPECT_EQ(joined(*array), "3");
    removeLastObject(*array);
    EXPECT_TRUE(array->empty());
    // Nothing happens on an empty array.
    removeFirstObject(*array);
    removeLastObject(*array);
    EXPECT_FALSE(popFirstObject(*array));
    EXPECT_FALSE(popLastObject(*array));
    appendObject(*array, base::Number::make(5));
    prependObject(*array, base::Number::make(6));
    EXPECT_EQ(joined(*array), "65");
}

TEST(ArrayQVAdd, InsertingListsKeepsTheirOrder) {
    struct Case {
        std::string name;
        std::shared_ptr<base::MutableArray> array;
        void (*insert)(base::MutableArray&, const base::Array*);
        std::shared_ptr<base::Array> objects;
        std::string expected;
    };
    const Case cases[] = {
        {"prepend", mutableNumbers({3}), prependObjects, mutableNumbers({1, 2}), "123"},
        {"append", mutableNumbers({1}), appendObjects, mutableNumbers({2, 3}), "123"},
        {"prepend nothing", mutableNumbers({1}), prependObjects, nullptr, "1"},
        {"append nothing", mutableNumbers({1}), appendObjects, nullptr, "1"},
        {"append empty", mutableNumbers({1}), appendObjects, mutableNumbers({}), "1"},
    };
    for (const auto& c : cases) {
        c.insert(*c.array, c.objects.get());
        EXPECT_EQ(joined(*c.array), c.expected) << c.name;
    }
}

TEST(ArrayQVAdd, InsertObjectsAtAnIndex) {
    auto array = base::MutableArray::make({base::String::make("a"), base::String::make("b")});
    auto xy = base::Array::make({base::String::make("x"), base::String::make("y")});
    insertObjects(*array, xy.get(), 1);
    EXPECT_EQ(joined(*array), "axyb");
    insertObjects(*array, xy.get(), 4);
    EXPECT_EQ(joined(*array), "axybxy");
    insertObjects(*array, xy.get(), 7); // beyond the count: refused
    EXPECT_EQ(joined(*array), "axybxy");
    insertObjects(*array, array.get(), 0); // into itself
    EXPECT_EQ(joined(*array), "axybxyaxybxy");
}

TEST(ArrayQVAdd, ReverseSwapsAroundTheMiddle) {
    struct Case {
        std::shared_ptr<base::MutableArray> array;
        std::string expected;
    };
    const Case cases[] = {
        {mutableNumbers({1, 2, 3}), "321"},
        {mutableNumbers({1, 2, 3, 4}), "4321"},
        {mutableNumbers({1}), "1"},
        {mutableNumbers({}), ""},
    };
    for (const auto& c : cases) {
        reverse(*c.array);
        EXPECT_EQ(joined(*c.array), c.expected);
    }
}

TEST(ArrayQVAdd, ShuffleGivesEveryOrderOfTheSameElements) {
    std::map<std::string, int> orders;
    for (int round = 0; round < 600; ++round) {
        auto array = mutableNumbers({1, 2, 3});
        shuffle(*array);
        orders[joined(*array)]++;
    }
    // All six permutations, none wildly favoured (each expected 100 times).
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, count] : orders) {
        EXPECT_GT(count, 40) << order;
        EXPECT_LT(count, 180) << order;
    }
    auto single = mutableNumbers({7});
    shuffle(*single);
    EXPECT_EQ(joined(*single), "7");
    auto empty = mutableNumbers({});
    shuffle(*empty);
    EXPECT_TRUE(empty->empty());
}

TEST(ArrayQVAdd, NullSafeAppends) {
    auto array = mutableNumbers({1});
    qv_appendObject(*array, nullptr);
    qv_appendObject(*array, base::Null::null());
    qv_appendObject(*array, base::Number::make(2));
    EXPECT_EQ(joined(*array), "12");
    qv_appendObjects(*array, base::String::make("not an array"));
    qv_appendObjects(*array, nullptr);
    qv_appendObjects(*array, mutableNumbers({3, 4}));
    EXPECT_EQ(joined(*array), "1234");
}

TEST(ArrayQVAdd, JsonTextOnlyForValidArrays) {
    auto array = base::MutableArray::make({base::Number::make(1), base::String::make("a"), base::Null::null()});
    EXPECT_EQ(jsonStringEncoded(*array), "[1,\"a\",null]");
    auto pretty = jsonPrettyStringEncoded(*array);
    ASSERT_TRUE(pretty.has_value());
    EXPECT_NE(pretty->find('\n'), std::string::npos);
    array->addObject(base::Date::make(0));
    EXPECT_EQ(jsonStringEncoded(*array), std::nullopt);
}

} // namespace
