#pragma once

// What the app asks of the device it runs on: the imitated phone (model,
// system version, screen, camera permission come from base::DeviceSettings)
// and the real machine's memory, disk and processor figures.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/Size.h"

namespace base {
class Keychain;
}

class DeviceQVAdd {
public:
    DeviceQVAdd() = delete;

    // Read once per process, at the first call.
    static bool isPad();
    static bool isSimulator();
    static bool canMakePhoneCalls();
    static const std::string& machineModel();      // "iPhone7,2"
    static const std::string& machineModelName();  // "iPhone 6"
    // Portrait: the width is the shorter side. Taken at the first call.
    static gfx::Size screenSize();
    static double systemVersionByFloat();

    // The marketing name of a model identifier; the identifier itself when unknown.
    static std::string machineModelNameForIdentifier(std::string_view identifier);
    // The leading number of a version text ("8.4.1" gives 8.4); 0 when there is none.
    static double systemVersionByFloat(std::string_view version);

    // Numeric comparisons of the system version with `version` ("8.10" is above
    // "8.9"); false for an empty text.
    static bool systemVersionLowerThan(std::string_view version);
    static bool systemVersionHigherThan(std::string_view version);
    static bool systemVersionNotHigherThan(std::string_view version);
    static bool systemVersionNotLowerThan(std::string_view version);
    // -1, 0 or 1, comparing runs of digits by their value and everything else
    // character by character.
    static int compareNumerically(std::string_view a, std::string_view b);

    // Bytes; -1 when the figure cannot be read.
    static std::int64_t diskSpace();  // of the file system holding the app's data
    static std::int64_t diskSpaceFree();
    static std::int64_t diskSpaceUsed();
    static std::int64_t memoryTotal();
    static std::int64_t memoryUsed();  // active + inactive + wired
    static std::int64_t memoryFree();
    static std::int64_t memoryActive();
    static std::int64_t memoryInactive();
    static std::int64_t memoryWired();
    static std::int64_t memoryPurgable();

    // "X86(64 bit)", "ARM(64 bit)" or "ARM(32 bit)"; nothing for other processors.
    static std::optional<std::string> CPUType();
    // "x86_64", "armv6", "armv7" or "armv7s"; nothing otherwise (64-bit ARM included).
    static std::optional<std::string> CPUSubtype();
    // The same for a uname machine name, for tests.
    static std::optional<std::string> CPUTypeForArchitecture(std::string_view machine);
    static std::optional<std::string> CPUSubtypeForArchitecture(std::string_view machine);

    // The camera permission flow: `authorized` runs when the app may use the
    // camera, `notAuthorized` when it may not (either may be empty). A known
    // answer calls at once on the calling thread; an undecided one asks and
    // calls on the thread the answer comes on (a background queue), so
    // callers that touch views hop to the main thread themselves. The answer
    // to the question is the device setting "cameraAccessAnswer" ("granted",
    // the default, or "denied"), and it is remembered.
    static void cameraAuthorzied(std::function<void()> authorized, std::function<void()> notAuthorized);

    // The analytics adapter's device identifier: the SDK's when one is
    // linked, else a UUID made once and kept in the keychain store, so it is
    // never missing.
    static std::optional<std::string> deviceID();
    // The identifier kept in `keychain`, made and stored on first use.
    static std::string storedDeviceID(base::Keychain& keychain);
    static constexpr std::string_view kDeviceIDService = "com.korvu.quenVar.analytics";
    static constexpr std::string_view kDeviceIDAccount = "deviceID";

    // 0 to 1: the device setting "batteryLevel", else the machine's battery
    // (/sys/class/power_supply), else -1 as a phone reports an unknown level.
    static double batteryLevel();
    // The same over a power-supply folder, for tests.
    static double batteryLevelFromPowerSupply(const std::string& folder);
};
