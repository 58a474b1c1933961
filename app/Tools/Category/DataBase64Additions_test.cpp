#include "app/Tools/Category/DataBase64Additions.h"

#include <gtest/gtest.h>

#include "platform/base/Data.h"

namespace {

using namespace std::literals;
using base::Data;

struct Base64AdditionsVector {
    std::string_view plain;
    std::string_view encoded;
};

// RFC 4648, section 10.
const Base64AdditionsVector kBase64AdditionsVectors[] = {
    {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(DataBase64Additions, MatchesRfc4648BothWays) {
    for (const Base64AdditionsVector& v : kBase64AdditionsVectors) {
        SCOPED_TRACE(std::string(v.plain));
        EXPECT_EQ(base64Encoding(*Data::make(v.plain)), v.encoded);
        EXPECT_EQ(dataWithBase64EncodedString(v.encoded)->view(), v.plain);
    }
}

TEST(DataBase64Additions, TolerantDecoding) {
    std::string wrapped;
    const std::string long64 = base64Encoding(*Data::make(std::string(200, 'x')));
    for (std::size_t i = 0; i < long64.size(); i += 64) wrapped += long64.substr(i, 64) + "\r\n";
    EXPECT_EQ(dataWithBase64EncodedString(wrapped)->view(), std::string(200, 'x'));

    struct Case {
        std::string_view text;
        std::string_view bytes;
    };
    const Case cases[] = {
        {"Zm9v=Zm9v", "foo"},    // the first "=" ends the data
        {"Zm*9v!", "foo"},       // characters outside the alphabet are skipped
        {"Zm9vYg", "foo"},       // a last group of two without "=" is dropped
        {"Zm9vYmE", "foo"},      // and of three
        {"Zm9vYmE=", "fooba"},
        {"Z===", "d"},           // one character then "=": its six bits as a byte
        {"Zm9v\xc3\xa9", ""},    // non-ASCII: nothing at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(dataWithBase64EncodedString(c.text)->view(), c.bytes);
    }
}

TEST(DataBase64Additions, LineBreaksCountWholeGroups) {
    const auto six = Data::make("foobar"sv);
    EXPECT_EQ(base64EncodingWithLineLength(*six, 4), "Zm9v\nYmFy\n");
    EXPECT_EQ(base64EncodingWithLineLength(*six, 6), "Zm9vYmFy\n"); // 8 characters pass 6
    EXPECT_EQ(base64EncodingWithLineLength(*six, 0), "Zm9vYmFy");
    EXPECT_EQ(base64EncodingWithLineLength(*Data::make("foob"sv), 8), "Zm9vYg==\n");
    EXPECT_EQ(base64EncodingWithLineLength(*Data::make(), 4), "");
}

} // namespace
