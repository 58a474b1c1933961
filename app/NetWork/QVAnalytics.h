#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

// The analytics adapter: events and page views are written to the local log and counted;
// nothing leaves the machine. Thread-safe.
class QVAnalytics {
public:
    static QVAnalytics& shared();

    void logEvent(std::string_view name);
    std::size_t countOfEvent(std::string_view name) const;
    // Page views of a screen, by name: each begin and end is logged and counted.
    void beginLogPageView(std::string_view name);
    void endLogPageView(std::string_view name);
    std::size_t countOfPageViewBegins(std::string_view name) const;
    std::size_t countOfPageViewEnds(std::string_view name) const;
    void resetForTesting();

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::size_t, std::less<>> counts_;
    std::map<std::string, std::size_t, std::less<>> pageBegins_;
    std::map<std::string, std::size_t, std::less<>> pageEnds_;
};
