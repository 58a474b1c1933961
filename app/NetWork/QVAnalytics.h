#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class AlertView;
}
class QVAnalyticsUpdatePrompt;

// The analytics adapter: events and page views are written to the local log and counted;
// they never leave the machine. The platform (the simulator's "analytics/") is asked only
// for its update check and sent the crash reports of earlier runs. Thread-safe, but for
// the update prompt, which lives on the main thread.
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
    // With crash reports on, installs the crash handler (where allowed, see
    // QVCrashReporter) and sends the reports earlier runs left.
    void startWithAppkey(std::string_view appKey, int reportPolicy, std::string_view channelId);
    std::optional<Start> started() const;
    // The SDK's own update check: asks the platform, off the main thread, and
    // when it names a version newer than the app's, prompts with the three
    // texts; the other button opens the platform's link. Main thread.
    void checkUpdate(std::string_view title, std::string_view cancelButton, std::string_view otherButton);
    std::size_t updateChecks() const;
    // Answers (or failures) of the platform's update check handled so far.
    std::size_t updateCheckReplies() const;
    // The update prompt on screen or last shown (main thread).
    std::shared_ptr<ui::AlertView> updateAlertView() const;

    // The platform's address ("…/sim/analytics/"); "" when none is configured.
    static std::string serviceUrl();

    void resetForTesting();

private:
    Start pending_;
    std::optional<Start> started_;
    std::size_t updateChecks_ = 0;
    std::size_t updateCheckReplies_ = 0;
    // Main thread only.
    std::shared_ptr<QVAnalyticsUpdatePrompt> updatePrompt_;
    mutable std::mutex mutex_;
    std::map<std::string, std::size_t, std::less<>> counts_;
    std::map<std::string, std::size_t, std::less<>> pageBegins_;
    std::map<std::string, std::size_t, std::less<>> pageEnds_;
};
