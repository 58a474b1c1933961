#include "app/Room/Gift/GiftCacheManager.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Gift/GiftSegmentInfo.h"
#include "app/Room/Gift/GiftsSectionObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/AppEvent.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/MutableArray.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/webimage/ImageManager.h"

namespace {

const std::vector<std::string>& giftCacheAllowedClasses() {
    static const std::vector<std::string> classes = {"GiftObject", "GiftSegmentInfo", "GiftsSectionObject"};
    return classes;
}

bool giftCacheIsKnownPart(std::string_view subPath) {
    return subPath == GiftCacheManager::kGiftSubPath || subPath == GiftCacheManager::kSegmentSubPath ||
           subPath == GiftCacheManager::kSectionSubPath;
}

std::string giftCacheKeyText(const base::ObjectPtr& key) {
    auto text = std::dynamic_pointer_cast<base::String>(key);
    return text ? text->utf8() : std::string();
}

// Logged keys are cut short: a hostile reply may send anything.
std::string giftCacheLoggable(std::string_view key) {
    std::string shown(key.substr(0, 80));
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return shown;
}

// An array of models from an array of dictionaries; null when the value is
// not an array or holds something else.
template <class Model>
std::shared_ptr<base::MutableArray> giftCacheModels(const base::ObjectPtr& value) {
    auto elements = std::dynamic_pointer_cast<base::Array>(value);
    if (!elements) return nullptr;
    auto models = base::MutableArray::make();
    for (const auto& element : *elements) {
        auto model = Model::initWithDic(element);
        if (!model) return nullptr;
        models->addObject(model);
    }
    return models;
}

// A catalogue archive is a few hundred bytes; anything past this is not one.
constexpr std::size_t kGiftCacheMaxFileBytes = std::size_t{1} << 20;

// The file's bytes in one read where it fits (a lookup is mostly system
// calls): a regular file that reads short has ended. Links are not followed.
// The bytes go into `bytes`, whose room is kept from one lookup to the next.
bool giftCacheReadFile(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    bytes.resize(std::max<std::size_t>(bytes.capacity(), 4096));
    std::size_t used = 0;
    for (;;) {
        const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        const std::size_t asked = bytes.size() - used;
        used += static_cast<std::size_t>(got);
        if (static_cast<std::size_t>(got) < asked) break;
        if (bytes.size() >= kGiftCacheMaxFileBytes) {
            ::close(fd);
            return false;
        }
        bytes.resize(bytes.size() * 2);
    }
    ::close(fd);
    bytes.resize(used);
    return true;
}

} // namespace

GiftCacheManager& GiftCacheManager::shareInstance() {
    static GiftCacheManager manager;
    return manager;
}

GiftCacheManager::GiftCacheManager(std::optional<std::filesystem::path> documentRoot)
    : documentRoot_(std::move(documentRoot)) {
    memoryWarning_ = base::NotificationCenter::defaultCenter().addObserver(
        base::ApplicationDidReceiveMemoryWarningNotification, nullptr,
        [this](const base::Notification&) { clearImageCache(); });
}

GiftCacheManager::~GiftCacheManager() = default;

std::filesystem::path GiftCacheManager::documentRoot() const {
    return documentRoot_ ? *documentRoot_ : ToolsHelper::documentPath();
}

std::shared_ptr<BaseRequest> GiftCacheManager::getGiftSign(SignBlock success, Failed failed) {
    return BaseRequest::sendGetRequestWithMethod(
        "v2/gift/sign", nullptr,
        [success = std::move(success), failed = std::move(failed)](
            const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            if (error) {
                if (failed) failed(*error);
                return;
            }
            auto sign = stringForKey(ModelValueDictionary(data), "sign", base::String::make());
            if (success) success(sign ? sign->utf8() : std::string());
        });
}

std::shared_ptr<BaseRequest> GiftCacheManager::getGiftConfigure(ConfigureBlock success, Failed failed) {
    return BaseRequest::sendGetRequestWithMethod(
        "v2/gift/get", nullptr,
        [this, alive = std::weak_ptr<bool>(alive_), success = std::move(success), failed = std::move(failed)](
            const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            if (alive.expired()) return;
            if (error) {
                if (failed) failed(*error);
                return;
            }
            storeGiftConfigure(data);
            if (success) success(nullptr);
        });
}

void GiftCacheManager::checkGiftConfigure() {
    auto stored = UserGlobalSetting::currentGiftSign();
    const std::string storedSign = stored ? stored->utf8() : std::string();
    if (storedSign.empty()) {
        getGiftConfigure(nullptr, nullptr);
        return;
    }
    getGiftSign(
        [this, alive = std::weak_ptr<bool>(alive_), storedSign](const std::string& sign) {
            if (!alive.expired() && sign != storedSign) getGiftConfigure(nullptr, nullptr);
        },
        nullptr);
}

bool GiftCacheManager::storeGiftConfigure(const base::ObjectPtr& data) {
    const ModelValueDictionary reply(data);
    if (!reply.get()) {
        spdlog::warn("gift catalogue: the reply is not a dictionary; nothing stored");
        return false;
    }
    bool everyWrite = true;
    const auto storeMembers = [&](std::string_view member, std::string_view subPath, auto build) {
        auto members = qv_objectForKey<base::Dictionary>(reply, member);
        if (!members) {
            if (qv_objectForKey<base::Object>(reply, member)) spdlog::warn("gift catalogue: \"{}\" is not a dictionary", member);
            return;
        }
        for (const auto& [key, value] : members->entries()) {
            const std::string name = giftCacheKeyText(key);
            if (!isUsableKey(name)) {
                spdlog::warn("gift catalogue: skipped the {} member \"{}\": not a usable key", member,
                             giftCacheLoggable(name));
                continue;
            }
            base::ObjectPtr model = build(value);
            if (!model) {
                spdlog::warn("gift catalogue: skipped the {} member \"{}\": not of the expected kind", member, name);
                continue;
            }
            if (!setGiftObjectToFile(model, name, subPath)) everyWrite = false;
        }
    };
    storeMembers("multiConf", kSegmentSubPath,
                 [](const base::ObjectPtr& value) -> base::ObjectPtr { return giftCacheModels<GiftSegmentInfo>(value); });
    storeMembers("gifts", kGiftSubPath,
                 [](const base::ObjectPtr& value) -> base::ObjectPtr { return GiftObject::initWithDic(value); });
    storeMembers("show", kSectionSubPath, [](const base::ObjectPtr& value) -> base::ObjectPtr {
        return giftCacheModels<GiftsSectionObject>(value);
    });
    if (!everyWrite) {
        // The old sign stays, so the next check fetches the catalogue again.
        spdlog::warn("gift catalogue: some files were not written; the sign is kept for a retry");
        return false;
    }
    auto sign = stringForKey(reply, "sign", base::String::make());
    UserGlobalSetting::setCurrentGiftSign(sign ? sign : base::String::make());
    return true;
}

std::shared_ptr<GiftObject> GiftCacheManager::getGiftObjectForkey(std::string_view key) const {
    return std::dynamic_pointer_cast<GiftObject>(giftObjectInFileForKey(key, kGiftSubPath));
}

std::shared_ptr<base::Array> GiftCacheManager::getGiftsSegmentInfoArray(std::string_view key) const {
    return std::dynamic_pointer_cast<base::Array>(giftObjectInFileForKey(key, kSegmentSubPath));
}

std::shared_ptr<base::Array> GiftCacheManager::getGiftsSectionObjectArray(std::string_view showId) const {
    return std::dynamic_pointer_cast<base::Array>(giftObjectInFileForKey(showId, kSectionSubPath));
}

bool GiftCacheManager::isUsableKey(std::string_view key) {
    if (key.empty() || key.size() > 64) return false;
    for (char c : key) {
        const bool usable = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                            c == '-';
        if (!usable) return false;
    }
    return true;
}

std::optional<std::filesystem::path> GiftCacheManager::giftDataFilePathForKey(std::string_view key,
                                                                              std::string_view subPath) const {
    if (!isUsableKey(key) || !giftCacheIsKnownPart(subPath)) return std::nullopt;
    return documentRoot() / "v2" / std::string(subPath) / ("giftObject_" + std::string(key));
}

bool GiftCacheManager::setGiftObjectToFile(const base::ObjectPtr& object, std::string_view key,
                                           std::string_view subPath) const {
    auto path = giftDataFilePathForKey(key, subPath);
    if (!path || !object) return false;
    std::error_code error;
    std::filesystem::create_directories(path->parent_path(), error);
    if (error || !std::filesystem::is_directory(path->parent_path(), error)) return false;
    auto written = base::KeyedArchiver::archiveRootObjectToFile(object, *path);
    if (!written) spdlog::warn("gift catalogue: writing the {} file of \"{}\" failed", subPath, key);
    return static_cast<bool>(written);
}

base::ObjectPtr GiftCacheManager::giftObjectInFileForKey(std::string_view key, std::string_view subPath) const {
    if (!isUsableKey(key) || !giftCacheIsKnownPart(subPath)) return nullptr;
    // The same path as giftDataFilePathForKey, built as plain text: lookups are hot.
    std::string path = documentRoot().native();
    path.append("/v2/").append(subPath).append("/giftObject_").append(key);
    // One buffer a thread: a lookup allocates only the objects it decodes.
    thread_local std::string bytes;
    if (!giftCacheReadFile(path, bytes)) return nullptr;
    auto root = base::KeyedUnarchiver::unarchivedObject(bytes, giftCacheAllowedClasses());
    if (bytes.capacity() > 64 * 1024) std::string().swap(bytes);  // an odd large file keeps no memory
    return root.ok() ? root.value() : nullptr;
}

void GiftCacheManager::getGiftImageForKey(const std::optional<std::string>& url, ImageBlock complete) {
    if (url) {
        auto cached = giftImagesCache_.find(md5(*url));
        if (cached != giftImagesCache_.end()) {
            if (complete) complete(cached->second);
            return;
        }
    }
    if (!url) return;
    auto& library = webimage::ImageManager::shared();
    const std::string digest = md5(*url);
    if (library.diskImageExists(library.cacheKey(*url))) {
        if (auto image = library.imageFromDiskCache(library.cacheKey(*url))) {
            giftImagesCache_[digest] = image;
            if (complete) complete(image);
            return;
        }
    }
    library.loadImage(*url, webimage::ImageManager::RetryFailed,
                      [this, alive = std::weak_ptr<bool>(alive_), digest, complete = std::move(complete)](
                          std::shared_ptr<gfx::Image> image, std::optional<base::Error>, webimage::CacheKind,
                          const std::string&) {
                          if (!image || alive.expired()) return;
                          giftImagesCache_[digest] = image;
                          if (complete) complete(image);
                      });
}
