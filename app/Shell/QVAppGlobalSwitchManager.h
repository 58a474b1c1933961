#pragma once

// Fetches the platform's business switches at most about once an hour and
// stores them in the app-wide preference store, where features read them.
// Main thread only.

#include <memory>
#include <string_view>

class BaseRequest;

inline constexpr std::string_view kQVAppGlobalSwitchLastRequestDateKey = "Last_Request_Date";

class QVAppGlobalSwitchManager {
public:
    static QVAppGlobalSwitchManager& shareManager();

    // Fetches when the last successful fetch is more than 3600 whole seconds
    // old, missing, or dated in the future (a clock set back must not stop
    // the refresh for good).
    void sendAppGlobalRequest();
    // Fetches now; a failed fetch stores nothing and leaves the date.
    void request();

    static constexpr long long kRefreshIntervalSeconds = 3600;

private:
    QVAppGlobalSwitchManager() = default;
    std::shared_ptr<BaseRequest> running_;
};
