#include "app/NetWork/QVAnalytics.h"

#include <spdlog/spdlog.h>

QVAnalytics& QVAnalytics::shared() {
    static QVAnalytics analytics;
    return analytics;
}

void QVAnalytics::logEvent(std::string_view name) {
    {
        std::lock_guard lock(mutex_);
        auto it = counts_.find(name);
        if (it == counts_.end()) it = counts_.emplace(std::string(name), 0).first;
        ++it->second;
    }
    spdlog::info("analytics event {}", name);
}

std::size_t QVAnalytics::countOfEvent(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
}

namespace {

void qvAnalyticsCount(std::map<std::string, std::size_t, std::less<>>& counts, std::string_view name) {
    auto it = counts.find(name);
    if (it == counts.end()) it = counts.emplace(std::string(name), 0).first;
    ++it->second;
}

std::size_t qvAnalyticsCountOf(const std::map<std::string, std::size_t, std::less<>>& counts, std::string_view name) {
    auto it = counts.find(name);
    return it == counts.end() ? 0 : it->second;
}

} // namespace

void QVAnalytics::beginLogPageView(std::string_view name) {
    {
        std::lock_guard lock(mutex_);
        qvAnalyticsCount(pageBegins_, name);
    }
    spdlog::info("analytics page view begins {}", name);
}

void QVAnalytics::endLogPageView(std::string_view name) {
    {
        std::lock_guard lock(mutex_);
        qvAnalyticsCount(pageEnds_, name);
    }
    spdlog::info("analytics page view ends {}", name);
}

std::size_t QVAnalytics::countOfPageViewBegins(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return qvAnalyticsCountOf(pageBegins_, name);
}

std::size_t QVAnalytics::countOfPageViewEnds(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return qvAnalyticsCountOf(pageEnds_, name);
}

void QVAnalytics::resetForTesting() {
    std::lock_guard lock(mutex_);
    counts_.clear();
    pageBegins_.clear();
    pageEnds_.clear();
}
