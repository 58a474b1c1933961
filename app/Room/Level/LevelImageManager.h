#pragma once

// Level badges: the skin cache, then the downloaded pack of the kind, then
// the built-in skin image ("level_<n>" for user levels, "alevel_<n>" for
// anchor levels, type 0). Packs are zips of flat "<level>.png|jpg" files
// installed under Documents/LevelResouceImage/<kind>/, their version (sign)
// kept in the user defaults.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Error.h"
#include "platform/base/Object.h"

namespace gfx {
class Image;
}
class BaseRequest;

class LevelImageManager {
public:
    LevelImageManager() = delete;

    static constexpr std::string_view kRootFolder = "LevelResouceImage";
    static constexpr std::string_view kUserSignKey = "User_Sign_Key";
    static constexpr std::string_view kAnchorSignKey = "Anchor_Sign_Key";
    static constexpr std::int64_t kMaxPackLevel = 9999;

    using Completion = std::function<void(const base::ObjectPtr& data)>;
    using Failed = std::function<void(const base::Error&)>;
    // Told on the main queue whether a pack was installed (tests and the start-up log).
    using Installed = std::function<void(bool installed)>;

    // Null for a level below 1.
    static std::shared_ptr<gfx::Image> getLevelImage(std::int64_t level, std::int64_t type);
    // The pack file of a level (PNG before JPEG); null when there is none.
    static std::optional<std::filesystem::path> getImagePath(std::int64_t type, std::int64_t level);

    // Downloads and installs a pack; an empty or non-http(s) link does nothing.
    // A pack that fails to download or unpack, or holds no level image, is
    // not installed: its zip is removed and its sign not stored.
    static void DownloadLevelImageZip(std::string_view link, std::int64_t type, std::string_view sign,
                                      Installed installed = {});
    // The anchor pack, then the user pack.
    static void checkUpdateLevelImage();
    static void checkLevelImageByType(std::int64_t type, Installed installed = {});
    // GET "v1/level/user" or "v1/level/anchor" with "sign".
    static std::shared_ptr<BaseRequest> sendGetLevelImage(std::int64_t type, std::string_view sign,
                                                          Completion completion, Failed failed);

    static std::string_view kindName(std::int64_t type) { return type == 0 ? "anchor" : "user"; }
    static std::string_view signKey(std::int64_t type) { return type == 0 ? kAnchorSignKey : kUserSignKey; }
    static std::string imageKey(std::int64_t type, std::int64_t level);
    // The stored sign, "-1" when none.
    static std::string storedSign(std::int64_t type);

    // Moves the pack's top-level "<level>.png|jpg" regular files from an
    // unpacked folder into the kind's folder; everything else stays behind.
    // Returns how many were moved.
    static std::size_t adoptLevelFiles(const std::filesystem::path& staged, const std::filesystem::path& kindFolder);
    static bool isLevelFileName(std::string_view name);
};
