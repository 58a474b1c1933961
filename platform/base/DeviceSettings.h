#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.h"

namespace base {

enum class CameraAuthorization { notDetermined, restricted, denied, authorized };

// "notDetermined", "restricted", "denied", "authorized".
std::string_view cameraAuthorizationName(CameraAuthorization value);
std::optional<CameraAuthorization> cameraAuthorizationFromName(std::string_view name);

// What the device reports about itself: the model and system the server sees,
// the screen the window imitates, the camera permission, and named settings
// later layers add. Defaults describe a 4.7-inch phone; a settings file and the
// command line override them. Reads and writes are thread-safe.
class DeviceSettings {
public:
    static DeviceSettings& shared();

    DeviceSettings() = default;
    DeviceSettings(const DeviceSettings&) = delete;
    DeviceSettings& operator=(const DeviceSettings&) = delete;

    std::string modelIdentifier() const;
    std::string systemName() const;
    std::string systemVersion() const;
    double screenWidth() const;   // points
    double screenHeight() const;  // points
    double scale() const;         // pixels per point
    CameraAuthorization cameraAuthorization() const;

    void setModelIdentifier(std::string value);
    void setSystemName(std::string value);
    void setSystemVersion(std::string value);
    // Both must be positive; refused (false) otherwise.
    bool setScreenSize(double width, double height);
    bool setScale(double value);
    void setCameraAuthorization(CameraAuthorization value);

    // Settings later layers define, by name.
    std::optional<std::string> setting(std::string_view name) const;
    void setSetting(std::string name, std::string value);
    void removeSetting(std::string_view name);

    // Reads an XML property list whose top level is a dictionary. Known keys:
    // modelIdentifier, systemName, systemVersion (strings), screenWidth,
    // screenHeight, scale (numbers), cameraAuthorization (a name as above);
    // every other key becomes a named setting (strings as they are, numbers and
    // booleans in text). Bad values are skipped and reported in the error; the
    // good ones still apply.
    Result<void> loadFile(const std::filesystem::path& path);

    // The settings file below the data root, Library/Preferences/device.plist,
    // when it exists.
    static std::filesystem::path defaultFilePath();

    // Understands --scale N, --screen WxH, --model ID, --system-version V and
    // the capture devices --camera NAME and --microphone NAME (named settings),
    // --camera-picture FILE and --photo-library DIR (the settings "cameraPicture"
    // and "photoLibrary"), --microphone-access (the setting
    // "microphoneAuthorization", a permission name) and --camera-access granted|denied
    // (also as --name=value) and ignores every other argument. A bad value is
    // skipped and reported in the error.
    Result<void> applyArguments(int argc, const char* const* argv);

    // The start-up sequence: the default settings file if present, then the
    // command line. Problems are logged, never fatal.
    void configure(int argc, const char* const* argv);

private:
    mutable std::mutex mutex_;
    std::string modelIdentifier_ = "iPhone7,2";
    std::string systemName_ = "iPhone OS";
    std::string systemVersion_ = "9.3";
    double screenWidth_ = 375;
    double screenHeight_ = 667;
    double scale_ = 2;
    CameraAuthorization cameraAuthorization_ = CameraAuthorization::authorized;
    std::map<std::string, std::string, std::less<>> settings_;
};

} // namespace base
