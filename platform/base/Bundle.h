#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Object.h"

namespace base {

class Dictionary;

// A folder of resources the app reads: images, property lists, tables. The
// main bundle is the project's resources/ folder; named sub-bundles are
// "<name>.bundle" folders inside it. Thread-safe.
class Bundle {
public:
    struct Image {
        std::filesystem::path path;
        double scale = 1;  // from the @2x/@3x suffix
    };

    static std::shared_ptr<Bundle> main();
    // Moves the main bundle (tests, packaged runs); an empty path restores the
    // default. Bundles handed out before keep their old folder.
    static void setResourcePath(const std::filesystem::path& path);
    // $QUENVAR_RESOURCES, else the source tree's resources/ folder.
    static std::filesystem::path defaultResourcePath();
    // The main bundle's "<name>.bundle"; null when there is no such folder.
    static std::shared_ptr<Bundle> named(std::string_view name);

    explicit Bundle(std::filesystem::path resourcePath);

    const std::filesystem::path& resourcePath() const { return resourcePath_; }
    // "<name>.bundle" inside this bundle; null when there is no such folder.
    std::shared_ptr<Bundle> bundleNamed(std::string_view name) const;

    // The existing file "<subdirectory>/<name>.<type>" (type may be empty when
    // name carries its extension); nothing when it is missing or the name
    // would leave the bundle.
    std::optional<std::filesystem::path> pathForResource(std::string_view name, std::string_view type = {},
                                                         std::string_view subdirectory = {}) const;

    // The best file for an image name ("foo", "foo.png", "foo.jpg"): the
    // variant for `scale` (the device scale when not given) among foo.png,
    // foo@2x.png and foo@3x.png, else the nearest scale, the larger one on a
    // tie. A name with an explicit "@2x" is looked up as it is.
    std::optional<Image> pathForImage(std::string_view name, std::string_view subdirectory = {},
                                      std::optional<double> scale = std::nullopt) const;

    // Info.plist at the top of the bundle (empty when missing or unreadable).
    std::shared_ptr<const Dictionary> infoDictionary() const;
    ObjectPtr objectForInfoDictionaryKey(std::string_view key) const;
    // CFBundleShortVersionString, CFBundleVersion and CFBundleIdentifier ("" when absent).
    std::string version() const;
    std::string buildNumber() const;
    std::string bundleIdentifier() const;

    // The text for `key` in the string table "<language>.lproj/<table>.strings"
    // (a property list; "Localizable" for an empty table name) of the first
    // language folder that has the table (zh-Hans, Base, en); else `value`
    // when not empty, else the key.
    std::string localizedString(std::string_view key, std::string_view value = {}, std::string_view table = {}) const;

private:
    std::shared_ptr<const Dictionary> stringTable(std::string_view table) const;
    std::string infoString(std::string_view key) const;

    std::filesystem::path resourcePath_;
    mutable std::mutex mutex_;
    mutable std::shared_ptr<const Dictionary> info_;
    mutable std::map<std::string, std::shared_ptr<Bundle>, std::less<>> subBundles_;
    mutable std::map<std::string, std::shared_ptr<const Dictionary>, std::less<>> stringTables_;
};

} // namespace base
