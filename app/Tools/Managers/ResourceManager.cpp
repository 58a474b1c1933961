#include "app/Tools/Managers/ResourceManager.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/AppEvent.h"
#include "platform/base/Array.h"
#include "platform/base/Bundle.h"
#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PropertyList.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"

namespace {

std::string_view bundleName() {
    std::string_view url = ResourceManager::kCommonBundleURL;
    constexpr std::string_view prefix = "bundle://", suffix = ".bundle";
    url.remove_prefix(prefix.size());
    if (url.ends_with(suffix)) url.remove_suffix(suffix.size());  // Bundle adds it back
    return url;
}

template <class T>
std::shared_ptr<const T> readPropertyList(const std::optional<std::filesystem::path>& path) {
    if (!path) return nullptr;
    auto object = base::PropertyList::readFile(*path);
    return object ? std::dynamic_pointer_cast<const T>(*object) : nullptr;
}

} // namespace

ResourceManager& ResourceManager::shareInstance() {
    static ResourceManager* manager = new ResourceManager(base::Bundle::main());  // lives as long as the process
    return *manager;
}

ResourceManager::ResourceManager(std::shared_ptr<base::Bundle> applicationBundle)
    : applicationBundle_(std::move(applicationBundle)) {
    commonBundle_ = getCommonBundle();
    setStyleConfigCache();
    if (applicationBundle_)
        moodsCache_ = readPropertyList<base::Array>(applicationBundle_->pathForResource("moodsDesc", "plist"));
    memoryWarning_ = base::NotificationCenter::defaultCenter().addObserver(
        base::ApplicationDidReceiveMemoryWarningNotification, nullptr,
        [this](const base::Notification&) { clearImageCache(); });
}

ResourceManager::~ResourceManager() = default;

std::shared_ptr<base::Bundle> ResourceManager::getCommonBundle() const {
    return applicationBundle_ ? applicationBundle_->bundleNamed(bundleName()) : nullptr;
}

std::shared_ptr<const base::Dictionary> ResourceManager::resStyleCache() const {
    std::lock_guard lock(mutex_);
    return resStyleCache_;
}

void ResourceManager::setStyleConfigCache() {
    auto style = commonBundle_ ? readPropertyList<base::Dictionary>(commonBundle_->pathForResource("styleConfig", "plist"))
                               : nullptr;
    std::lock_guard lock(mutex_);
    resStyleCache_ = std::move(style);
}

std::shared_ptr<const base::Array> ResourceManager::getMoodsFromPlist() {
    {
        std::lock_guard lock(mutex_);
        if (moodsCache_) return moodsCache_;
    }
    auto moods = applicationBundle_
                     ? readPropertyList<base::Array>(applicationBundle_->pathForResource("moodsDesc", "plist"))
                     : nullptr;
    std::lock_guard lock(mutex_);
    if (!moodsCache_) moodsCache_ = std::move(moods);
    return moodsCache_;
}

std::shared_ptr<gfx::Image> ResourceManager::moodImageKeyForId(std::int64_t moodId) {
    auto moods = getMoodsFromPlist();
    if (!moods) return nullptr;
    for (const auto& entry : *moods) {
        ModelValueDictionary mood(entry);
        if (intForKey(mood, "moodTag", 0) != moodId) continue;
        auto name = stringForKey(mood, "moodImageName");
        return name ? imageForKey(name->utf8()) : nullptr;
    }
    return nullptr;
}

std::shared_ptr<gfx::Image> ResourceManager::imageForKey(std::string_view key) {
    if (key.empty()) return nullptr;
    if (auto cached = cachedImage(key)) return cached;
    if (!commonBundle_) return nullptr;
    auto loaded = ImageResource::imageForKeyInBundle(key, *commonBundle_);
    auto decoded = ImageQVAdd::imageByDecoded(loaded);
    if (decoded) setCachedImage(std::string(key), decoded);
    return decoded;
}

std::shared_ptr<gfx::Image> ResourceManager::cachedImage(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto found = resImagesCache_.find(key);
    return found == resImagesCache_.end() ? nullptr : found->second;
}

void ResourceManager::setCachedImage(std::string key, std::shared_ptr<gfx::Image> image) {
    std::lock_guard lock(mutex_);
    if (image) resImagesCache_[std::move(key)] = std::move(image);
    else resImagesCache_.erase(key);
}

std::size_t ResourceManager::cachedImageCount() const {
    std::lock_guard lock(mutex_);
    return resImagesCache_.size();
}

void ResourceManager::clearImageCache() {
    std::lock_guard lock(mutex_);
    resImagesCache_.clear();
}
