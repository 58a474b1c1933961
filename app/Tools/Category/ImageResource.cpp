#include "app/Tools/Category/ImageResource.h"

#include <map>
#include <mutex>
#include <string>

#include "app/Tools/Category/BundleQVAdd.h"
#include "app/Tools/Managers/ResourceManager.h"
#include "platform/base/Bundle.h"
#include "platform/gfx/Image.h"

namespace {

std::shared_ptr<gfx::Image> imageFromFile(const std::optional<std::filesystem::path>& path) {
    if (!path) return nullptr;
    auto image = gfx::Image::fromFile(*path);
    return image ? *image : nullptr;
}

} // namespace

std::shared_ptr<gfx::Image> ImageResource::imageForKey(std::string_view key) {
    return ResourceManager::shareInstance().imageForKey(key);
}

std::shared_ptr<gfx::Image> ImageResource::QVImageNamed(std::string_view name) { return imageForKey(name); }

std::shared_ptr<gfx::Image> ImageResource::QVEmotionWithName(std::string_view name) {
    if (name.empty()) return nullptr;
    return imageNamed("skin_common.bundle/Images/emotions/" + std::string(name));
}

std::shared_ptr<gfx::Image> ImageResource::imageForKeyInBundle(std::string_view key, const base::Bundle& bundle) {
    if (key.empty()) return nullptr;
    auto scaled = BundleQVAdd::pathForScaledResource(bundle, key, "png", "Images");
    if (!scaled) scaled = BundleQVAdd::pathForScaledResource(bundle, key, "jpg", "Images");
    if (scaled) return imageFromFile(scaled);
    if (auto emotion = bundle.pathForResource(key, "png", "Images/emotions")) return imageFromFile(emotion);
    if (auto jpeg = bundle.pathForResource(key, "jpg", "Images")) return imageFromFile(jpeg);
    const std::string doubled = std::string(key) + "@2x";
    auto top = bundle.pathForResource(doubled, "png");
    if (!top) top = bundle.pathForResource(doubled, "jpg");
    return imageFromFile(top);
}

std::shared_ptr<gfx::Image> ImageResource::imageNamed(std::string_view path) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<gfx::Image>, std::less<>> cache;
    {
        std::lock_guard lock(mutex);
        if (auto found = cache.find(path); found != cache.end()) return found->second;
    }
    const std::filesystem::path relative(path);
    auto file = base::Bundle::main()->pathForImage(relative.filename().string(), relative.parent_path().string());
    auto image = file ? imageFromFile(file->path) : nullptr;
    if (image) {
        std::lock_guard lock(mutex);
        cache.emplace(std::string(path), image);
    }
    return image;
}
