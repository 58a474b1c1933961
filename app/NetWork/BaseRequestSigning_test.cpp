#include "app/NetWork/BaseRequestSigning.h"

#include <gtest/gtest.h>

#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

using base::Dictionary;
using base::String;

struct MacCase {
    const char* name;
    std::shared_ptr<Dictionary> parameters;
    std::int64_t ts;
    std::uint32_t nonce;
    const char* secretKey;
    const char* expectedValues;
    const char* expectedMac;  // md5 of the text, computed by hand with another tool
};

TEST(BaseRequestSigning, MacsOfKnownRequests) {
    const MacCase cases[] = {
        {"string values sorted, number skipped",
         Dictionary::make({{"v", String::make("7")},
                           {"cl", String::make("3724001")},
                           {"name", String::make("abc")},
                           {"page", base::Number::make(3)}}),
         1700000000, 42, "k3yS3cret", "37240017abc", "e1cd069dd576b577b8595510de75f678"},
        {"no parameters", nullptr, 1, 0, "secret", "", "9439faa94a7be96ea02211996b0a3eee"},
        {"code-unit order of non-ASCII text",
         Dictionary::make({{"x", String::make("中")}, {"y", String::make("é")}, {"z", String::make("a")},
                           {"w", String::make("Z")}}),
         1700000000, 9999, "s", "Zaé中", "96940c75b7bef4cb807be75730a0c3c2"},
        {"UTF-16 order, not byte order: a surrogate pair before U+FF01",
         Dictionary::make({{"a", String::make("！")}, {"b", String::make("😀")}}), 1, 2, "k", "😀！",
         "572fc088da9fb080508010e757870769"},
        {"dictionaries and bytes take no part",
         Dictionary::make({{"v", String::make("7")},
                           {"cl", String::make("3724001")},
                           {"request_post_body", Dictionary::make({{"text", String::make("hello world")}})},
                           {"img", base::Data::make(std::string_view("\x89PNG"))},
                           {"q", String::make("hello world")}}),
         1700000000, 5, "sk123456", "37240017hello world", "e7c19e640d0bd1aa65105e0df8f31bc5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string values = QVRequestSignedValues(c.parameters.get());
        EXPECT_EQ(values, c.expectedValues);
        EXPECT_EQ(QVRequestMac(c.ts, c.nonce, values, c.secretKey), c.expectedMac);
    }
}

TEST(BaseRequestSigning, HeaderTextHasNoPaddingAndNoSecret) {
    std::string header = QVAuthorizationHeaderText("tok123456", 1700000000, 7, "e1cd069dd576b577b8595510de75f678");
    EXPECT_EQ(header, "MAC id=tok123456,ts=1700000000,nonce=7,mac=e1cd069dd576b577b8595510de75f678");
}

} // namespace
