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
    std::shared_ptr<QVAnalyticsUpdatePrompt> prompt;
    std::lock_guard lock(mutex_);
    prompt.swap(updatePrompt_);  // let go after the lock
    counts_.clear();
    pageBegins_.clear();
    pageEnds_.clear();
    pending_ = {};
    started_.reset();
    updateChecks_ = 0;
    updateCheckReplies_ = 0;
}

void QVAnalytics::setCrashReportEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    pending_.crashReports = enabled;
}

void QVAnalytics::setLogEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    pending_.sdkLogging = enabled;
}

void QVAnalytics::setAppVersion(std::string_view version) {
    std::lock_guard lock(mutex_);
    pending_.appVersion = std::string(version);
}

std::optional<QVAnalytics::Start> QVAnalytics::started() const {
    std::lock_guard lock(mutex_);
    return started_;
}

std::size_t QVAnalytics::updateChecks() const {
    std::lock_guard lock(mutex_);
    return updateChecks_;
}

std::size_t QVAnalytics::updateCheckReplies() const {
    std::lock_guard lock(mutex_);
    return updateCheckReplies_;
}
