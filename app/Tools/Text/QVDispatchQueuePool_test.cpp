#include "app/Tools/Text/QVDispatchQueuePool.h"

#include <gtest/gtest.h>

#include "platform/base/DispatchQueue.h"
#include "platform/base/SystemInfo.h"

namespace {

std::size_t poolIndexOf(const QVQueuePoolRecord& record, const base::DispatchQueue& queue) {
    for (std::size_t i = 0; i < record.queues.size(); ++i)
        if (record.queues[i].get() == &queue) return i;
    return record.queues.size();
}

TEST(QVDispatchQueuePoolTest, HandsOutQueuesInTurnStartingAtOne) {
    auto record = QVQueuePoolMake("pool.test", 4, QVQualityOfServiceUtility);
    std::vector<std::size_t> order;
    for (int i = 0; i < 6; ++i) order.push_back(poolIndexOf(*record, QVQueuePoolNext(*record)));
    EXPECT_EQ(order, (std::vector<std::size_t>{1, 2, 3, 0, 1, 2}));
    EXPECT_EQ(record->queues[0]->label(), "pool.test");

    auto single = QVQueuePoolMake(nullptr, 1, QVQualityOfServiceDefault);
    EXPECT_FALSE(single->name);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(poolIndexOf(*single, QVQueuePoolNext(*single)), 0u);
}

TEST(QVDispatchQueuePoolTest, CountsOutsideOneToThirtyTwoGiveNoPool) {
    struct Case {
        std::uint32_t count;
        bool made;
    };
    for (Case c : {Case{0, false}, Case{33, false}, Case{32, true}, Case{1, true}}) {
        auto pool = QVDispatchQueuePool::initWithName("p", c.count, QVQualityOfServiceBackground);
        EXPECT_EQ(pool != nullptr, c.made) << c.count;
    }
    EXPECT_EQ(QVDispatchQueuePool::initWithContext(nullptr), nullptr);
    auto pool = QVDispatchQueuePool::initWithContext(QVQueuePoolMake("ctx", 2, QVQualityOfServiceUtility));
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->name(), std::optional<std::string>("ctx"));
    EXPECT_EQ(pool->queue().label(), "ctx");
}

TEST(QVDispatchQueuePoolTest, SharedRecordsGetOneQueuePerCoreUpToSixteen) {
    struct Case {
        unsigned cores, queues;
    };
    for (Case c : {Case{24, 16}, Case{0, 1}, Case{6, 6}, Case{16, 16}}) {
        base::SystemInfo::setActiveProcessorCountForTesting(c.cores);
        EXPECT_EQ(QVQueuePoolCountForCores(base::SystemInfo::activeProcessorCount()), c.queues) << c.cores;
        EXPECT_EQ(QVQueuePoolCountForCores(c.cores), c.queues) << c.cores;
    }
    base::SystemInfo::setActiveProcessorCountForTesting(std::nullopt);
    QVQueuePoolRecord& shared = QVQueuePoolShared(QVQualityOfServiceUserInitiated);
    EXPECT_GE(shared.queueCount, 1u);
    EXPECT_LE(shared.queueCount, 16u);
    EXPECT_EQ(shared.name, std::optional<std::string>("com.quenvar.kit.user-initiated"));
    EXPECT_EQ(QVQueuePoolShared(7).name, std::optional<std::string>("com.quenvar.kit.default"));
}

TEST(QVDispatchQueuePoolTest, DefaultPoolsAreSharedPerQuality) {
    EXPECT_EQ(QVDispatchQueuePool::defaultPoolForQOS(0x11), QVDispatchQueuePool::defaultPoolForQOS(0x11));
    EXPECT_EQ(QVDispatchQueuePool::defaultPoolForQOS(7), QVDispatchQueuePool::defaultPoolForQOS(-1));
    EXPECT_NE(QVDispatchQueuePool::defaultPoolForQOS(0x11), QVDispatchQueuePool::defaultPoolForQOS(0x09));
    // The pool and the function of one quality share a counter.
    QVQueuePoolRecord& record = QVQueuePoolShared(QVQualityOfServiceUtility);
    std::int32_t before = record.counter.load();
    QVDispatchQueuePool::defaultPoolForQOS(QVQualityOfServiceUtility)->queue();
    QVQueueForQOS(QVQualityOfServiceUtility);
    EXPECT_EQ(record.counter.load(), before + 2);
}

} // namespace
