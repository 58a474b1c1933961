#include "platform/base/SystemInfo.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(SystemInfoTest, ReadsMeminfoInBytes) {
    const char* text =
        "MemTotal:        8000000 kB\n"
        "MemFree:         1000000 kB\n"
        "Active:          3000000 kB\n"
        "Inactive:        2000000 kB\n"
        "Unevictable:        1000 kB\n"
        "SUnreclaim:         2000 kB\n"
        "KernelStack:        3000 kB\n"
        "PageTables:         4000 kB\n"
        "SReclaimable:      50000 kB\n"
        "KReclaimable:      60000 kB\n"
        "HugePages_Total:       0\n";
    auto memory = SystemInfo::parseMeminfo(text);
    ASSERT_TRUE(memory);
    EXPECT_EQ(memory->total, 8000000LL * 1024);
    EXPECT_EQ(memory->free, 1000000LL * 1024);
    EXPECT_EQ(memory->active, 3000000LL * 1024);
    EXPECT_EQ(memory->inactive, 2000000LL * 1024);
    EXPECT_EQ(memory->wired, 10000LL * 1024);
    EXPECT_EQ(memory->purgeable, 60000LL * 1024);
}

TEST(SystemInfoTest, MeminfoWithoutTheMainFiguresGivesNothing) {
    const char* cases[] = {
        "",
        "garbage",
        "MemTotal: 100 kB\nMemFree: 10 kB\nActive: 5 kB\n",               // no Inactive
        "MemTotal: lots kB\nMemFree: 10 kB\nActive: 5 kB\nInactive: 1 kB\n",
        "MemTotal: -5 kB\nMemFree: 10 kB\nActive: 5 kB\nInactive: 1 kB\n",
        "MemTotal: 99999999999999999999 kB\nMemFree: 1 kB\nActive: 1 kB\nInactive: 1 kB\n",
    };
    for (const char* text : cases) EXPECT_FALSE(SystemInfo::parseMeminfo(text)) << text;
}

TEST(SystemInfoTest, ReadsThreadTimesPastAnAwkwardName) {
    // Fields: pid (comm) state ppid ... utime (14) stime (15) ... starttime (22).
    std::string line = "4242 (a (b) c) S 1 2 3 4 5 6 7 8 9 10 300 100 0 0 20 0 1 0 5000 123 45";
    auto sample = SystemInfo::parseThreadStat(line, 100, 80);
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->threadId, 4242);
    EXPECT_DOUBLE_EQ(sample->cpuSeconds, 4.0);
    EXPECT_DOUBLE_EQ(sample->ageSeconds, 30.0);

    EXPECT_FALSE(SystemInfo::parseThreadStat("4242 (short) S 1 2 3", 100, 80));
    EXPECT_FALSE(SystemInfo::parseThreadStat("no parentheses at all", 100, 80));
    EXPECT_FALSE(SystemInfo::parseThreadStat("x (n) S 1 2 3 4 5 6 7 8 9 10 3 1 0 0 20 0 1 0 5 1 4", 100, 80));
}

TEST(SystemInfoTest, CpuUsageSumsEachThreadsShare) {
    const std::vector<ThreadCpuSample> before = {{1, 10, 100}, {2, 5, 100}};
    struct Case {
        const char* name;
        std::vector<ThreadCpuSample> now;
        double elapsed;
        double expected;
    };
    const Case cases[] = {
        {"two busy threads", {{1, 12, 102}, {2, 7, 102}}, 2, 2.0},
        {"one half busy, one idle", {{1, 11, 102}, {2, 5, 102}}, 2, 0.5},
        {"a thread born inside the window counts whole", {{1, 10, 102}, {3, 1, 1}}, 2, 0.5},
        {"an older unseen thread counts at its average", {{4, 50, 100}}, 2, 0.5},
        {"no elapsed time: lifetime averages", {{1, 10, 100}, {2, 5, 10}}, 0, 0.6},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(SystemInfo::cpuUsageBetween(before, c.now, c.elapsed), c.expected, 1e-9) << c.name;
}

TEST(SystemInfoTest, LiveFiguresArePlausible) {
    auto memory = SystemInfo::memory();
    ASSERT_TRUE(memory);
    EXPECT_GT(memory->total, 64LL << 20);
    EXPECT_LT(memory->free, memory->total);
    EXPECT_LE(memory->active + memory->inactive, memory->total);

    auto disk = SystemInfo::diskSpace("/");
    ASSERT_TRUE(disk);
    EXPECT_GT(disk->total, 0);
    EXPECT_LE(disk->free, disk->total);
    EXPECT_FALSE(SystemInfo::diskSpace("/no/such/folder/anywhere"));

    auto resident = SystemInfo::residentMemory();
    ASSERT_TRUE(resident);
    EXPECT_GT(*resident, 1LL << 20);
    EXPECT_LT(*resident, memory->total);

    auto usage = SystemInfo::cpuUsage();
    ASSERT_TRUE(usage);
    EXPECT_GE(*usage, 0);
    EXPECT_FALSE(SystemInfo::machineArchitecture().empty());
}

} // namespace
} // namespace base

namespace base {
namespace {

TEST(SystemInfoTest, ActiveProcessorCountIsReplaceableInTests) {
    EXPECT_GE(SystemInfo::activeProcessorCount(), 1u);
    SystemInfo::setActiveProcessorCountForTesting(24);
    EXPECT_EQ(SystemInfo::activeProcessorCount(), 24u);
    SystemInfo::setActiveProcessorCountForTesting(0);
    EXPECT_EQ(SystemInfo::activeProcessorCount(), 0u);
    SystemInfo::setActiveProcessorCountForTesting(std::nullopt);
    EXPECT_GE(SystemInfo::activeProcessorCount(), 1u);
}

} // namespace
} // namespace base
