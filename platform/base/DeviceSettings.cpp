#include "platform/base/DeviceSettings.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include <spdlog/spdlog.h>

#include "platform/base/AppFolders.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/PropertyList.h"
#include "platform/base/String.h"

namespace base {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kErrorDomain = "base.DeviceSettings";
constexpr double kLargestScreen = 100000;  // points; anything past it is a typo
constexpr double kLargestScale = 16;

struct AuthorizationName {
    std::string_view name;
    CameraAuthorization value;
};
constexpr AuthorizationName authorizationNames[] = {
    {"notDetermined", CameraAuthorization::notDetermined},
    {"restricted", CameraAuthorization::restricted},
    {"denied", CameraAuthorization::denied},
    {"authorized", CameraAuthorization::authorized},
};

std::optional<double> parseNumber(std::string_view text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool validLength(double value, double largest) { return std::isfinite(value) && value > 0 && value <= largest; }

// "375x667" (or with X or ×).
std::optional<std::pair<double, double>> parseScreen(std::string_view text) {
    for (std::string_view separator : {"x", "X", "×"}) {
        auto at = text.find(separator);
        if (at == std::string_view::npos) continue;
        auto width = parseNumber(text.substr(0, at));
        auto height = parseNumber(text.substr(at + separator.size()));
        if (width && height) return std::pair{*width, *height};
        return std::nullopt;
    }
    return std::nullopt;
}

void collectProblem(std::string& problems, std::string problem) {
    if (!problems.empty()) problems += "; ";
    problems += problem;
}

Result<void> resultFrom(const std::string& problems, std::int64_t code) {
    if (problems.empty()) return {};
    return Error(std::string(kErrorDomain), code, problems);
}

} // namespace

std::string_view cameraAuthorizationName(CameraAuthorization value) {
    for (const auto& entry : authorizationNames)
        if (entry.value == value) return entry.name;
    return "notDetermined";
}

std::optional<CameraAuthorization> cameraAuthorizationFromName(std::string_view name) {
    for (const auto& entry : authorizationNames)
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

DeviceSettings& DeviceSettings::shared() {
    static DeviceSettings settings;
    return settings;
}

std::string DeviceSettings::modelIdentifier() const {
    std::lock_guard lock(mutex_);
    return modelIdentifier_;
}
std::string DeviceSettings::systemName() const {
    std::lock_guard lock(mutex_);
    return systemName_;
}
std::string DeviceSettings::systemVersion() const {
    std::lock_guard lock(mutex_);
    return systemVersion_;
}
double DeviceSettings::screenWidth() const {
    std::lock_guard lock(mutex_);
    return screenWidth_;
}
double DeviceSettings::screenHeight() const {
    std::lock_guard lock(mutex_);
    return screenHeight_;
}
double DeviceSettings::scale() const {
    std::lock_guard lock(mutex_);
    return scale_;
}
CameraAuthorization DeviceSettings::cameraAuthorization() const {
    std::lock_guard lock(mutex_);
    return cameraAuthorization_;
}

void DeviceSettings::setModelIdentifier(std::string value) {
    std::lock_guard lock(mutex_);
    modelIdentifier_ = std::move(value);
}
void DeviceSettings::setSystemName(std::string value) {
    std::lock_guard lock(mutex_);
    systemName_ = std::move(value);
}
void DeviceSettings::setSystemVersion(std::string value) {
    std::lock_guard lock(mutex_);
    systemVersion_ = std::move(value);
}
bool DeviceSettings::setScreenSize(double width, double height) {
    if (!validLength(width, kLargestScreen) || !validLength(height, kLargestScreen)) return false;
    std::lock_guard lock(mutex_);
    screenWidth_ = width;
    screenHeight_ = height;
    return true;
}
bool DeviceSettings::setScale(double value) {
    if (!validLength(value, kLargestScale)) return false;
    std::lock_guard lock(mutex_);
    scale_ = value;
    return true;
}
void DeviceSettings::setCameraAuthorization(CameraAuthorization value) {
    std::lock_guard lock(mutex_);
    cameraAuthorization_ = value;
}

std::optional<std::string> DeviceSettings::setting(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto found = settings_.find(name);
    if (found == settings_.end()) return std::nullopt;
    return found->second;
}
void DeviceSettings::setSetting(std::string name, std::string value) {
    std::lock_guard lock(mutex_);
    settings_.insert_or_assign(std::move(name), std::move(value));
}
void DeviceSettings::removeSetting(std::string_view name) {
    std::lock_guard lock(mutex_);
    if (auto found = settings_.find(name); found != settings_.end()) settings_.erase(found);
}

fs::path DeviceSettings::defaultFilePath() { return AppFolders::preferences() / "device.plist"; }

Result<void> DeviceSettings::loadFile(const fs::path& path) {
    auto read = PropertyList::readFile(path);
    if (!read) return read.error();
    auto dictionary = as<Dictionary>(*read);
    if (!dictionary)
        return Error(std::string(kErrorDomain), 1, path.string() + " does not hold a dictionary");

    std::string problems;
    auto stringValue = [&](const ObjectPtr& value, const std::string& key) -> std::optional<std::string> {
        if (auto text = as<String>(value)) return text->utf8();
        collectProblem(problems, key + " must be a string");
        return std::nullopt;
    };
    auto numberValue = [&](const ObjectPtr& value, const std::string& key) -> std::optional<double> {
        if (auto number = as<Number>(value); number && !number->isBool()) return number->doubleValue();
        collectProblem(problems, key + " must be a number");
        return std::nullopt;
    };

    std::optional<double> width, height;
    dictionary->enumerateKeysAndObjects([&](const ObjectPtr& keyObject, const ObjectPtr& value, bool&) {
        auto keyText = as<String>(keyObject);
        if (!keyText) return;
        const std::string& key = keyText->utf8();
        if (key == "modelIdentifier") {
            if (auto text = stringValue(value, key)) setModelIdentifier(*text);
        } else if (key == "systemName") {
            if (auto text = stringValue(value, key)) setSystemName(*text);
        } else if (key == "systemVersion") {
            if (auto text = stringValue(value, key)) setSystemVersion(*text);
        } else if (key == "screenWidth") {
            width = numberValue(value, key);
        } else if (key == "screenHeight") {
            height = numberValue(value, key);
        } else if (key == "scale") {
            if (auto number = numberValue(value, key); number && !setScale(*number))
                collectProblem(problems, "scale out of range");
        } else if (key == "cameraAuthorization") {
            auto text = stringValue(value, key);
            auto authorization = text ? cameraAuthorizationFromName(*text) : std::nullopt;
            if (authorization) setCameraAuthorization(*authorization);
            else if (text) collectProblem(problems, "cameraAuthorization \"" + *text + "\" is not known");
        } else if (auto text = as<String>(value)) {
            setSetting(key, text->utf8());
        } else if (auto number = as<Number>(value)) {
            setSetting(key, number->isBool() ? (number->boolValue() ? "true" : "false") : number->stringValue());
        } else {
            collectProblem(problems, key + " must be a string, number or boolean");
        }
    });
    if (width || height) {
        if (!setScreenSize(width.value_or(screenWidth()), height.value_or(screenHeight())))
            collectProblem(problems, "screen size out of range");
    }
    return resultFrom(problems, 2);
}

Result<void> DeviceSettings::applyArguments(int argc, const char* const* argv) {
    std::string problems;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i] ? argv[i] : "";
        std::string_view name = argument;
        std::optional<std::string_view> value;
        if (auto equals = argument.find('='); argument.starts_with("--") && equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        bool known = name == "--scale" || name == "--screen" || name == "--model" || name == "--system-version" ||
                     name == "--camera" || name == "--microphone" || name == "--camera-picture" ||
                     name == "--camera-access" || name == "--microphone-access" || name == "--photo-library";
        if (!known) continue;
        if (!value) {
            if (i + 1 >= argc || !argv[i + 1]) {
                collectProblem(problems, std::string(name) + " needs a value");
                continue;
            }
            value = argv[++i];
        }
        if (name == "--scale") {
            auto number = parseNumber(*value);
            if (!number || !setScale(*number)) collectProblem(problems, "--scale " + std::string(*value) + " is not a scale");
        } else if (name == "--screen") {
            auto size = parseScreen(*value);
            if (!size || !setScreenSize(size->first, size->second))
                collectProblem(problems, "--screen " + std::string(*value) + " is not WIDTHxHEIGHT in points");
        } else if (name == "--model") {
            if (value->empty()) collectProblem(problems, "--model needs a value");
            else setModelIdentifier(std::string(*value));
        } else if (name == "--camera" || name == "--microphone") {
            // The capture devices by name ("none" for no device), kept as the
            // settings "camera" and "microphone".
            if (value->empty()) collectProblem(problems, std::string(name) + " needs a value");
            else setSetting(std::string(name.substr(2)), std::string(*value));
        } else if (name == "--camera-picture" || name == "--photo-library") {
            // The picture the camera takes, and the folder the photo library reads.
            if (value->empty()) collectProblem(problems, std::string(name) + " needs a value");
            else setSetting(name == "--camera-picture" ? "cameraPicture" : "photoLibrary", std::string(*value));
        } else if (name == "--camera-access") {
            // "granted" or "denied" (or a permission name as the settings file has them).
            auto access = *value == "granted" ? std::optional(CameraAuthorization::authorized)
                                              : cameraAuthorizationFromName(*value);
            if (access) setCameraAuthorization(*access);
            else collectProblem(problems, "--camera-access " + std::string(*value) + " is not granted or denied");
        } else if (name == "--microphone-access") {
            // The record permission, kept as the setting "microphoneAuthorization".
            auto access = *value == "granted" ? std::optional(CameraAuthorization::authorized)
                                              : cameraAuthorizationFromName(*value);
            if (access) setSetting("microphoneAuthorization", std::string(cameraAuthorizationName(*access)));
            else collectProblem(problems, "--microphone-access " + std::string(*value) + " is not granted or denied");
        } else {
            if (value->empty()) collectProblem(problems, "--system-version needs a value");
            else setSystemVersion(std::string(*value));
        }
    }
    return resultFrom(problems, 3);
}

void DeviceSettings::configure(int argc, const char* const* argv) {
    fs::path file = defaultFilePath();
    std::error_code ec;
    if (fs::exists(file, ec)) {
        if (auto loaded = loadFile(file); !loaded)
            spdlog::warn("device settings {}: {}", file.string(), loaded.error().localizedDescription());
    }
    if (auto applied = applyArguments(argc, argv); !applied)
        spdlog::warn("device settings: {}", applied.error().localizedDescription());
}

} // namespace base
