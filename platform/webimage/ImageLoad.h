#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Error.h"
#include "platform/base/Object.h"

namespace gfx {
class Image;
}

namespace webimage {

// Where a picture came from.
enum class CacheKind { Downloaded = 0, Disk = 1, Memory = 2 };

// Runs on the main queue: the image or none, the error when none, where it
// came from and the URL text asked for.
using ImageCompletion = std::function<void(std::shared_ptr<gfx::Image> image, std::optional<base::Error> error,
                                           CacheKind kind, const std::string& url)>;

class ImageManager;

// One caller's request for a picture. cancel() from any thread; a load
// cancelled before its completion ran never completes.
class ImageLoad : public base::Object {
public:
    explicit ImageLoad(std::string url);

    const std::string& url() const { return url_; }
    void cancel();
    bool isCancelled() const { return cancelled_; }
    bool isFinished() const { return finished_; }

private:
    friend class ImageManager;
    // Main thread only: runs the completion unless cancelled, at most once.
    void finish(std::shared_ptr<gfx::Image> image, std::optional<base::Error> error, CacheKind kind);

    std::string url_;
    unsigned options_ = 0;
    ImageCompletion completion_;
    std::function<void()> detach_;  // set by the manager; main thread
    std::function<void()> ended_;   // once, when finished or cancelled; main thread
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
};

} // namespace webimage
