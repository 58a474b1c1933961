#include "platform/db/Value.h"

#include <gtest/gtest.h>

#include "platform/base/Array.h"
#include "platform/base/Data.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace db {
namespace {

TEST(ValueTest, ObjectsBecomeTheMatchingSqliteType) {
    struct Case {
        const char* name;
        base::ObjectPtr object;
        Value::Type type;
    };
    const Case cases[] = {
        {"nothing", nullptr, Value::Type::Null},
        {"null marker", base::Null::null(), Value::Type::Null},
        {"bool", base::Number::make(true), Value::Type::Integer},
        {"int8", base::Number::make(static_cast<signed char>(-5)), Value::Type::Integer},
        {"int64", base::Number::make(static_cast<long long>(1LL << 62)), Value::Type::Integer},
        {"float", base::Number::make(1.5f), Value::Type::Real},
        {"double", base::Number::make(2.25), Value::Type::Real},
        {"string", base::String::make("文字"), Value::Type::Text},
        {"data", base::Data::make(std::string_view("\x01\x02")), Value::Type::Blob},
        {"array is not storable", base::Array::make(), Value::Type::Null},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Value::fromObject(c.object).type(), c.type);
    }
}

TEST(ValueTest, ToObjectRoundTripsEveryType) {
    const Value values[] = {Value(), Value(std::int64_t{-7}), Value(0.5), Value("héllo"),
                            Value::blob(std::vector<std::uint8_t>{0, 255, 7})};
    for (const auto& value : values) {
        EXPECT_EQ(Value::fromObject(value.toObject()), value);
    }
    EXPECT_TRUE(base::is<base::Null>(Value().toObject()));
}

TEST(ValueTest, SharedStringIsReadWithoutCopy) {
    auto text = base::String::make("shared");
    const Value value{std::shared_ptr<const base::String>(text)};
    EXPECT_EQ(value.text().data(), text->view().data());
    EXPECT_EQ(value.type(), Value::Type::Text);
}

TEST(ValueTest, UnsignedSixtyFourBitKeepsItsBits) {
    auto number = base::Number::make(static_cast<unsigned long long>(UINT64_MAX));
    EXPECT_EQ(static_cast<std::uint64_t>(Value::fromObject(number).integer()), UINT64_MAX);
}

} // namespace
} // namespace db
