#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/ObserverToken.h"
#include "platform/gfx/Size.h"

namespace base {
class Array;
class MutableDictionary;
} // namespace base
namespace typeset {
class Font;
}
class UserHomeTownObject;

// The app's shared helper: short Chinese texts for counts and prices, display
// widths of mixed Chinese and ASCII text, text sizes in the system font, the
// Documents folder and the per-user archived objects kept below it, the
// imitated device's model and system, and the hometown table.
class ToolsHelper {
public:
    // Created on first use, never released.
    static ToolsHelper& shareInstance();

    // A helper over the given province list (the bundled one for the shared
    // instance); null means none, so every lookup finds nothing.
    explicit ToolsHelper(std::shared_ptr<base::Array> provinces);
    ToolsHelper(const ToolsHelper&) = delete;
    ToolsHelper& operator=(const ToolsHelper&) = delete;

    // The bundle's "hometown.plist": one dictionary per province with
    // "province" and "cities" (each with "cityName" and "cityID").
    const std::shared_ptr<base::Array>& provinces() const { return provinces_; }
    static std::shared_ptr<base::Array> loadBundledProvinces();

    // The hometown of a city code (its decimal text); null when unknown. The
    // table is built at the first lookup and dropped on a memory warning.
    std::shared_ptr<UserHomeTownObject> getHomwTownObjectWithCityCode(std::string_view cityCode);
    void resetHomeTownData();
    void clearHomeTownDataMap();
    std::size_t homeTownCount() const;

    // Read once, then kept: the model identifier and the system version.
    std::string getCurrentSystem();
    std::string getCurrentDevice();

    // Sizes of text in the system font (or `font`), as measured; zero for a
    // text stringIsEmpty calls empty.
    static gfx::Size calculateSize(std::string_view text, double maxWidth, double fontSize);
    static gfx::Size calculateSizeByFont(const std::shared_ptr<const typeset::Font>& font, std::string_view text,
                                         double maxWidth);
    static gfx::Size calculateSize(std::string_view text, gfx::Size containSize, double fontSize);
    static double calculateSingleLineHeight(double fontSize);

    static std::filesystem::path documentPath();
    static std::filesystem::path commonPath();  // Documents/common, created when missing
    static std::filesystem::path persistFileDir();  // Documents/persistDir
    // Documents/persistDir/User_persistence_<userId>_object_<key>
    static std::filesystem::path dataFilePathForKey(std::string_view key, std::int64_t userId);
    // Archives the object there; false when the folder or the file cannot be written.
    static bool setObjectToFile(const base::ObjectPtr& object, std::string_view key, std::int64_t userId);
    // The archived object when its class is among `allowedClasses` (runtime
    // names; plain values always pass); null when missing, damaged or other.
    static base::ObjectPtr objectInFileForKey(std::string_view key, std::int64_t userId,
                                              const std::vector<std::string>& allowedClasses);
    static bool setMissionConfigToFile(const base::ObjectPtr& object);
    static base::ObjectPtr missionConfigObjectInFile(const std::vector<std::string>& allowedClasses);

    // True for null, the null marker, and a text that is empty or only white
    // space and line breaks.
    static bool stringIsEmpty(const base::ObjectPtr& value);
    static bool stringIsEmpty(std::string_view text);

    // 9999, 1万, 1.5万, 12.3万.
    static std::string shortPrice(std::int64_t amount);
    // Also 千万 from ten million and 亿 from a hundred million.
    static std::string shortFansCount(std::int64_t count);
    // Display width: each UTF-16 unit from 32 to 126 counts a half, every other one 1.
    static std::int64_t stringLen(std::string_view text);
    // The text cut before the unit at which its width reaches `length`, with
    // "..." when cut; a text that reaches it only at its last unit stays whole.
    static std::string shortString(std::string_view text, std::int64_t length);
    static bool stringContainsEmoji(std::string_view text);
    // What a name or line from another user shows: control characters removed
    // (a tab or line break reads as a space) and at most `maxWidth` of display
    // width (as stringLen counts it), a longer text cut with "…". Reads no
    // further than it keeps.
    static std::string displayText(std::string_view text, double maxWidth);
    // The caps of what rooms show of others: a chat line, a name, a flying line.
    static constexpr double kShownLineWidth = 60;
    static constexpr double kShownNameWidth = 24;
    static constexpr double kShownDanmakuWidth = 50;
    // Empty once its control characters are removed and white space ignored.
    static bool isBlankLine(std::string_view text);
    // The largest gift count that may be typed for a unit price and a balance.
    static std::int64_t getGiftInputMaxNumber(std::int64_t price, std::int64_t coins);

private:
    std::shared_ptr<base::Array> provinces_;
    mutable std::mutex mutex_;  // the map and the device texts
    std::shared_ptr<base::MutableDictionary> homeTownMap_;
    std::optional<std::string> currentSystem_;
    std::optional<std::string> currentDevice_;
    base::ObserverToken memoryWarning_;
};
