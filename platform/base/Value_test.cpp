#include "platform/base/Value.h"

#include <gtest/gtest.h>

#include "platform/base/Number.h"

namespace {

struct TestPair {
    double first;
    double second;
};

} // namespace

template <>
struct base::StructEncoding<TestPair> {
    static constexpr std::string_view value = "{TestPair=dd}";
};

namespace {

TEST(ValueTest, BoxesStructsWithTheirEncoding) {
    auto value = base::Value::make(TestPair{1.5, -2});
    EXPECT_EQ(value->typeEncoding(), "{TestPair=dd}");
    EXPECT_EQ(value->byteSize(), sizeof(TestPair));
    auto back = value->get<TestPair>();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->first, 1.5);
    EXPECT_EQ(back->second, -2);
    EXPECT_FALSE(value->get<base::Range>().has_value()); // another encoding
}

TEST(ValueTest, EqualByEncodingAndContent) {
    auto a = base::Value::make(base::Range{1, 2});
    EXPECT_TRUE(a->isEqual(*base::Value::make(base::Range{1, 2})));
    EXPECT_EQ(a->hash(), base::Value::make(base::Range{1, 2})->hash());
    EXPECT_FALSE(a->isEqual(*base::Value::make(base::Range{1, 3})));
    base::Range same{1, 2};
    EXPECT_FALSE(a->isEqual(*base::Value::withBytes(&same, sizeof same, "{Other=QQ}")));
    EXPECT_EQ(a->description(), "NSRange: {1, 2}");
}

TEST(ValueTest, PointersAndNumbersAreValuesToo) {
    int target = 0;
    auto pointer = base::Value::withPointer(&target);
    EXPECT_EQ(pointer->typeEncoding(), "^v");
    EXPECT_EQ(pointer->pointerValue(), &target);
    EXPECT_EQ(base::Value::make(base::Range{})->pointerValue(), nullptr);

    auto number = base::Number::make(std::int16_t{-3});
    base::Value& asValue = *number;
    EXPECT_EQ(asValue.typeEncoding(), "s");
    std::int16_t bytes = 0;
    ASSERT_TRUE(asValue.getValue(&bytes, sizeof bytes));
    EXPECT_EQ(bytes, -3);
    EXPECT_FALSE(asValue.getValue(&bytes, 1));
}

} // namespace
