#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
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
    // The SDK's start-up: crash reports, its own logging, the app version,
    // then start with the application key, report policy and channel.
    struct Start {
        std::string appKey;
        int reportPolicy = -1;
        std::string channelId;
        std::string appVersion;
        bool crashReports = false;
        bool sdkLogging = true;
    };
    void setCrashReportEnabled(bool enabled);
    void setLogEnabled(bool enabled);
    void setAppVersion(std::string_view version);
    void startWithAppkey(std::string_view appKey, int reportPolicy, std::string_view channelId);
    std::optional<Start> started() const;
    // The SDK's own update prompt was asked for, with its three texts.
    void checkUpdate(std::string_view title, std::string_view cancelButton, std::string_view otherButton);
    std::size_t updateChecks() const;

    void resetForTesting();

private:
    Start pending_;
    std::optional<Start> started_;
    std::size_t updateChecks_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, std::size_t, std::less<>> counts_;
    std::map<std::string, std::size_t, std::less<>> pageBegins_;
    std::map<std::string, std::size_t, std::less<>> pageEnds_;
};
