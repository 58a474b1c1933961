#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// Memory of the whole machine in bytes, as the kernel counts it.
struct MemoryStatistics {
    std::int64_t total = 0;
    std::int64_t free = 0;       // not used at all
    std::int64_t active = 0;     // recently used
    std::int64_t inactive = 0;   // not recently used, first to be reclaimed
    std::int64_t wired = 0;      // held by the kernel and locked pages: never paged out
    std::int64_t purgeable = 0;  // kernel caches it can drop at once
};

// Bytes of one file system.
struct DiskSpace {
    std::int64_t total = 0;
    std::int64_t free = 0;  // available to unprivileged users
};

// Processor time of one thread of this process.
struct ThreadCpuSample {
    std::int64_t threadId = 0;
    double cpuSeconds = 0;   // user and system time since the thread started
    double ageSeconds = 0;   // how long the thread has existed
};

// Figures about the machine and this process, read from /proc, statvfs and
// uname. Every reader gives nothing when the figure cannot be read.
class SystemInfo {
public:
    // Processor cores the process may run on (at least 1). Tests replace it
    // with setActiveProcessorCountForTesting; nothing restores the machine's.
    static unsigned activeProcessorCount();
    static void setActiveProcessorCountForTesting(std::optional<unsigned> count);
    static std::optional<MemoryStatistics> memory();
    static std::optional<DiskSpace> diskSpace(const std::filesystem::path& path);
    // Resident memory of this process.
    static std::optional<std::int64_t> residentMemory();
    // The processor use of this process as a fraction of one core (two busy
    // threads give about 2): over the time since the previous call, or, on
    // the first call, each thread's average over its life.
    static std::optional<double> cpuUsage();
    // uname's machine: "x86_64", "aarch64", "armv7l", ...
    static std::string machineArchitecture();

    // The readers' parsers, exposed for tests. meminfo's figures are in kB.
    static std::optional<MemoryStatistics> parseMeminfo(std::string_view text);
    // One /proc/<pid>/task/<tid>/stat line; clock ticks per second and the
    // system uptime turn its tick counts into seconds.
    static std::optional<ThreadCpuSample> parseThreadStat(std::string_view line, double ticksPerSecond,
                                                          double uptimeSeconds);
    // The processor use between two samplings taken `elapsedSeconds` apart;
    // a thread missing from `previous` counts at its average rate. With no
    // elapsed time, each thread's average over its life.
    static double cpuUsageBetween(const std::vector<ThreadCpuSample>& previous,
                                  const std::vector<ThreadCpuSample>& current, double elapsedSeconds);
};

} // namespace base
