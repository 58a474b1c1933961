#pragma once

// The process's skin: the bundle of interface images ("skin_common.bundle"),
// the decoded images already asked for (by key), the bundle's style
// configuration and the mood descriptors. A memory warning empties the image
// cache; images are then loaded and decoded again on demand. Thread-safe.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/base/ObserverToken.h"

namespace base {
class Array;
class Bundle;
class Dictionary;
} // namespace base
namespace gfx {
class Image;
}

class ResourceManager {
public:
    static constexpr std::string_view kCommonBundleURL = "bundle://skin_common.bundle";

    // Over the main bundle, created on first use.
    static ResourceManager& shareInstance();
    // Over another application bundle (tests).
    explicit ResourceManager(std::shared_ptr<base::Bundle> applicationBundle);
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // The skin bundle; null when the application bundle has none.
    std::shared_ptr<base::Bundle> getCommonBundle() const;
    const std::shared_ptr<base::Bundle>& commonBundle() const { return commonBundle_; }
    std::shared_ptr<const base::Dictionary> resStyleCache() const;
    void setStyleConfigCache();
    // The mood descriptors, read again while still missing.
    std::shared_ptr<const base::Array> getMoodsFromPlist();
    // The icon of the first mood whose "moodTag" is `moodId`; null when none matches.
    std::shared_ptr<gfx::Image> moodImageKeyForId(std::int64_t moodId);

    // The decoded interface image of a key, cached; null for an empty key or no file.
    std::shared_ptr<gfx::Image> imageForKey(std::string_view key);
    // The cache, shared with other image families that keep their own keys in it.
    std::shared_ptr<gfx::Image> cachedImage(std::string_view key) const;
    void setCachedImage(std::string key, std::shared_ptr<gfx::Image> image);
    std::size_t cachedImageCount() const;
    void clearImageCache();

private:
    std::shared_ptr<base::Bundle> applicationBundle_;
    std::shared_ptr<base::Bundle> commonBundle_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<gfx::Image>, std::less<>> resImagesCache_;
    std::shared_ptr<const base::Dictionary> resStyleCache_;
    std::shared_ptr<const base::Array> moodsCache_;
    base::ObserverToken memoryWarning_;
};
