#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

// The analytics adapter: events are written to the local log and counted;
// nothing leaves the machine. Thread-safe.
class QVAnalytics {
public:
    static QVAnalytics& shared();

    void logEvent(std::string_view name);
    std::size_t countOfEvent(std::string_view name) const;
    void resetForTesting();

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::size_t, std::less<>> counts_;
};
