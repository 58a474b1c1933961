#include "app/LiveHouse/Activity/QVActivityManager.h"

#include <gtest/gtest.h>

#include "app/LiveHouse/Activity/QVActivityObject.h"
#include "platform/base/Array.h"
#include "platform/base/Json.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/base/VirtualClock.h"
#include "platform/base/testing/TempFolder.h"

namespace {

constexpr std::int64_t kNowMs = 1'700'000'000'000;

class QVActivityManagerTest : public ::testing::Test {
protected:
    void SetUp() override { clock_->setWallTime(base::WallTime(std::chrono::milliseconds(kNowMs))); }
    static void store(std::string_view json) {
        QVActivityManager::writeFile(base::as<base::Array>(base::Json::parse(json).value()));
    }
    static std::string nameOf(const std::shared_ptr<QVActivityObject>& activity) {
        return activity && activity->name ? activity->name->utf8() : std::string("(none)");
    }

    base::testing::ScopedDataRoot root_;
    base::ScopedVirtualClock clock_;
};

TEST_F(QVActivityManagerTest, ListMapsItemsInOrderSkipsOthersAndTrimsTheLink) {
    EXPECT_TRUE(QVActivityManager::getActivityList().empty());
    store(R"([{"midUrl":"http://i/a.png","name":"a","start":1,"end":2,"link":"  http://a.example/p \n","adPattern":2},
              "not an item",
              {"name":"b","adPattern":1}])");
    auto list = QVActivityManager::getActivityList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(nameOf(list[0]), "a");
    EXPECT_EQ(list[0]->imageUrl->utf8(), "http://i/a.png");
    EXPECT_EQ(list[0]->startTime, 1);
    EXPECT_EQ(list[0]->endTime, 2);
    EXPECT_EQ(list[0]->type, 2u);
    ASSERT_TRUE(list[0]->webUrl);
    EXPECT_EQ(list[0]->webUrl->absoluteString(), "http://a.example/p");
    EXPECT_EQ(nameOf(list[1]), "b");
    EXPECT_FALSE(list[1]->webUrl);
    // An empty list from the server keeps what is stored.
    store("[]");
    EXPECT_EQ(QVActivityManager::getActivityList().size(), 2u);
}

TEST_F(QVActivityManagerTest, TodaysActivityByTimeImagePageAndRoomType) {
    const std::string now = std::to_string(kNowMs);
    const std::string later = std::to_string(kNowMs + 1);
    store(R"([{"midUrl":"http://i/1","name":"ends-now","start":0,"end":)" + now + R"(,"link":"http://x/1","adPattern":1},
              {"midUrl":"http://i/2","name":"starts-later","start":)" + later + R"(,"end":)" + later + R"(,"link":"http://x/2","adPattern":0},
              {"name":"no-image","start":0,"end":)" + later + R"(,"link":"http://x/3","adPattern":0},
              {"midUrl":"http://i/4","name":"no-page","start":0,"end":)" + later + R"(,"adPattern":0},
              {"midUrl":"http://i/5","name":"phone","start":0,"end":)" + later + R"(,"link":"http://x/5","adPattern":2},
              {"midUrl":"http://i/6","name":"every","start":0,"end":)" + later + R"(,"link":"http://x/6","adPattern":0}])");
    const struct {
        std::uint64_t roomType;
        const char* expected;
    } cases[] = {{0, "ends-now"}, {8, "phone"}, {3, "(none)"}, {5, "every"}};
    for (const auto& c : cases)
        EXPECT_EQ(nameOf(QVActivityManager::getActivityObjectToday(c.roomType)), c.expected) << c.roomType;
    // A millisecond later the first has ended.
    clock_->setWallTime(base::WallTime(std::chrono::milliseconds(kNowMs + 1)));
    EXPECT_EQ(nameOf(QVActivityManager::getActivityObjectToday(0)), "starts-later");
}

} // namespace
