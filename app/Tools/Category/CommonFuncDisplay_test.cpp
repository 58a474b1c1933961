#include <gtest/gtest.h>

#include "app/Tools/Category/CommonFunc.h"
#include "app/Tools/Category/DeviceQVAdd.h"

namespace {

TEST(CommonFuncDisplayTest, BadgeTexts) {
    const std::pair<std::int64_t, std::optional<std::string>> cases[] = {
        {-3, std::nullopt}, {0, std::nullopt}, {1, "1"}, {99, "99"}, {100, "99+"}, {12345, "99+"},
    };
    for (const auto& [count, text] : cases) EXPECT_EQ(CommonFunc::badgeToString(count), text) << count;
}

TEST(CommonFuncDisplayTest, ScaleFollowsTheScreenWidth) {
    // A phone: the portrait width over 320, whatever it is.
    ASSERT_FALSE(DeviceQVAdd::isPad());
    EXPECT_DOUBLE_EQ(CommonFunc::currentScale(), DeviceQVAdd::screenSize().width / 320);
}

} // namespace
