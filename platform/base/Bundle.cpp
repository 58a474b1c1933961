#include "platform/base/Bundle.h"
#include "platform/base/SourceDirectory.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/base/DeviceSettings.h"
#include "platform/base/Dictionary.h"
#include "platform/base/PropertyList.h"
#include "platform/base/String.h"

namespace base {
namespace fs = std::filesystem;

namespace {

std::mutex mainMutex;
std::optional<fs::path> chosenResourcePath;  // guarded by mainMutex
std::shared_ptr<Bundle> mainBundle;          // guarded by mainMutex

bool isRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool isFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// A relative path that stays inside the bundle, or nothing.
std::optional<fs::path> insideBundle(std::string_view subdirectory, std::string_view file) {
    fs::path relative = fs::path(subdirectory) / fs::path(file);
    if (file.empty() || relative.is_absolute()) return std::nullopt;
    fs::path normal = relative.lexically_normal();
    if (normal.empty() || *normal.begin() == "..") return std::nullopt;
    return normal;
}

constexpr std::string_view kImageExtensions[] = {"png", "jpg", "jpeg", "gif", "webp"};

// "foo@2x" -> 2; 0 when the stem carries no scale.
int explicitScale(std::string_view stem) {
    for (int scale : {2, 3}) {
        std::string suffix = "@" + std::to_string(scale) + "x";
        if (stem.size() > suffix.size() && stem.ends_with(suffix)) return scale;
    }
    return 0;
}

// 1, 2, 3 ordered by distance from the wanted scale, larger first on a tie
// (drawing a larger image smaller looks better than the reverse).
std::vector<int> scalesByPreference(double wanted) {
    std::vector<int> scales = {3, 2, 1};
    std::stable_sort(scales.begin(), scales.end(),
                     [wanted](int a, int b) { return std::fabs(a - wanted) < std::fabs(b - wanted); });
    return scales;
}

} // namespace

std::shared_ptr<Bundle> Bundle::main() {
    std::lock_guard lock(mainMutex);
    if (!mainBundle) mainBundle = std::make_shared<Bundle>(chosenResourcePath.value_or(defaultResourcePath()));
    return mainBundle;
}

void Bundle::setResourcePath(const fs::path& path) {
    std::lock_guard lock(mainMutex);
    if (path.empty()) chosenResourcePath.reset();
    else chosenResourcePath = path;
    mainBundle.reset();
}

fs::path Bundle::defaultResourcePath() {
    if (const char* env = std::getenv("QUENVAR_RESOURCES"); env && *env) return env;
    return base::sourceDirectory() / "resources";
}

std::shared_ptr<Bundle> Bundle::named(std::string_view name) { return main()->bundleNamed(name); }

Bundle::Bundle(fs::path resourcePath) : resourcePath_(std::move(resourcePath)) {}

std::shared_ptr<Bundle> Bundle::bundleNamed(std::string_view name) const {
    std::lock_guard lock(mutex_);
    if (auto found = subBundles_.find(name); found != subBundles_.end()) return found->second;
    auto relative = insideBundle({}, std::string(name) + ".bundle");
    if (!relative || !isFolder(resourcePath_ / *relative)) return nullptr;
    auto bundle = std::make_shared<Bundle>(resourcePath_ / *relative);
    subBundles_.emplace(std::string(name), bundle);
    return bundle;
}

std::optional<fs::path> Bundle::pathForResource(std::string_view name, std::string_view type,
                                                std::string_view subdirectory) const {
    if (type.starts_with('.')) type.remove_prefix(1);
    std::string file(name);
    if (!type.empty()) file += "." + std::string(type);
    auto relative = insideBundle(subdirectory, file);
    if (!relative) return std::nullopt;
    fs::path path = resourcePath_ / *relative;
    if (!isRegularFile(path)) return std::nullopt;
    return path;
}

std::optional<Bundle::Image> Bundle::pathForImage(std::string_view name, std::string_view subdirectory,
                                                  std::optional<double> scale) const {
    std::string_view stem = name;
    std::string_view extension = "png";
    if (auto dot = name.rfind('.'); dot != std::string_view::npos) {
        std::string_view given = name.substr(dot + 1);
        if (std::find(std::begin(kImageExtensions), std::end(kImageExtensions), given) != std::end(kImageExtensions)) {
            stem = name.substr(0, dot);
            extension = given;
        }
    }
    if (stem.empty()) return std::nullopt;

    if (int fixed = explicitScale(stem)) {
        auto path = pathForResource(stem, extension, subdirectory);
        if (!path) return std::nullopt;
        return Image{*path, double(fixed)};
    }

    double wanted = scale.value_or(DeviceSettings::shared().scale());
    for (int candidate : scalesByPreference(wanted)) {
        std::string file(stem);
        if (candidate > 1) file += "@" + std::to_string(candidate) + "x";
        if (auto path = pathForResource(file, extension, subdirectory)) return Image{*path, double(candidate)};
    }
    return std::nullopt;
}

std::shared_ptr<const Dictionary> Bundle::infoDictionary() const {
    std::lock_guard lock(mutex_);
    if (info_) return info_;
    fs::path file = resourcePath_ / "Info.plist";
    std::shared_ptr<const Dictionary> info;
    if (isRegularFile(file)) {
        auto read = PropertyList::readFile(file);
        if (!read) spdlog::warn("bundle {}: cannot read Info.plist: {}", resourcePath_.string(), read.error().localizedDescription());
        else if (!(info = as<Dictionary>(*read))) spdlog::warn("bundle {}: Info.plist is not a dictionary", resourcePath_.string());
    }
    info_ = info ? info : Dictionary::make();
    return info_;
}

std::shared_ptr<const Dictionary> Bundle::stringTable(std::string_view table) const {
    std::string name(table.empty() ? std::string_view("Localizable") : table);
    std::lock_guard lock(mutex_);
    if (auto it = stringTables_.find(name); it != stringTables_.end()) return it->second;
    std::shared_ptr<const Dictionary> strings;
    for (const char* language : {"zh-Hans", "Base", "en"}) {
        fs::path file = resourcePath_ / (std::string(language) + ".lproj") / (name + ".strings");
        if (!isRegularFile(file)) continue;
        auto read = PropertyList::readFile(file);
        if (!read) {
            spdlog::warn("bundle {}: cannot read the string table {}: {}", resourcePath_.string(), file.filename().string(),
                         read.error().localizedDescription());
            continue;
        }
        if ((strings = as<Dictionary>(*read))) break;
        spdlog::warn("bundle {}: string table {} is not a dictionary", resourcePath_.string(), name);
    }
    if (!strings) strings = Dictionary::make();
    stringTables_[name] = strings;
    return strings;
}

std::string Bundle::localizedString(std::string_view key, std::string_view value, std::string_view table) const {
    if (auto text = stringTable(table)->objectForKeyAs<String>(key)) return text->utf8();
    return std::string(value.empty() ? key : value);
}

ObjectPtr Bundle::objectForInfoDictionaryKey(std::string_view key) const { return infoDictionary()->objectForKey(key); }

std::string Bundle::infoString(std::string_view key) const {
    auto text = infoDictionary()->objectForKeyAs<String>(key);
    return text ? text->utf8() : std::string();
}

std::string Bundle::version() const { return infoString("CFBundleShortVersionString"); }
std::string Bundle::buildNumber() const { return infoString("CFBundleVersion"); }
std::string Bundle::bundleIdentifier() const { return infoString("CFBundleIdentifier"); }

} // namespace base
