#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/ObserverToken.h"
#include "platform/webimage/DiskCache.h"
#include "platform/webimage/ImageLoad.h"
#include "platform/webimage/MemoryCache.h"
#include "platform/webimage/WebImageDecoder.h"

namespace base {
class DispatchQueue;
}
namespace net {
class HttpClient;
class HttpTask;
struct HttpResponse;
} // namespace net

namespace webimage {

// Pictures by URL: the memory cache, then the disk cache, then a download
// (at most a few at once, one per URL however many ask), decoded off the main
// thread. Loads start and complete on the main queue.
class ImageManager : public std::enable_shared_from_this<ImageManager> {
public:
    enum Options : unsigned {
        // Try a URL again even though it failed before in this run.
        RetryFailed = 1u << 0,
        // Start after every waiting download of normal priority.
        LowPriority = 1u << 1,
    };

    // Caches under Library/Caches, downloads through the shared HTTP client.
    static ImageManager& shared();
    static std::shared_ptr<ImageManager> create(std::filesystem::path diskFolder, net::HttpClient* client = nullptr);

    struct Key {
    private:
        Key() = default;
        friend class ImageManager;
    };
    ImageManager(Key, std::filesystem::path diskFolder, net::HttpClient* client);
    ~ImageManager();
    ImageManager(const ImageManager&) = delete;
    ImageManager& operator=(const ImageManager&) = delete;

    // The cache key of a URL: its text.
    std::string cacheKey(std::string_view url) const { return std::string(url); }
    std::shared_ptr<gfx::Image> imageFromMemoryCache(const std::string& key) { return memory_.image(key); }
    bool diskImageExists(const std::string& key) const { return disk_->contains(key); }
    // Reads and decodes the stored bytes now (not on the main thread, please).
    std::shared_ptr<gfx::Image> imageFromDiskCache(const std::string& key);

    // Only http and https URLs load; others fail. The completion runs on the
    // main queue, never before this returns and never after cancel().
    std::shared_ptr<ImageLoad> loadImage(std::string url, unsigned options, ImageCompletion completion);

    MemoryCache& memoryCache() { return memory_; }
    DiskCache& diskCache() { return *disk_; }
    DecodeLimits decodeLimits() const { return limits_; }
    void setDecodeLimits(const DecodeLimits& limits) { limits_ = limits; }

    // Main thread, like the rest below.
    std::size_t maxConcurrentDownloads() const { return maxDownloads_; }
    void setMaxConcurrentDownloads(std::size_t count);
    std::size_t runningDownloadCount() const { return running_; }
    std::size_t waitingDownloadCount() const { return queued_.size(); }
    // Loads asked for and neither finished nor cancelled (looking on disk,
    // downloading or decoding).
    std::size_t activeLoadCount() const { return activeLoads_; }
    std::chrono::milliseconds downloadTimeout() const { return timeout_; }
    void setDownloadTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    bool isFailedURL(const std::string& url) const { return failed_.count(url) > 0; }
    void clearFailedURLs() { failed_.clear(); }
    // Disk reads and decoding run on this many serial queues, so pictures
    // never take every core from the main thread.
    std::size_t decodeConcurrency() const { return decodeQueues_.size(); }
    // Trims the disk cache on its own queue.
    void trimDiskCache();
    // Runs `work` on the main queue once every disk write asked for so far is done.
    void afterDiskWrites(std::function<void()> work);

private:
    struct Fetch;
    void start(const std::shared_ptr<ImageLoad>& load);
    void lookOnDisk(const std::shared_ptr<ImageLoad>& load);
    void download(const std::shared_ptr<ImageLoad>& load);
    void startWaitingFetches();
    void launch(const std::shared_ptr<Fetch>& fetch);
    void fetched(const std::shared_ptr<Fetch>& fetch, net::HttpResponse response);
    void finishFetch(const std::shared_ptr<Fetch>& fetch, std::shared_ptr<gfx::Image> image,
                     std::optional<base::Error> error, bool remember);
    void detach(const std::shared_ptr<ImageLoad>& load);

    MemoryCache memory_;
    std::shared_ptr<DiskCache> disk_;
    net::HttpClient* client_;
    std::shared_ptr<base::DispatchQueue> diskQueue_;
    std::vector<std::shared_ptr<base::DispatchQueue>> decodeQueues_;
    std::size_t nextDecodeQueue_ = 0;
    base::DispatchQueue& decodeQueue();
    DecodeLimits limits_;
    std::size_t maxDownloads_ = 6;
    std::size_t running_ = 0;
    std::chrono::milliseconds timeout_{15000};
    std::map<std::string, std::shared_ptr<Fetch>> fetches_;  // by URL
    // Loads waiting on one disk lookup, by URL: a second load of a URL joins the
    // lookup under way, so a download ending meanwhile cannot give it another copy.
    std::map<std::string, std::vector<std::shared_ptr<ImageLoad>>> diskLookups_;
    std::deque<std::shared_ptr<Fetch>> queued_;
    std::set<std::string> failed_;
    std::size_t activeLoads_ = 0;
    base::ObserverToken memoryWarning_;
};

} // namespace webimage
