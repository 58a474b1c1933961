#include "app/NetWork/QVCampaignTracker.h"

#include <spdlog/spdlog.h>

QVCampaignTracker& QVCampaignTracker::shared() {
    static QVCampaignTracker tracker;
    return tracker;
}

void QVCampaignTracker::onLogin(std::string_view userID) { record("login", userID); }

void QVCampaignTracker::onRegister(std::string_view userID) { record("register", userID); }

void QVCampaignTracker::record(std::string_view kind, std::string_view userID) {
    spdlog::info("campaign tracker: {} of user {}", kind, userID);
    std::lock_guard lock(mutex_);
    reports_.push_back({std::string(kind), std::string(userID)});
}

std::vector<QVCampaignTracker::Report> QVCampaignTracker::reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

void QVCampaignTracker::resetForTesting() {
    std::lock_guard lock(mutex_);
    reports_.clear();
    startedChannel_.reset();
}

void QVCampaignTracker::sessionStarted(std::string_view appId, std::string_view channelId) {
    {
        std::lock_guard lock(mutex_);
        startedChannel_ = std::string(channelId);
    }
    spdlog::info("campaign tracking started (channel {}, id of {} characters)", channelId, appId.size());
}

std::optional<std::string> QVCampaignTracker::startedChannel() const {
    std::lock_guard lock(mutex_);
    return startedChannel_;
}
