#include "platform/base/SystemInfo.h"

#include <algorithm>
#include <atomic>
#include <sched.h>
#include <thread>
#include <charconv>
#include <chrono>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace base {
namespace {

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string_view trimmedInfoValue(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

std::optional<std::int64_t> parseInfoInteger(std::string_view text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The ordinary figures meminfo lists, in bytes (its lines end in "kB").
std::map<std::string, std::int64_t, std::less<>> meminfoFields(std::string_view text) {
    std::map<std::string, std::int64_t, std::less<>> fields;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view value = trimmedInfoValue(line.substr(colon + 1));
        std::int64_t scale = 1;
        if (value.size() > 2 && value.substr(value.size() - 2) == "kB") {
            value = trimmedInfoValue(value.substr(0, value.size() - 2));
            scale = 1024;
        }
        auto number = parseInfoInteger(value);
        if (!number || *number < 0 || *number > std::numeric_limits<std::int64_t>::max() / scale) continue;
        fields.emplace(std::string(line.substr(0, colon)), *number * scale);
    }
    return fields;
}

std::optional<double> uptimeSeconds() {
    auto text = readFile("/proc/uptime");
    if (!text) return std::nullopt;
    double seconds = 0;
    std::istringstream in(*text);
    if (!(in >> seconds)) return std::nullopt;
    return seconds;
}

std::vector<ThreadCpuSample> sampleThreads(bool& ok) {
    std::vector<ThreadCpuSample> samples;
    ok = false;
    auto uptime = uptimeSeconds();
    long ticks = sysconf(_SC_CLK_TCK);
    if (!uptime || ticks <= 0) return samples;
    std::error_code error;
    std::filesystem::directory_iterator tasks("/proc/self/task", error);
    if (error) return samples;
    for (const auto& task : tasks) {
        auto line = readFile(task.path() / "stat");
        if (!line) continue;  // the thread ended while we looked
        if (auto sample = SystemInfo::parseThreadStat(*line, static_cast<double>(ticks), *uptime))
            samples.push_back(*sample);
    }
    ok = !samples.empty();
    return samples;
}

struct CpuSampling {
    std::mutex mutex;
    std::vector<ThreadCpuSample> samples;
    std::chrono::steady_clock::time_point takenAt;
    bool taken = false;
};

CpuSampling& cpuSampling() {
    static CpuSampling sampling;
    return sampling;
}

} // namespace

std::optional<MemoryStatistics> SystemInfo::parseMeminfo(std::string_view text) {
    auto fields = meminfoFields(text);
    auto field = [&](std::string_view name) -> std::optional<std::int64_t> {
        auto found = fields.find(name);
        if (found == fields.end()) return std::nullopt;
        return found->second;
    };
    auto total = field("MemTotal");
    auto free = field("MemFree");
    auto active = field("Active");
    auto inactive = field("Inactive");
    if (!total || !free || !active || !inactive) return std::nullopt;
    MemoryStatistics memory;
    memory.total = *total;
    memory.free = *free;
    memory.active = *active;
    memory.inactive = *inactive;
    // What the kernel keeps for itself and pages that may not be swapped out.
    for (auto name : {"Unevictable", "SUnreclaim", "KernelStack", "PageTables"})
        memory.wired += field(name).value_or(0);
    memory.purgeable = field("KReclaimable").value_or(field("SReclaimable").value_or(0));
    return memory;
}

std::optional<ThreadCpuSample> SystemInfo::parseThreadStat(std::string_view line, double ticksPerSecond,
                                                           double uptimeSeconds) {
    // "tid (name) state ..."; the name may hold spaces and parentheses, so
    // the fields start after the last ')'.
    auto open = line.find('(');
    auto close = line.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open || ticksPerSecond <= 0)
        return std::nullopt;
    auto threadId = parseInfoInteger(trimmedInfoValue(line.substr(0, open)));
    if (!threadId) return std::nullopt;
    std::vector<std::string_view> fields;  // fields[0] is the state, field 3 of the line
    std::string_view rest = line.substr(close + 1);
    while (!rest.empty()) {
        auto start = rest.find_first_not_of(" \n");
        if (start == std::string_view::npos) break;
        rest.remove_prefix(start);
        auto end = rest.find_first_of(" \n");
        fields.push_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    constexpr std::size_t kUserTime = 14 - 3, kSystemTime = 15 - 3, kStartTime = 22 - 3;
    if (fields.size() <= kStartTime) return std::nullopt;
    auto user = parseInfoInteger(fields[kUserTime]);
    auto system = parseInfoInteger(fields[kSystemTime]);
    auto start = parseInfoInteger(fields[kStartTime]);
    if (!user || !system || !start || *user < 0 || *system < 0 || *start < 0) return std::nullopt;
    ThreadCpuSample sample;
    sample.threadId = *threadId;
    sample.cpuSeconds = static_cast<double>(*user + *system) / ticksPerSecond;
    sample.ageSeconds = std::max(0.0, uptimeSeconds - static_cast<double>(*start) / ticksPerSecond);
    return sample;
}

double SystemInfo::cpuUsageBetween(const std::vector<ThreadCpuSample>& previous,
                                   const std::vector<ThreadCpuSample>& current, double elapsedSeconds) {
    double usage = 0;
    for (const auto& thread : current) {
        if (elapsedSeconds <= 0) {
            if (thread.ageSeconds > 0) usage += thread.cpuSeconds / thread.ageSeconds;
            continue;
        }
        double spent = thread.cpuSeconds;
        auto before = std::find_if(previous.begin(), previous.end(),
                                   [&](const ThreadCpuSample& p) { return p.threadId == thread.threadId; });
        if (before != previous.end())
            spent = std::max(0.0, thread.cpuSeconds - before->cpuSeconds);
        else if (thread.ageSeconds > elapsedSeconds)
            spent = thread.cpuSeconds * elapsedSeconds / thread.ageSeconds;
        usage += spent / elapsedSeconds;
    }
    return usage;
}

namespace {
std::atomic<unsigned> systemInfoProcessorOverride{0};
std::atomic<bool> systemInfoProcessorOverridden{false};
} // namespace

unsigned SystemInfo::activeProcessorCount() {
    if (systemInfoProcessorOverridden.load(std::memory_order_acquire))
        return systemInfoProcessorOverride.load(std::memory_order_relaxed);
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

void SystemInfo::setActiveProcessorCountForTesting(std::optional<unsigned> count) {
    systemInfoProcessorOverride.store(count.value_or(0), std::memory_order_relaxed);
    systemInfoProcessorOverridden.store(count.has_value(), std::memory_order_release);
}

std::optional<MemoryStatistics> SystemInfo::memory() {
    auto text = readFile("/proc/meminfo");
    if (!text) return std::nullopt;
    return parseMeminfo(*text);
}

std::optional<DiskSpace> SystemInfo::diskSpace(const std::filesystem::path& path) {
    struct statvfs figures {};
    if (statvfs(path.c_str(), &figures) != 0) return std::nullopt;
    auto bytes = [&](unsigned long long blocks) -> std::optional<std::int64_t> {
        unsigned long long size = figures.f_frsize ? figures.f_frsize : figures.f_bsize;
        if (size != 0 && blocks > static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max()) / size)
            return std::nullopt;
        return static_cast<std::int64_t>(blocks * size);
    };
    auto total = bytes(figures.f_blocks);
    auto free = bytes(figures.f_bavail);
    if (!total || !free) return std::nullopt;
    return DiskSpace{*total, *free};
}

std::optional<std::int64_t> SystemInfo::residentMemory() {
    auto text = readFile("/proc/self/statm");
    if (!text) return std::nullopt;
    std::istringstream in(*text);
    std::int64_t size = 0, resident = 0;
    if (!(in >> size >> resident) || resident < 0) return std::nullopt;
    long page = sysconf(_SC_PAGESIZE);
    if (page <= 0) return std::nullopt;
    return resident * page;
}

std::optional<double> SystemInfo::cpuUsage() {
    auto& sampling = cpuSampling();
    std::lock_guard lock(sampling.mutex);
    bool ok = false;
    auto samples = sampleThreads(ok);
    if (!ok) return std::nullopt;
    auto now = std::chrono::steady_clock::now();
    double elapsed = sampling.taken ? std::chrono::duration<double>(now - sampling.takenAt).count() : 0;
    double usage = cpuUsageBetween(sampling.samples, samples, elapsed);
    sampling.samples = std::move(samples);
    sampling.takenAt = now;
    sampling.taken = true;
    return usage;
}

std::string SystemInfo::machineArchitecture() {
    struct utsname names {};
    if (uname(&names) != 0) return {};
    return names.machine;
}

} // namespace base
