#include "platform/base/Uuid.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

namespace base {
namespace {

TEST(Uuid, CanonicalUpperCaseVersion4Form) {
    for (int round = 0; round < 50; ++round) {
        std::string uuid = makeUuidString();
        ASSERT_EQ(uuid.size(), 36u);
        for (std::size_t i = 0; i < uuid.size(); ++i) {
            if (i == 8 || i == 13 || i == 18 || i == 23) {
                EXPECT_EQ(uuid[i], '-');
            } else {
                EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(uuid[i])) || (uuid[i] >= 'A' && uuid[i] <= 'F'))
                    << uuid;
            }
        }
        EXPECT_EQ(uuid[14], '4');
        EXPECT_NE(std::string("89AB").find(uuid[19]), std::string::npos) << uuid;
    }
}

TEST(Uuid, EveryCallGivesANewOne) {
    std::set<std::string> seen;
    for (int round = 0; round < 1000; ++round) seen.insert(makeUuidString());
    EXPECT_EQ(seen.size(), 1000u);
}

} // namespace
} // namespace base
