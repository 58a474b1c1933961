#pragma once

// The process-wide owner of gift frame-effect resources: the resource list
// ("v2/gift/show_resources", kept in Documents/giftFrameEffect/config.plist),
// background downloads of missing packs on Wi-Fi (four at a time), the
// effects loaded into memory, and answers to the effect layers within a time
// limit.
//
// Threads: the list request, network changes and background runs start on
// the main thread; downloads run on the manager's operation queue; requests
// check the disk on a global queue. The configuration is swapped whole under
// a lock. A gift's download mark clears only when its operation has ended,
// so two operations never share a pack folder. A request never blocks a
// worker: it waits on its operation's end and answers only before its
// deadline. Answers always come on the main queue, at most once, each with
// the caller's own copy of the effect. A pack that failed (it did not come,
// unpack or load) is not fetched again for its gift before a back-off that
// doubles with each failure in a row.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "platform/base/Dictionary.h"
#include "platform/base/ObserverToken.h"
#include "platform/base/TimePoint.h"

namespace base {
class OperationQueue;
}
class BaseRequest;
class QVFrameEffect;
class Reachability;

class QVFrameEffectManager : public std::enable_shared_from_this<QVFrameEffectManager> {
public:
    // The resource list's version code when none is stored.
    static constexpr std::string_view kDefaultCode = "lzn_naxhy_tsa_krqu";
    static constexpr std::string_view kConfigPath = "v2/gift/show_resources";
    // Back-off after a failed pack: the first, doubled per failure up to the most.
    static constexpr std::chrono::seconds kFirstBackoff{60};
    static constexpr std::chrono::seconds kMostBackoff{3600};

    using Finish = std::function<void(const std::shared_ptr<QVFrameEffect>& effect)>;

    static QVFrameEffectManager& sharedManager();
    // Caches/frame_effect and Documents/giftFrameEffect (created) of the data root.
    static std::filesystem::path cacheFolder();
    static std::filesystem::path configFolder();

    // A manager of its own (tests; the shared one is made through this too).
    static std::shared_ptr<QVFrameEffectManager> create();
    QVFrameEffectManager();
    ~QVFrameEffectManager();
    QVFrameEffectManager(const QVFrameEffectManager&) = delete;
    QVFrameEffectManager& operator=(const QVFrameEffectManager&) = delete;

    // Called 8 s after launch: requests the list once, then downloads on Wi-Fi.
    void startBackgroundUpdate();
    // How many times startBackgroundUpdate ran (the start-up's check).
    int backgroundUpdates() const { return backgroundUpdates_; }
    // The gift's effect within `timeout` seconds, on the main queue; no answer
    // at all when it is not configured, cannot come now, or comes late.
    void getEffect(std::string_view giftID, double timeout, Finish finish);

    // The configuration a resource-list reply makes ({"code", "resources"}),
    // keeping only resources whose id, time and link are safe; null when the
    // reply is dropped whole (wrong shape, no code).
    static std::shared_ptr<const base::Dictionary> configurationFromReply(const base::ObjectPtr& data);

    void readConfig();
    void saveConfig() const;
    // The stored configuration ({"code", "resources": {id: {"link", "time"}}}).
    std::shared_ptr<const base::Dictionary> config() const;
    bool lastRequestSuc() const { return lastRequestSuc_; }
    // Effects in memory, gifts being downloaded, operations queued or running.
    std::size_t loadedEffectCount() const;
    bool hasLoadedEffect(std::string_view giftID) const;
    bool isDownloading(std::string_view giftID) const;
    // Whether the gift's pack failed and its back-off has not passed.
    bool isBackingOff(std::string_view giftID) const;
    std::size_t operationCount() const;
    // Reads the network status again as a change would (tests; the monitor does it by itself).
    void checkNetwork();
    // Blocks until no operation is queued or running (tests and shutdown).
    void waitUntilDownloadsEnd();

private:
    void start();
    void networkChanged();
    std::int64_t currentStatus() const;
    void startRequestConfig(std::function<void()> block);
    void takeReply(const base::ObjectPtr& data);
    void startDownloadAll();
    void stopDownloadAll();
    void storeEffect(const std::string& giftID, const std::shared_ptr<QVFrameEffect>& effect);
    std::shared_ptr<QVFrameEffect> loadedEffect(const std::string& giftID) const;
    bool mark(const std::string& giftID);
    void unmark(const std::string& giftID);
    // Records how an operation of the gift ended (a cancelled one counts neither way).
    void noteOutcome(const std::string& giftID, bool loaded, bool cancelled);
    std::shared_ptr<const base::Dictionary> resourceFor(std::string_view giftID) const;

    std::shared_ptr<Reachability> network_;
    std::unique_ptr<base::OperationQueue> operationQueue_;
    base::ObserverToken networkObserver_;
    mutable std::mutex lock_;  // config_, effects_, curDownloading_
    std::shared_ptr<const base::Dictionary> config_;
    std::map<std::string, std::shared_ptr<QVFrameEffect>, std::less<>> effects_;
    std::set<std::string, std::less<>> curDownloading_;
    struct Backoff {
        base::TimePoint until;
        base::Duration delay{};
    };
    std::map<std::string, Backoff, std::less<>> backoff_;
    std::int64_t lastNetworkStatus_ = -1;
    bool lastRequestSuc_ = false;
    int backgroundUpdates_ = 0;
    std::shared_ptr<BaseRequest> configRequest_;
};
