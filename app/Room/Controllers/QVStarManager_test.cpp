#include "app/Room/Controllers/QVStarManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <tuple>
#include <vector>

#include "app/QVCore/AppConfig.h"
#include "app/Room/Star/StarInfoObject.h"
#include "platform/base/Json.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/testing/Finger.h"

namespace {

using namespace std::chrono_literals;

struct StarReports : QVStarDelegate {
    std::vector<bool> enabled;
    std::vector<std::tuple<double, double, double>> progress;
    std::vector<std::int64_t> counts;
    void setStarSendBtnEnabled(bool on) override { enabled.push_back(on); }
    void onFreePresendProgress(double p, double d, double g) override { progress.emplace_back(p, d, g); }
    void onUpdateStarPresentCount(std::int64_t count) override { counts.push_back(count); }
};

std::shared_ptr<StarInfoObject> status(const std::string& json) {
    auto parsed = base::Json::parse(json);
    return StarInfoObject::initWithDic(parsed ? *parsed : nullptr);
}

// The seeded status: 2 in hand, 4 gained of 10 today, 30 s to the next, a star every 180 s, 50 at most.
std::shared_ptr<StarInfoObject> seeded(int avail = 2, int gained = 4, int todayMax = 10, int gap = 180,
                                       int totalMax = 50) {
    return status(R"({"userId": 10101, "starAvail": )" + std::to_string(avail) + R"(, "starTodayGain": )" +
                  std::to_string(gained) + R"(, "leftSeconds": 30, "starTotalMax": )" + std::to_string(totalMax) +
                  R"(, "starTodayMax": )" + std::to_string(todayMax) + R"(, "starGap": )" + std::to_string(gap) + "}");
}

class StarManagerTest : public ::testing::Test {
protected:
    void SetUp() override { manager->setStarDelegate(reports); }
    void run(std::chrono::milliseconds time) {
        ui::testing::Finger::wait(clock, static_cast<int>(time / ui::testing::Finger::kFrame) + 1);
    }
    base::ScopedVirtualClock clock;
    std::shared_ptr<StarReports> reports = std::make_shared<StarReports>();
    std::shared_ptr<QVStarManager> manager = QVStarManager::create();
};

TEST_F(StarManagerTest, AStatusSetsTheCountAndTheFirstStarComesAfterTheSecondsLeftThenEveryGap) {
    manager->didReceiveStatus(seeded());
    EXPECT_EQ(reports->enabled, std::vector<bool>{true});
    EXPECT_EQ(manager->getStarPresentCount(), 2);
    EXPECT_EQ(manager->getStarPresentTodayPoolSize(), 6);
    ASSERT_EQ(reports->progress.size(), 1u);
    EXPECT_NEAR(std::get<0>(reports->progress[0]), 1 - 30.0 / 180, 1e-6);
    EXPECT_EQ(std::get<1>(reports->progress[0]), 30);
    EXPECT_EQ(std::get<2>(reports->progress[0]), 180);

    run(29s);
    EXPECT_EQ(manager->getStarPresentCount(), 2);
    run(1s);
    EXPECT_EQ(manager->getStarPresentCount(), 3);
    EXPECT_EQ(manager->getStarPresentTodayPoolSize(), 5);
    ASSERT_EQ(reports->progress.size(), 2u);
    EXPECT_EQ(reports->progress[1], std::make_tuple(0.0, 180.0, 180.0));
    run(180s);
    EXPECT_EQ(manager->getStarPresentCount(), 4);
    EXPECT_EQ(reports->counts, (std::vector<std::int64_t>{2, 3, 4}));
}

// Stars held past today's gain cap still count; no accrual follows.
TEST_F(StarManagerTest, StatusEdgesTable) {
    struct Case {
        const char* name;
        int avail, gained, todayMax, gap, totalMax;
        std::int64_t count, pool;
        bool accruing;
        std::size_t progressReports;
    } cases[] = {
        {"pool used up", 3, 10, 10, 180, 50, 3, 0, false, 0},
        {"pool below zero", 5, 12, 10, 180, 50, 5, -2, false, 0},
        {"nothing held, pool left", 0, 4, 10, 180, 50, 0, 6, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reports = std::make_shared<StarReports>();
        auto manager = QVStarManager::create();
        manager->setStarDelegate(reports);
        manager->didReceiveStatus(seeded(c.avail, c.gained, c.todayMax, c.gap, c.totalMax));
        EXPECT_EQ(reports->enabled, std::vector<bool>{true});
        EXPECT_EQ(manager->getStarPresentCount(), c.count);
        EXPECT_EQ(manager->getStarPresentTodayPoolSize(), c.pool);
        EXPECT_EQ(manager->accruing(), c.accruing);
        EXPECT_EQ(reports->progress.size(), c.progressReports);
    }
}

TEST_F(StarManagerTest, AtTheTotalCapTheTimerStopsAndSaysNoMoreWithoutTouchingThePool) {
    manager->didReceiveStatus(seeded(50, 4, 10, 180, 50));
    run(31s);
    EXPECT_EQ(manager->getStarPresentCount(), 50);
    EXPECT_EQ(manager->getStarPresentTodayPoolSize(), 6);
    EXPECT_FALSE(manager->accruing());
    ASSERT_EQ(reports->progress.size(), 2u);
    EXPECT_EQ(reports->progress.back(), std::make_tuple(0.0, 0.0, 0.0));
}

TEST_F(StarManagerTest, NoGapReportsNoProgressYetStarsStillCome) {
    manager->didReceiveStatus(seeded(2, 4, 10, 0, 50));
    ASSERT_EQ(reports->progress.size(), 1u);
    EXPECT_EQ(std::get<0>(reports->progress[0]), 0);
    run(31s);
    // Each firing adds one, at once after the other, until today's pool is gone.
    EXPECT_EQ(manager->getStarPresentCount(), 8);
    EXPECT_EQ(manager->getStarPresentTodayPoolSize(), 0);
    EXPECT_EQ(reports->counts, (std::vector<std::int64_t>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(reports->progress.back(), std::make_tuple(0.0, 0.0, 0.0));
}

TEST_F(StarManagerTest, SendingLowersTheCountNeverBelowZeroAndDoesNotRestartAccrual) {
    manager->updateStarPresentCount(5);
    manager->updateStarPresent(2);
    EXPECT_EQ(manager->getStarPresentCount(), 3);
    manager->updateStarPresent(10);
    EXPECT_EQ(manager->getStarPresentCount(), 0);
    manager->updateStarPresentCount(-4);
    EXPECT_EQ(manager->getStarPresentCount(), 0);
    EXPECT_FALSE(manager->accruing());
    EXPECT_EQ(reports->counts, (std::vector<std::int64_t>{5, 3, 0, -4}));
}

TEST_F(StarManagerTest, NegativeRepliesAreRetriedFourTimesInTheManagersLife) {
    auto notReady = status(R"({"starAvail": -1, "starTodayMax": 10, "starGap": 180})");
    // The retries' requests go to a closed port and fail at once; their replies come in by hand.
    AppConfig::setApiUrlOverride("http://127.0.0.1:9/");
    for (int reply = 1; reply <= 5; ++reply) {
        manager->didReceiveStatus(notReady);
        EXPECT_EQ(manager->retryPending(), reply <= 4) << reply;
        run(2900ms);
        EXPECT_EQ(manager->retryPending(), reply <= 4) << reply;
        run(100ms);
        EXPECT_FALSE(manager->retryPending()) << reply;
    }
    AppConfig::setApiUrlOverride("");
    EXPECT_EQ(manager->getStarPresentRetryTimes(), 5);
    EXPECT_TRUE(reports->enabled.empty());
    EXPECT_TRUE(reports->counts.empty());
}

TEST_F(StarManagerTest, ClearingStopsTheTimersAndForgetsTheDelegate) {
    manager->didReceiveStatus(seeded());
    manager->clearMemory();
    EXPECT_FALSE(manager->accruing());
    run(31s);
    EXPECT_EQ(manager->getStarPresentCount(), 2);
    manager->didReceiveStatus(seeded(7));
    EXPECT_EQ(manager->getStarPresentCount(), 7);
    EXPECT_EQ(reports->counts, std::vector<std::int64_t>{2});
}

TEST_F(StarManagerTest, AManagerThatGoesTakesItsTimerWithIt) {
    manager->didReceiveStatus(seeded());
    std::weak_ptr<QVStarManager> weak = manager;
    manager.reset();
    EXPECT_TRUE(weak.expired());
    run(31s);
    EXPECT_EQ(reports->counts, std::vector<std::int64_t>{2});
}

} // namespace
