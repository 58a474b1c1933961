#include "platform/db/Identifier.h"

#include <gtest/gtest.h>

namespace db {
namespace {

TEST(IdentifierTest, QuotesOnlyWhatSqliteWouldMisread) {
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"message_id", "message_id"},
        {"publish_item", "publish_item"},
        {"url_2", "url_2"},
        {"when", "\"when\""},
        {"order", "\"order\""},
        {"GROUP", "\"GROUP\""},
        {"2fast", "\"2fast\""},
        {"名_字", "\"名_字\""},
        {"a\"b", "\"a\"\"b\""},
        {"", "\"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(identifier(c.name), c.expected);
    }
}

} // namespace
} // namespace db
