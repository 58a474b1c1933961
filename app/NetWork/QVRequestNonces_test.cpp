#include "app/NetWork/QVRequestNonces.h"

#include <gtest/gtest.h>

#include <set>

TEST(QVRequestNonces, NoNonceRepeatsWithinASecondUntilAllAreTaken) {
    QVRequestNonces nonces(7);
    std::set<std::uint32_t> seen;
    for (std::uint32_t i = 0; i < QVRequestNonces::kCount; ++i) {
        const auto nonce = nonces.next(1'700'000'000);
        ASSERT_LT(nonce, QVRequestNonces::kCount);
        ASSERT_TRUE(seen.insert(nonce).second) << "repeated " << nonce << " after " << i;
    }
    // All taken: still a nonce in range.
    EXPECT_LT(nonces.next(1'700'000'000), QVRequestNonces::kCount);
}

TEST(QVRequestNonces, ANewSecondStartsAfresh) {
    QVRequestNonces nonces(11);
    for (std::uint32_t i = 0; i < QVRequestNonces::kCount; ++i) nonces.next(5);
    // The next second has every nonce free again, so its draws spread out.
    std::set<std::uint32_t> next;
    for (int i = 0; i < 200; ++i) next.insert(nonces.next(6));
    EXPECT_EQ(next.size(), 200u);
    EXPECT_GT(*next.rbegin() - *next.begin(), QVRequestNonces::kCount / 2);
}
