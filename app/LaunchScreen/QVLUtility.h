#pragma once
// What the launch-screen classes share: device and orientation texts, the
// launch image of this screen, typed dictionary reads, the skip and start
// buttons, the launch-ad request, image caching and the 64-bit hash fold.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/NetWork/BaseRequest.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Error.h"
#include "platform/base/MutableArray.h"

namespace gfx {
class Image;
}
namespace ui {
class Button;
}

class QVLUtility {
public:
    QVLUtility() = delete;

    // Interface orientations as the launch images name them.
    static constexpr std::int64_t kOrientationPortrait = 1;
    static constexpr std::int64_t kOrientationPortraitUpsideDown = 2;

    // NSFoundation
    // "" on a pad; else the screen's height in points ("667h").
    static std::string deviceSubtype();
    // "portrait" for 1 and 2, "landscape" otherwise.
    static std::string orientationStringWithNumber(std::int64_t orientation);
    // Adds only a present object to a mutable array.
    static void arrayAddObject(const std::shared_ptr<base::MutableArray>& array, const base::ObjectPtr& object);
    // The value for the key when present and a T, else the default.
    template <class T>
    static std::shared_ptr<T> dictionaryObjectForKey(const base::Dictionary* dictionary, std::string_view key,
                                                     std::shared_ptr<T> defaultValue = nullptr) {
        if (!dictionary) return defaultValue;
        auto typed = std::dynamic_pointer_cast<T>(dictionary->objectForKey(key));
        return typed ? typed : defaultValue;
    }

    // NSBundle
    // The portrait launch image file for this screen, at the best scale there is.
    static std::optional<std::filesystem::path> qv_ls_launchImagePath();
    // The "UILaunchImageName" of the last "UILaunchImages" entry whose size is
    // exactly the screen's and whose orientation matches; nothing otherwise.
    static std::optional<std::string> launchImageNameWithOrientation(std::int64_t orientation);
    // "{375, 667}" and the like; nothing when unreadable.
    static std::optional<std::pair<double, double>> sizeFromString(std::string_view text);

    // UIKit
    static std::shared_ptr<ui::Button> skipButton();
    static std::shared_ptr<ui::Button> startButton();

    // NetWork
    using AdvertisementCompletion =
        std::function<void(const std::shared_ptr<const base::Dictionary>& data, const std::optional<base::Error>& error)>;
    // GET "v1/start/ads" with "sign": the token string, or "-1" without one.
    static BaseRequest::Pointer fetchLaunchScreenAdvertisementWithTokenString(const std::optional<std::string>& tokenString,
                                                                             AdvertisementCompletion completion);
    // Downloads the picture into the image cache; the completion gets it (null on failure).
    static void cacheImageWithURL(const std::string& url,
                                  std::function<void(std::shared_ptr<gfx::Image>)> completion = {});

    // Hash
    static std::uint64_t hashWithLong(std::uint64_t value);
    static std::uint64_t hashWithIntegerAndInteger(std::uint64_t a, std::uint64_t b);
    static std::uint64_t hashWithIntegerArray(std::span<const std::uint64_t> values);
};
