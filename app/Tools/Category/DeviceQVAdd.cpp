#include "app/Tools/Category/DeviceQVAdd.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <utility>

#include "platform/base/AppFolders.h"
#include "platform/base/Class.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Invocation.h"
#include "platform/base/Keychain.h"
#include "platform/base/String.h"
#include "platform/base/SystemInfo.h"
#include "platform/base/Uuid.h"

namespace {

using base::DeviceSettings;

struct ModelName {
    std::string_view identifier;
    std::string_view name;
};

// Checked in order; the first exact match names the model.
constexpr std::array kModelNames = {
    ModelName{"iPhone1,1", "iPhone 1G"},      ModelName{"iPhone1,2", "iPhone 3G"},
    ModelName{"iPhone2,1", "iPhone 3GS"},     ModelName{"iPhone3,1", "iPhone 4 (GSM)"},
    ModelName{"iPhone3,2", "iPhone 4"},       ModelName{"iPhone3,3", "iPhone 4 (CDMA)"},
    ModelName{"iPhone4,1", "iPhone 4S"},      ModelName{"iPhone5,1", "iPhone 5"},
    ModelName{"iPhone5,2", "iPhone 5"},       ModelName{"iPhone5,3", "iPhone 5c"},
    ModelName{"iPhone5,4", "iPhone 5c"},      ModelName{"iPhone6,1", "iPhone 5s"},
    ModelName{"iPhone6,2", "iPhone 5s"},      ModelName{"iPhone7,1", "iPhone 6 Plus"},
    ModelName{"iPhone7,2", "iPhone 6"},       ModelName{"iPod1,1", "iPod 1"},
    ModelName{"iPod2,1", "iPod 2"},           ModelName{"iPod3,1", "iPod 3"},
    ModelName{"iPod4,1", "iPod 4"},           ModelName{"iPod5,1", "iPod 5"},
    ModelName{"iPad1,1", "iPad 1"},           ModelName{"iPad2,1", "iPad 2 (WiFi)"},
    ModelName{"iPad2,2", "iPad 2 (GSM)"},     ModelName{"iPad2,3", "iPad 2 (CDMA)"},
    ModelName{"iPad2,4", "iPad 2"},           ModelName{"iPad2,5", "iPad mini 1"},
    ModelName{"iPad2,6", "iPad mini 1"},      ModelName{"iPad2,7", "iPad mini 1"},
    ModelName{"iPad3,1", "iPad 3 (WiFi)"},    ModelName{"iPad3,2", "iPad 3 (4G)"},
    ModelName{"iPad3,3", "iPad 3 (4G)"},      ModelName{"iPad3,4", "iPad 4"},
    ModelName{"iPad3,5", "iPad 4"},           ModelName{"iPad3,6", "iPad 4"},
    ModelName{"iPad4,1", "iPad Air"},         ModelName{"iPad4,2", "iPad Air"},
    ModelName{"iPad4,3", "iPad Air"},         ModelName{"iPad4,4", "iPad mini 2"},
    ModelName{"iPad4,5", "iPad mini 2"},      ModelName{"iPad4,6", "iPad mini 2"},
    ModelName{"iPad4,7", "iPad mini 3"},      ModelName{"iPad4,8", "iPad mini 3"},
    ModelName{"iPad4,9", "iPad mini 3"},      ModelName{"iPad5,3", "iPad Air 2"},
    ModelName{"iPad5,4", "iPad Air 2"},       ModelName{"i386", "Simulator x86"},
    ModelName{"x86_64", "Simulator x64"},
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::int64_t figureOrMissing(std::optional<std::int64_t> figure) { return figure && *figure >= 0 ? *figure : -1; }

template <class Field>
std::int64_t memoryFigure(Field field) {
    auto memory = base::SystemInfo::memory();
    return memory ? figureOrMissing(field(*memory)) : -1;
}

} // namespace

bool DeviceQVAdd::isPad() {
    static const bool pad = startsWith(machineModel(), "iPad");
    return pad;
}

bool DeviceQVAdd::isSimulator() {
    static const bool simulator = [] {
        auto model = DeviceSettings::shared().setting("model").value_or("");
        return model.find("Simulator") != std::string::npos || machineModel() == "i386" || machineModel() == "x86_64";
    }();
    return simulator;
}

bool DeviceQVAdd::canMakePhoneCalls() {
    // Only the phones among the imitated devices can dial "tel://".
    static const bool canCall = startsWith(machineModel(), "iPhone");
    return canCall;
}

const std::string& DeviceQVAdd::machineModel() {
    static const std::string model = DeviceSettings::shared().modelIdentifier();
    return model;
}

const std::string& DeviceQVAdd::machineModelName() {
    static const std::string name = machineModelNameForIdentifier(machineModel());
    return name;
}

std::string DeviceQVAdd::machineModelNameForIdentifier(std::string_view identifier) {
    for (const auto& row : kModelNames)
        if (row.identifier == identifier) return std::string(row.name);
    return std::string(identifier);
}

// Read at each use: the screen's size is a device setting, which may change
// (another device, a test) after the first caller asked.
gfx::Size DeviceQVAdd::screenSize() {
    const double width = DeviceSettings::shared().screenWidth();
    const double height = DeviceSettings::shared().screenHeight();
    return gfx::Size(std::min(width, height), std::max(width, height));
}

double DeviceQVAdd::systemVersionByFloat() {
    static const double version = systemVersionByFloat(DeviceSettings::shared().systemVersion());
    return version;
}

double DeviceQVAdd::systemVersionByFloat(std::string_view version) {
    return base::String::make(version)->doubleValue();
}

int DeviceQVAdd::compareNumerically(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t aEnd = i, bEnd = j;
            while (aEnd < a.size() && isDigit(a[aEnd])) ++aEnd;
            while (bEnd < b.size() && isDigit(b[bEnd])) ++bEnd;
            // Compare values without converting: drop leading zeros, then the
            // longer run is larger, and equal lengths compare digit by digit.
            std::string_view x = a.substr(i, aEnd - i), y = b.substr(j, bEnd - j);
            while (x.size() > 1 && x.front() == '0') x.remove_prefix(1);
            while (y.size() > 1 && y.front() == '0') y.remove_prefix(1);
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            if (int order = x.compare(y); order != 0) return order < 0 ? -1 : 1;
            i = aEnd;
            j = bEnd;
            continue;
        }
        if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

bool DeviceQVAdd::systemVersionLowerThan(std::string_view version) {
    return !version.empty() && compareNumerically(DeviceSettings::shared().systemVersion(), version) < 0;
}

bool DeviceQVAdd::systemVersionHigherThan(std::string_view version) {
    return !version.empty() && compareNumerically(DeviceSettings::shared().systemVersion(), version) > 0;
}

bool DeviceQVAdd::systemVersionNotHigherThan(std::string_view version) {
    if (version.empty()) return false;
    return DeviceSettings::shared().systemVersion() == version || systemVersionLowerThan(version);
}

bool DeviceQVAdd::systemVersionNotLowerThan(std::string_view version) {
    if (version.empty()) return false;
    return DeviceSettings::shared().systemVersion() == version || systemVersionHigherThan(version);
}

std::int64_t DeviceQVAdd::diskSpace() {
    auto disk = base::SystemInfo::diskSpace(base::AppFolders::dataRoot());
    return disk ? figureOrMissing(disk->total) : -1;
}

std::int64_t DeviceQVAdd::diskSpaceFree() {
    auto disk = base::SystemInfo::diskSpace(base::AppFolders::dataRoot());
    return disk ? figureOrMissing(disk->free) : -1;
}

std::int64_t DeviceQVAdd::diskSpaceUsed() {
    std::int64_t total = diskSpace();
    std::int64_t free = diskSpaceFree();
    if (total < 0 || free < 0 || total < free) return -1;
    return total - free;
}

std::int64_t DeviceQVAdd::memoryTotal() {
    return memoryFigure([](const base::MemoryStatistics& m) { return m.total; });
}

std::int64_t DeviceQVAdd::memoryUsed() {
    return memoryFigure([](const base::MemoryStatistics& m) -> std::optional<std::int64_t> {
        return m.active + m.inactive + m.wired;
    });
}

std::int64_t DeviceQVAdd::memoryFree() {
    return memoryFigure([](const base::MemoryStatistics& m) { return m.free; });
}

std::int64_t DeviceQVAdd::memoryActive() {
    return memoryFigure([](const base::MemoryStatistics& m) { return m.active; });
}

std::int64_t DeviceQVAdd::memoryInactive() {
    return memoryFigure([](const base::MemoryStatistics& m) { return m.inactive; });
}

std::int64_t DeviceQVAdd::memoryWired() {
    return memoryFigure([](const base::MemoryStatistics& m) { return m.wired; });
}

std::int64_t DeviceQVAdd::memoryPurgable() {
    return memoryFigure([](const base::MemoryStatistics& m) { return m.purgeable; });
}

std::optional<std::string> DeviceQVAdd::CPUType() { return CPUTypeForArchitecture(base::SystemInfo::machineArchitecture()); }

std::optional<std::string> DeviceQVAdd::CPUSubtype() {
    return CPUSubtypeForArchitecture(base::SystemInfo::machineArchitecture());
}

std::optional<std::string> DeviceQVAdd::CPUTypeForArchitecture(std::string_view machine) {
    if (machine == "x86_64" || machine == "i386" || machine == "i486" || machine == "i586" || machine == "i686")
        return "X86(64 bit)";
    if (machine == "aarch64" || machine == "arm64" || startsWith(machine, "armv8")) return "ARM(64 bit)";
    if (startsWith(machine, "arm")) return "ARM(32 bit)";
    return std::nullopt;
}

std::optional<std::string> DeviceQVAdd::CPUSubtypeForArchitecture(std::string_view machine) {
    if (CPUTypeForArchitecture(machine) == "X86(64 bit)") return "x86_64";
    if (startsWith(machine, "armv6")) return "armv6";
    if (startsWith(machine, "armv7s")) return "armv7s";
    if (startsWith(machine, "armv7")) return "armv7";
    return std::nullopt;
}

void DeviceQVAdd::cameraAuthorzied(std::function<void()> authorized, std::function<void()> notAuthorized) {
    auto allow = [&authorized] {
        if (authorized) authorized();
    };
    // Systems before 7 asked nobody.
    if (systemVersionByFloat() < 7) return allow();
    switch (DeviceSettings::shared().cameraAuthorization()) {
    case base::CameraAuthorization::authorized:
        return allow();
    case base::CameraAuthorization::restricted:
    case base::CameraAuthorization::denied:
        if (notAuthorized) notAuthorized();
        return;
    case base::CameraAuthorization::notDetermined:
        break;
    }
    // The user answers the system's question later, and the answer arrives elsewhere.
    base::DispatchQueue::global().async(
        [authorized = std::move(authorized), notAuthorized = std::move(notAuthorized)] {
            auto& settings = DeviceSettings::shared();
            bool granted = settings.setting("cameraAccessAnswer").value_or("granted") != "denied";
            settings.setCameraAuthorization(granted ? base::CameraAuthorization::authorized
                                                    : base::CameraAuthorization::denied);
            const auto& block = granted ? authorized : notAuthorized;
            if (block) block();
        });
}

std::optional<std::string> DeviceQVAdd::deviceID() {
    if (const base::Class* sdk = base::Class::named("UMANUtil"); sdk && sdk->classRespondsToSelector("openUDIDString")) {
        if (auto result = base::invoke(*sdk->self(), "openUDIDString")) {
            if (auto text = base::as<base::String>(result.value()); text && !text->utf8().empty()) return text->utf8();
        }
    }
    return storedDeviceID(base::Keychain::shared());
}

std::string DeviceQVAdd::storedDeviceID(base::Keychain& keychain) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (auto stored = keychain.data(kDeviceIDService, kDeviceIDAccount); stored && !stored->empty()) return *stored;
    std::string made = base::makeUuidString();
    // Not stored (a damaged keychain): still an identifier for this call.
    (void)keychain.setData(kDeviceIDService, kDeviceIDAccount, made);
    return made;
}

double DeviceQVAdd::batteryLevel() {
    if (auto setting = base::DeviceSettings::shared().setting("batteryLevel")) {
        char* end = nullptr;
        const double value = std::strtod(setting->c_str(), &end);
        if (end != setting->c_str() && value >= 0 && value <= 1) return value;
    }
    return batteryLevelFromPowerSupply("/sys/class/power_supply");
}

double DeviceQVAdd::batteryLevelFromPowerSupply(const std::string& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::ifstream type(entry.path() / "type");
        std::string kind;
        if (!(type >> kind) || kind != "Battery") continue;
        std::ifstream capacity(entry.path() / "capacity");
        int percent = -1;
        if (capacity >> percent && percent >= 0 && percent <= 100) return percent / 100.0;
    }
    return -1;
}
