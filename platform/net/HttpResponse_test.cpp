#include "platform/net/HttpResponse.h"

#include <gtest/gtest.h>

namespace {

using net::HttpHeaders;
using net::HttpResponse;

struct MediaTypeCase {
    const char* name;
    HttpHeaders headers;
    const char* asked;
    bool matches;
};

// The in-place test agrees with mediaType(): parameters and spaces left out,
// names and types without case, the last field of the name wins.
TEST(HttpResponseMediaType, InPlaceTestAgreesWithTheParsedType) {
    const MediaTypeCase cases[] = {
        {"with charset", {{"Content-Type", "application/json; charset=utf-8"}}, "application/json", true},
        {"upper case, spaces", {{"content-type", "  Application/JSON ;x=1"}}, "application/json", true},
        {"another type", {{"Content-Type", "text/html"}}, "application/json", false},
        {"a longer type", {{"Content-Type", "application/jsonx"}}, "application/json", false},
        {"the last field wins",
         {{"Content-Type", "application/json"}, {"Content-Type", "text/plain"}},
         "application/json",
         false},
        {"no field", {{"Content-Length", "2"}}, "application/json", false},
        {"no field asked as none", {}, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpResponse response;
        response.headers = c.headers;
        EXPECT_EQ(response.hasMediaType(c.asked), c.matches);
        EXPECT_EQ(response.mediaType() == c.asked, c.matches);
    }
}

} // namespace
