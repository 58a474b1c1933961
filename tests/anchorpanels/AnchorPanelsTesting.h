#pragma once
// What the anchor panel tests share: a window on the virtual clock, and
// guardian, ranking and room fixtures made from a few values.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Window.h"

namespace base::testing {
class ScopedDataRoot;
}
class LivingRankUserObject;
class QVPatronusDetailObj;
class RoomObject;

namespace anchor_testing {

// The signed-in user of these tests.
inline constexpr const char* kMe = "20003";

std::shared_ptr<QVPatronusDetailObj> guardian(const std::string& userId, bool online = true, bool super = false);
// `count` guardians 1001, 1002, ...; `withUser` puts `userId` at `userIndex`.
std::vector<std::shared_ptr<QVPatronusDetailObj>> guardians(std::size_t count, const std::string& userId = {},
                                                            std::size_t userIndex = 0);
std::shared_ptr<LivingRankUserObject> giver(const std::string& userId, std::int64_t coins,
                                            const std::string& name = "送礼人");
// `count` givers 2001, 2002, ... with falling coins from 10,000 by 1,000.
std::vector<std::shared_ptr<LivingRankUserObject>> givers(std::size_t count);
// A show room with an anchor and the notice (none when not given).
std::shared_ptr<RoomObject> room(const std::string* notice, std::int64_t stars = 1200, std::int64_t needBeans = 1234567,
                                 std::int64_t hadBeans = 300);

// A signed-in user (or none) in a data folder of its own, for tests without the stand-in.
class SignedIn {
public:
    explicit SignedIn(const std::string& userId, const std::string& name = "观众乙");
    ~SignedIn();

private:
    std::unique_ptr<base::testing::ScopedDataRoot> root_;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void frames(base::Duration time = std::chrono::milliseconds(100));

    base::ScopedVirtualClock clock_;
    std::shared_ptr<ui::Window> window_;
};

} // namespace anchor_testing
