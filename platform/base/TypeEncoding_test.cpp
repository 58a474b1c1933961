#include "platform/base/TypeEncoding.h"

#include <gtest/gtest.h>

#include "platform/base/Block.h"
#include "platform/base/Class.h"
#include "platform/base/MutableString.h"

namespace {

enum class Small : std::uint8_t { A };

TEST(TypeEncodingTest, CppTypesGiveRuntimeEncodings) {
    EXPECT_EQ(base::TypeEncoding<bool>::encoding(), "B");
    EXPECT_EQ(base::TypeEncoding<std::int8_t>::encoding(), "c");
    EXPECT_EQ(base::TypeEncoding<std::uint8_t>::encoding(), "C");
    EXPECT_EQ(base::TypeEncoding<std::int16_t>::encoding(), "s");
    EXPECT_EQ(base::TypeEncoding<std::uint16_t>::encoding(), "S");
    EXPECT_EQ(base::TypeEncoding<std::int32_t>::encoding(), "i");
    EXPECT_EQ(base::TypeEncoding<std::uint32_t>::encoding(), "I");
    EXPECT_EQ(base::TypeEncoding<std::int64_t>::encoding(), "q");
    EXPECT_EQ(base::TypeEncoding<long long>::encoding(), "q");
    EXPECT_EQ(base::TypeEncoding<std::uint64_t>::encoding(), "Q");
    EXPECT_EQ(base::TypeEncoding<float>::encoding(), "f");
    EXPECT_EQ(base::TypeEncoding<double>::encoding(), "d");
    EXPECT_EQ(base::TypeEncoding<long double>::encoding(), "D");
    EXPECT_EQ(base::TypeEncoding<Small>::encoding(), "C");
    EXPECT_EQ(base::TypeEncoding<std::shared_ptr<base::String>>::encoding(), "@\"NSString\"");
    EXPECT_EQ(base::TypeEncoding<std::weak_ptr<base::MutableString>>::encoding(), "@\"NSMutableString\"");
    EXPECT_EQ(base::TypeEncoding<std::shared_ptr<base::Object>>::encoding(), "@");
    EXPECT_EQ(base::TypeEncoding<std::shared_ptr<base::Block>>::encoding(), "@?");
    EXPECT_EQ(base::TypeEncoding<std::function<void()>>::encoding(), "@?");
    EXPECT_EQ(base::TypeEncoding<const base::Class*>::encoding(), "#");
    EXPECT_EQ(base::TypeEncoding<base::Selector>::encoding(), ":");
    EXPECT_EQ(base::TypeEncoding<void*>::encoding(), "^v");
    EXPECT_EQ(base::TypeEncoding<int*>::encoding(), "^i");
    EXPECT_EQ(base::TypeEncoding<const char*>::encoding(), "*");
    EXPECT_EQ((base::TypeEncoding<std::int32_t[4]>::encoding()), "[4i]");
    EXPECT_EQ(base::TypeEncoding<base::Range>::encoding(), "{_NSRange=QQ}");
    EXPECT_EQ(base::methodTypeEncoding<const std::shared_ptr<base::String>&>(), "@");
    EXPECT_EQ(base::methodTypeEncoding<void>(), "v");
}

TEST(TypeEncodingTest, EncodingsGiveKinds) {
    const std::vector<std::pair<const char*, base::TypeKind>> cases = {
        {"", base::TypeKind::Unknown},       {"v", base::TypeKind::Void},       {"B", base::TypeKind::Bool},
        {"c", base::TypeKind::Int8},         {"C", base::TypeKind::UInt8},      {"s", base::TypeKind::Int16},
        {"S", base::TypeKind::UInt16},       {"i", base::TypeKind::Int32},      {"l", base::TypeKind::Int32},
        {"I", base::TypeKind::UInt32},       {"L", base::TypeKind::UInt32},     {"q", base::TypeKind::Int64},
        {"Q", base::TypeKind::UInt64},       {"f", base::TypeKind::Float},      {"d", base::TypeKind::Double},
        {"D", base::TypeKind::LongDouble},   {"@", base::TypeKind::Object},     {"@?", base::TypeKind::Block},
        {"@?x", base::TypeKind::Object},     {"@\"NSString\"", base::TypeKind::Object},
        {"#", base::TypeKind::Class},        {":", base::TypeKind::Selector},   {"^v", base::TypeKind::Pointer},
        {"{CGPoint=dd}", base::TypeKind::Struct}, {"(u=ic)", base::TypeKind::Union}, {"*", base::TypeKind::CString},
        {"[4i]", base::TypeKind::CArray},    {"b8", base::TypeKind::Unknown},   {"?", base::TypeKind::Unknown},
        {"r*", base::TypeKind::CString},     {"rV", base::TypeKind::Unknown},   {"nq", base::TypeKind::Int64},
    };
    for (const auto& [encoding, kind] : cases) {
        EXPECT_EQ(base::typeKindOfEncoding(encoding), kind) << encoding;
    }
}

TEST(SelectorTest, SameTextIsTheSameSelector) {
    base::Selector a = base::Selector::named("moveTo:y:");
    EXPECT_EQ(a, base::Selector::named(std::string("moveTo:") + "y:"));
    EXPECT_NE(a, base::Selector::named("moveTo:"));
    EXPECT_EQ(a.argumentCount(), 2u);
    EXPECT_EQ(a.name(), "moveTo:y:");
    EXPECT_TRUE(base::Selector::named("").isNull());
    EXPECT_TRUE(base::Selector().isNull());
    EXPECT_EQ(base::Selector().name(), "");
}

} // namespace
