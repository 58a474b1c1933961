#pragma once

// The gift catalogue: its sign in the preferences and every part of it in a
// keyed-archive file of its own under Documents/v2/<part>/giftObject_<key>,
// read again on every lookup. Gift images are kept decoded by the MD5 of
// their URL until a memory warning. Main thread only.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Error.h"
#include "platform/base/Object.h"
#include "platform/base/ObserverToken.h"

namespace base {
class Array;
} // namespace base
namespace gfx {
class Image;
}

class BaseRequest;
class GiftObject;

class GiftCacheManager {
public:
    static constexpr std::string_view kGiftSubPath = "gift";
    static constexpr std::string_view kSegmentSubPath = "giftSegmentConfig";
    static constexpr std::string_view kSectionSubPath = "giftConfigure";

    using Failed = std::function<void(const base::Error&)>;
    using SignBlock = std::function<void(const std::string& sign)>;
    using ConfigureBlock = std::function<void(const base::ObjectPtr& always_null)>;
    using ImageBlock = std::function<void(const std::shared_ptr<gfx::Image>& image)>;

    // Over the app's Documents folder (looked up on every use).
    static GiftCacheManager& shareInstance();
    // Over another Documents folder (scratch folders of tests and fuzzing).
    explicit GiftCacheManager(std::optional<std::filesystem::path> documentRoot = std::nullopt);
    ~GiftCacheManager();
    GiftCacheManager(const GiftCacheManager&) = delete;
    GiftCacheManager& operator=(const GiftCacheManager&) = delete;

    // GET "v2/gift/sign": the reply's "sign" ("" when missing).
    std::shared_ptr<BaseRequest> getGiftSign(SignBlock success, Failed failed);
    // GET "v2/gift/get": stores the catalogue, then success(nullptr).
    std::shared_ptr<BaseRequest> getGiftConfigure(ConfigureBlock success, Failed failed);
    // The check run at start-up and when a room is bound: the sign first
    // when one is stored, the catalogue when it differs or none is stored.
    void checkGiftConfigure();

    // Writes every member of a catalogue reply that has a usable key and the
    // expected kind; the sign ("" when missing) is stored only when every one
    // of them was written. Returns whether the sign was stored.
    bool storeGiftConfigure(const base::ObjectPtr& data);

    std::shared_ptr<GiftObject> getGiftObjectForkey(std::string_view key) const;
    std::shared_ptr<base::Array> getGiftsSegmentInfoArray(std::string_view key) const;
    std::shared_ptr<base::Array> getGiftsSectionObjectArray(std::string_view showId) const;

    bool setGiftObjectToFile(const base::ObjectPtr& object, std::string_view key, std::string_view subPath) const;
    base::ObjectPtr giftObjectInFileForKey(std::string_view key, std::string_view subPath) const;
    // Null for a key that may not name a file ([A-Za-z0-9_-]{1,64}) or an unknown part.
    std::optional<std::filesystem::path> giftDataFilePathForKey(std::string_view key, std::string_view subPath) const;
    static bool isUsableKey(std::string_view key);

    // Memory, then the image library's disk cache, then a download that
    // retries failed URLs; a failed download calls nothing.
    void getGiftImageForKey(const std::optional<std::string>& url, ImageBlock complete);
    void clearImageCache() { giftImagesCache_.clear(); }
    std::size_t cachedImageCount() const { return giftImagesCache_.size(); }

private:
    std::filesystem::path documentRoot() const;

    std::optional<std::filesystem::path> documentRoot_;
    std::map<std::string, std::shared_ptr<gfx::Image>, std::less<>> giftImagesCache_;
    base::ObserverToken memoryWarning_;
    // Downloads finish after a manager made for a while (tests, fuzzing) may be
    // gone: their completions look here first (both on the main thread).
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
