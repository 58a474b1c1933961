#include "platform/base/Clock.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "platform/base/NoDestructor.h"
#include "platform/base/TimeSource.h"

namespace base {
namespace {

std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// TZ first (as the C library does), then the Debian configuration, then the
// zone file /etc/localtime points at.
std::string systemTimeZone() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        std::string name = tz[0] == ':' ? tz + 1 : tz;
        if (!name.empty() && name.front() != '/') return name;
    }
    if (std::ifstream file("/etc/timezone"); file) {
        std::string name;
        std::getline(file, name);
        name = trimmed(name);
        if (!name.empty()) return name;
    }
    std::error_code ec;
    const auto target = std::filesystem::read_symlink("/etc/localtime", ec).string();
    if (!ec) {
        const std::string marker = "zoneinfo/";
        if (const auto at = target.find(marker); at != std::string::npos) return target.substr(at + marker.size());
    }
    return "UTC";
}

class RealClock final : public Clock {
public:
    TimePoint monotonicNow() const override {
        return std::chrono::time_point_cast<Duration>(std::chrono::steady_clock::now());
    }
    WallTime wallNow() const override { return std::chrono::system_clock::now(); }
    std::string timeZone() const override {
        static const std::string zone = systemTimeZone();
        return zone;
    }
    std::optional<TimePoint> wakeTimeFor(TimePoint deadline) const override { return deadline; }
};

struct Installed {
    std::mutex mutex;
    std::shared_ptr<Clock> real = std::make_shared<RealClock>();
    std::atomic<Clock*> current{real.get()};
    std::shared_ptr<Clock> currentShared = real;
    // Every clock ever installed, so references handed out stay valid.
    std::vector<std::shared_ptr<Clock>> kept;
};

Installed& installed() {
    static NoDestructor<Installed> instance;
    return *instance;
}

} // namespace

Clock::~Clock() = default;

Clock& Clock::current() {
    return *installed().current.load(std::memory_order_acquire);
}

std::shared_ptr<Clock> Clock::currentShared() {
    auto& state = installed();
    std::lock_guard lock(state.mutex);
    return state.currentShared;
}

void Clock::setCurrent(std::shared_ptr<Clock> clock) {
    auto& state = installed();
    {
        std::lock_guard lock(state.mutex);
        if (!clock) clock = state.real;
        if (clock != state.real && std::find(state.kept.begin(), state.kept.end(), clock) == state.kept.end())
            state.kept.push_back(clock);
        state.currentShared = clock;
        state.current.store(clock.get(), std::memory_order_release);
    }
    TimeSource::notifyTimeChanged();
}

} // namespace base
