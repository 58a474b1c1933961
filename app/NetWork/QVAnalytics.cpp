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
    pending_ = {};
    started_.reset();
    updateChecks_ = 0;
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

// The key is an identifier of the build, not a secret; only its length is logged anyway.
void QVAnalytics::startWithAppkey(std::string_view appKey, int reportPolicy, std::string_view channelId) {
    {
        std::lock_guard lock(mutex_);
        pending_.appKey = std::string(appKey);
        pending_.reportPolicy = reportPolicy;
        pending_.channelId = std::string(channelId);
        started_ = pending_;
    }
    spdlog::info("analytics started (policy {}, channel {}, key of {} characters)", reportPolicy, channelId,
                 appKey.size());
}

std::optional<QVAnalytics::Start> QVAnalytics::started() const {
    std::lock_guard lock(mutex_);
    return started_;
}

void QVAnalytics::checkUpdate(std::string_view title, std::string_view cancelButton, std::string_view otherButton) {
    {
        std::lock_guard lock(mutex_);
        ++updateChecks_;
    }
    spdlog::info("analytics update check asked ({} / {} / {})", title, cancelButton, otherButton);
}

std::size_t QVAnalytics::updateChecks() const {
    std::lock_guard lock(mutex_);
    return updateChecks_;
}
