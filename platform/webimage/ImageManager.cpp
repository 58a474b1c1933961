#include "platform/webimage/ImageManager.h"

#include <algorithm>
#include <spdlog/spdlog.h>
#include <thread>

#include "platform/base/AppEvent.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Ascii.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/net/HttpClient.h"
#include "platform/webimage/WebImageError.h"

namespace webimage {
namespace {

bool isWebURL(std::string_view url) {
    auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd + 3 >= url.size()) return false;
    std::string scheme = base::asciiLowered(url.substr(0, schemeEnd));
    return scheme == "http" || scheme == "https";
}

// Transport failures: worth trying again later, so never remembered.
base::Error transportError(const net::HttpResponse& response) {
    switch (response.error) {
    case net::HttpErrorKind::Timeout:
        return base::Error(std::string(kURLErrorDomain), URLErrorTimedOut, "the image download timed out");
    case net::HttpErrorKind::Cancelled:
        return base::Error(std::string(kURLErrorDomain), URLErrorCancelled, "the image download was cancelled");
    case net::HttpErrorKind::Lost:
        return base::Error(std::string(kURLErrorDomain), URLErrorNetworkConnectionLost, "the image download was lost");
    default:
        return base::Error(std::string(kURLErrorDomain), URLErrorCannotConnectToHost, "the image server is unreachable");
    }
}

} // namespace

struct ImageManager::Fetch {
    std::string url;
    std::vector<std::shared_ptr<ImageLoad>> waiters;
    std::shared_ptr<net::HttpTask> task;
    bool lowPriority = false;
    bool started = false;
    bool decoding = false;
};

ImageManager& ImageManager::shared() {
    static std::shared_ptr<ImageManager> manager = create(base::AppFolders::libraryCaches() / "WebImageCache");
    return *manager;
}

std::shared_ptr<ImageManager> ImageManager::create(std::filesystem::path diskFolder, net::HttpClient* client) {
    auto manager = std::make_shared<ImageManager>(Key{}, std::move(diskFolder), client);
    std::weak_ptr<ImageManager> weak = manager;
    manager->memoryWarning_ = base::NotificationCenter::defaultCenter().addObserver(
        base::ApplicationDidReceiveMemoryWarningNotification, nullptr, [weak](const base::Notification&) {
            if (auto self = weak.lock()) self->memory_.removeAll();
        });
    return manager;
}

ImageManager::ImageManager(Key, std::filesystem::path diskFolder, net::HttpClient* client)
    : disk_(std::make_shared<DiskCache>(std::move(diskFolder))),
      client_(client ? client : &net::HttpClient::shared()),
      diskQueue_(base::DispatchQueue::createSerial("com.korvu.quenvar.webimage.disk", base::QualityOfService::Utility)) {
    // Half the cores, two to four queues.
    std::size_t count = std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 2, 4);
    for (std::size_t i = 0; i < count; ++i)
        decodeQueues_.push_back(base::DispatchQueue::createSerial("com.korvu.quenvar.webimage.decode." + std::to_string(i),
                                                                  base::QualityOfService::Utility));
}

base::DispatchQueue& ImageManager::decodeQueue() {
    auto& queue = *decodeQueues_[nextDecodeQueue_];
    nextDecodeQueue_ = (nextDecodeQueue_ + 1) % decodeQueues_.size();
    return queue;
}

ImageManager::~ImageManager() {
    for (auto& [url, fetch] : fetches_)
        if (fetch->task) fetch->task->cancel();
}

std::shared_ptr<gfx::Image> ImageManager::imageFromDiskCache(const std::string& key) {
    auto bytes = disk_->data(key, limits_.maxBytes);
    if (!bytes) return nullptr;
    auto image = decodeWebImage(*bytes, scaleOfURL(key), limits_);
    if (!image) return nullptr;
    memory_.setImage(key, *image);
    return *image;
}

std::shared_ptr<ImageLoad> ImageManager::loadImage(std::string url, unsigned options, ImageCompletion completion) {
    auto load = std::make_shared<ImageLoad>(std::move(url));
    load->options_ = options;
    load->completion_ = std::move(completion);
    std::weak_ptr<ImageManager> weak = weak_from_this();
    // Started on the next turn of the main queue, so the caller can register
    // the load before anything happens to it.
    base::DispatchQueue::main().async([weak, load] {
        if (auto self = weak.lock()) {
            if (load->isFinished()) return;  // cancelled before it started
            ++self->activeLoads_;
            load->ended_ = [weak] {
                if (auto manager = weak.lock(); manager && manager->activeLoads_ > 0) --manager->activeLoads_;
            };
            self->start(load);
        }
        else {
            load->finish(nullptr, webImageError(WebImageBadData, "the image manager is gone"), CacheKind::Downloaded);
        }
    });
    return load;
}

void ImageManager::start(const std::shared_ptr<ImageLoad>& load) {
    if (load->isCancelled()) return;
    const std::string& url = load->url();
    if (!isWebURL(url)) {
        load->finish(nullptr, webImageError(WebImageUnsupportedURL, "only http and https images load"),
                     CacheKind::Downloaded);
        return;
    }
    if (!(load->options_ & RetryFailed) && failed_.count(url)) {
        load->finish(nullptr, webImageError(WebImageFailedBefore, "the image failed before"), CacheKind::Downloaded);
        return;
    }
    if (auto image = memory_.image(cacheKey(url))) {
        load->finish(std::move(image), std::nullopt, CacheKind::Memory);
        return;
    }
    if (fetches_.count(url)) {
        download(load);  // already on its way: the disk had nothing
        return;
    }
    lookOnDisk(load);
}

void ImageManager::lookOnDisk(const std::shared_ptr<ImageLoad>& load) {
    auto& waiting = diskLookups_[load->url()];
    waiting.push_back(load);
    if (waiting.size() > 1) return;  // a lookup of this URL is under way
    std::weak_ptr<ImageManager> weak = weak_from_this();
    auto disk = disk_;
    auto limits = limits_;
    std::string url = load->url();
    std::string key = cacheKey(url);
    decodeQueue().async([weak, disk, limits, url, key] {
        auto bytes = disk->data(key, limits.maxBytes);
        std::shared_ptr<gfx::Image> image;
        if (bytes) {
            auto decoded = decodeWebImage(*bytes, scaleOfURL(key), limits);
            if (decoded) image = *decoded;
        }
        bool damaged = bytes && !image;
        base::DispatchQueue::main().async([weak, url, key, image = std::move(image), damaged] {
            auto self = weak.lock();
            if (!self) return;
            auto found = self->diskLookups_.find(url);
            if (found == self->diskLookups_.end()) return;
            auto waiters = std::move(found->second);
            self->diskLookups_.erase(found);
            if (image) {
                self->memory_.setImage(key, image);
                for (auto& waiter : waiters)
                    if (!waiter->isCancelled()) waiter->finish(image, std::nullopt, CacheKind::Disk);
                return;
            }
            if (damaged) {
                // Never shown half: forget the file and fetch it again.
                auto disk = self->disk_;
                self->diskQueue_->async([disk, key] { disk->remove(key); });
            }
            for (auto& waiter : waiters) self->download(waiter);
        });
    });
}

void ImageManager::download(const std::shared_ptr<ImageLoad>& load) {
    if (load->isCancelled()) return;
    bool low = load->options_ & LowPriority;
    auto& fetch = fetches_[load->url()];
    bool created = !fetch;
    if (created) {
        fetch = std::make_shared<Fetch>();
        fetch->url = load->url();
        fetch->lowPriority = low;
    }
    fetch->waiters.push_back(load);
    std::weak_ptr<ImageManager> weak = weak_from_this();
    std::weak_ptr<ImageLoad> weakLoad = load;
    load->detach_ = [weak, weakLoad] {
        auto self = weak.lock();
        auto loadAlive = weakLoad.lock();
        if (self && loadAlive) self->detach(loadAlive);
    };
    auto current = fetch;
    if (created) {
        if (running_ < maxDownloads_) {
            launch(current);
            return;
        }
        // Normal priority waits ahead of every low-priority download.
        auto position = low ? queued_.end()
                            : std::find_if(queued_.begin(), queued_.end(),
                                           [](const std::shared_ptr<Fetch>& queued) { return queued->lowPriority; });
        queued_.insert(position, current);
        return;
    }
    if (!low && current->lowPriority && !current->started) {
        current->lowPriority = false;
        queued_.erase(std::remove(queued_.begin(), queued_.end(), current), queued_.end());
        auto position = std::find_if(queued_.begin(), queued_.end(),
                                     [](const std::shared_ptr<Fetch>& queued) { return queued->lowPriority; });
        queued_.insert(position, current);
    }
}

void ImageManager::launch(const std::shared_ptr<Fetch>& fetch) {
    ++running_;
    fetch->started = true;
    net::HttpRequest request;
    request.url = fetch->url;
    request.timeout = timeout_;
    request.maxBodyBytes = limits_.maxBytes;
    request.setHeader("Accept", "image/webp,image/*;q=0.8");
    std::weak_ptr<ImageManager> weak = weak_from_this();
    fetch->task = client_->start(std::move(request), [weak, fetch](net::HttpResponse response) {
        if (auto self = weak.lock()) self->fetched(fetch, std::move(response));
    });
}

void ImageManager::startWaitingFetches() {
    while (running_ < maxDownloads_ && !queued_.empty()) {
        auto next = queued_.front();
        queued_.pop_front();
        launch(next);
    }
}

void ImageManager::setMaxConcurrentDownloads(std::size_t count) {
    maxDownloads_ = std::max<std::size_t>(1, count);
    startWaitingFetches();
}

void ImageManager::fetched(const std::shared_ptr<Fetch>& fetch, net::HttpResponse response) {
    fetch->task = nullptr;
    if (running_ > 0) --running_;
    auto found = fetches_.find(fetch->url);
    if (found == fetches_.end() || found->second != fetch) {
        startWaitingFetches();
        return;
    }
    if (response.failed()) {
        bool remember = response.error == net::HttpErrorKind::TooLarge || response.error == net::HttpErrorKind::Invalid;
        auto error = response.error == net::HttpErrorKind::TooLarge
                         ? webImageError(WebImageTooLarge, "the image file is too large")
                         : transportError(response);
        finishFetch(fetch, nullptr, error, remember);
    } else if (response.status < 200 || response.status >= 300) {
        finishFetch(fetch, nullptr,
                    base::Error(std::string(kWebImageErrorDomain), response.status, "the image server answered an error"),
                    true);
    } else {
        fetch->decoding = true;
        auto body = std::make_shared<const std::string>(std::move(response.body));
        auto limits = limits_;
        auto disk = disk_;
        auto diskQueue = diskQueue_;
        std::weak_ptr<ImageManager> weak = weak_from_this();
        decodeQueue().async([weak, fetch, body, limits, disk, diskQueue] {
            std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body->data()), body->size());
            auto decoded = decodeWebImage(bytes, scaleOfURL(fetch->url), limits);
            if (decoded) {
                // Only pictures that decode are kept on disk.
                std::string key = fetch->url;
                diskQueue->async([disk, key, body] {
                    std::span<const std::uint8_t> stored(reinterpret_cast<const std::uint8_t*>(body->data()),
                                                         body->size());
                    if (auto written = disk->store(key, stored); !written)
                        spdlog::warn("image cache: {}", written.error().description());
                });
            }
            base::DispatchQueue::main().async([weak, fetch, decoded = std::move(decoded)] {
                auto self = weak.lock();
                if (!self) return;
                if (decoded) {
                    self->memory_.setImage(self->cacheKey(fetch->url), *decoded);
                    self->finishFetch(fetch, *decoded, std::nullopt, false);
                } else {
                    self->finishFetch(fetch, nullptr, decoded.error(), true);
                }
            });
        });
    }
    startWaitingFetches();
}

void ImageManager::finishFetch(const std::shared_ptr<Fetch>& fetch, std::shared_ptr<gfx::Image> image,
                               std::optional<base::Error> error, bool remember) {
    if (auto found = fetches_.find(fetch->url); found != fetches_.end() && found->second == fetch) fetches_.erase(found);
    if (remember)
        failed_.insert(fetch->url);
    else if (image)
        failed_.erase(fetch->url);
    auto waiters = std::move(fetch->waiters);
    for (auto& waiter : waiters) waiter->finish(image, error, CacheKind::Downloaded);
}

void ImageManager::detach(const std::shared_ptr<ImageLoad>& load) {
    auto found = fetches_.find(load->url());
    if (found == fetches_.end()) return;
    auto fetch = found->second;
    std::erase(fetch->waiters, load);
    if (!fetch->waiters.empty() || fetch->decoding) return;
    fetches_.erase(found);
    if (fetch->task) {
        fetch->task->cancel();  // its completion never runs
        fetch->task = nullptr;
        if (running_ > 0) --running_;
    } else if (!fetch->started) {
        queued_.erase(std::remove(queued_.begin(), queued_.end(), fetch), queued_.end());
    }
    startWaitingFetches();
}

void ImageManager::trimDiskCache() {
    auto disk = disk_;
    diskQueue_->async([disk] { disk->trim(); });
}

void ImageManager::afterDiskWrites(std::function<void()> work) {
    diskQueue_->async([work = std::move(work)]() mutable { base::DispatchQueue::main().async(std::move(work)); });
}

} // namespace webimage
