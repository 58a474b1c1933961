#pragma once

// Helpers of the gift-effect tests: the stand-in's effect switches and
// records, a network path the test sets, and data-root tree snapshots.

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/base/Object.h"
#include "platform/net/NetworkPath.h"

namespace effects_testing {

// POSTs a JSON body to a stand-in path; the HTTP status (0 when it failed).
long postJson(const std::string& baseUrl, const std::string& path, const std::string& json);
// GETs a stand-in path and returns the envelope's data (null on failure).
base::ObjectPtr getData(const std::string& baseUrl, const std::string& path);

// One pack download the stand-in recorded.
struct Download {
    std::string id;
    double start = 0;  // ms
    double end = 0;    // ms, 0 while running
    long status = 0;
};
std::vector<Download> downloads(const std::string& baseUrl);
std::vector<std::string> codesSeen(const std::string& baseUrl);
// How many requests the stand-in took under a path.
long requestCount(const std::string& baseUrl, const std::string& path);
// The most downloads that ran at the same time.
std::size_t mostAtOnce(const std::vector<Download>& list);

// A network path set by the test; change() tells the monitors. Read from
// any thread (requests ask on background queues).
class TestPathSource : public net::NetworkPathSource {
public:
    std::optional<net::NetworkPath> current() override {
        std::lock_guard lock(mutex_);
        return path_;
    }
    void setChangeHandler(std::function<void()> handler) override {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }
    void setWiFi();
    void setCellular();
    void change();

private:
    std::mutex mutex_;
    std::optional<net::NetworkPath> path_;
    std::function<void()> handler_;
};

// Every file, folder and link below `folder` (relative paths; links marked),
// leaving out what lies under `except` (relative), if given.
std::set<std::string> tree(const std::filesystem::path& folder, const std::string& except = {});

} // namespace effects_testing
