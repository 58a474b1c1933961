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

void QVAnalytics::resetForTesting() {
    std::lock_guard lock(mutex_);
    counts_.clear();
}
