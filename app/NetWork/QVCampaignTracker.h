#pragma once

// The campaign-tracking adapter: sign-ins and sign-ups with the user id are
// written to the local log and kept for tests; nothing leaves the machine.
// Thread-safe.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QVCampaignTracker {
public:
    struct Report {
        std::string kind;  // "login" or "register"
        std::string userID;
    };

    static QVCampaignTracker& shared();

    // The SDK's start with the application id and the channel.
    void sessionStarted(std::string_view appId, std::string_view channelId);
    std::optional<std::string> startedChannel() const;
    void onLogin(std::string_view userID);
    void onRegister(std::string_view userID);

    std::vector<Report> reports() const;
    void resetForTesting();

private:
    void record(std::string_view kind, std::string_view userID);

    mutable std::mutex mutex_;
    std::vector<Report> reports_;
    std::optional<std::string> startedChannel_;
};
