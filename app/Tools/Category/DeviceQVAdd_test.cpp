#include "app/Tools/Category/DeviceQVAdd.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

#include "platform/base/ClassRegistration.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Keychain.h"
#include "platform/base/Semaphore.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"

// Stands in for the analytics SDK, which answers its device identifier by a class method.
class UMANUtil : public base::Object {
    QV_CLASS(UMANUtil, base::Object)
    static std::shared_ptr<base::String> openUDIDString() { return base::String::make("5D1C-OPEN-UDID"); }
};
QV_REGISTER_CLASS(UMANUtil, QV_CLASS_METHOD(openUDIDString))

namespace {

using base::CameraAuthorization;
using base::DeviceSettings;

// Puts the shared device settings back after a test that changes them.
class SettingsRestorer {
public:
    SettingsRestorer()
        : version_(DeviceSettings::shared().systemVersion()),
          camera_(DeviceSettings::shared().cameraAuthorization()),
          answer_(DeviceSettings::shared().setting("cameraAccessAnswer")) {}
    ~SettingsRestorer() {
        auto& settings = DeviceSettings::shared();
        settings.setSystemVersion(version_);
        settings.setCameraAuthorization(camera_);
        if (answer_)
            settings.setSetting("cameraAccessAnswer", *answer_);
        else
            settings.removeSetting("cameraAccessAnswer");
    }

private:
    std::string version_;
    CameraAuthorization camera_;
    std::optional<std::string> answer_;
};

TEST(DeviceQVAddTest, ModelNamesByExactIdentifier) {
    const std::pair<const char*, const char*> cases[] = {
        {"iPhone7,2", "iPhone 6"},     {"iPhone7,1", "iPhone 6 Plus"}, {"iPhone5,4", "iPhone 5c"},
        {"iPad2,6", "iPad mini 1"},    {"iPad3,3", "iPad 3 (4G)"},     {"iPad5,4", "iPad Air 2"},
        {"iPod5,1", "iPod 5"},         {"x86_64", "Simulator x64"},    {"iPhone8,1", "iPhone8,1"},
        {"iphone7,2", "iphone7,2"},    {"", ""},
    };
    for (const auto& [identifier, name] : cases)
        EXPECT_EQ(DeviceQVAdd::machineModelNameForIdentifier(identifier), name) << identifier;
}

TEST(DeviceQVAddTest, ImitatedDeviceComesFromTheSettings) {
    EXPECT_EQ(DeviceQVAdd::machineModel(), DeviceSettings::shared().modelIdentifier());
    EXPECT_EQ(DeviceQVAdd::machineModelName(), DeviceQVAdd::machineModelNameForIdentifier(DeviceQVAdd::machineModel()));
    EXPECT_FALSE(DeviceQVAdd::isPad());
    EXPECT_FALSE(DeviceQVAdd::isSimulator());
    EXPECT_TRUE(DeviceQVAdd::canMakePhoneCalls());
    gfx::Size size = DeviceQVAdd::screenSize();
    EXPECT_LE(size.width, size.height);
    EXPECT_EQ(size.width, std::min(DeviceSettings::shared().screenWidth(), DeviceSettings::shared().screenHeight()));

    // Taken once: a later rotation of the imitated screen changes nothing.
    SettingsRestorer restore;
    double width = DeviceSettings::shared().screenWidth(), height = DeviceSettings::shared().screenHeight();
    DeviceSettings::shared().setScreenSize(height, width);
    EXPECT_EQ(DeviceQVAdd::screenSize(), size);
    DeviceSettings::shared().setScreenSize(width, height);
}

TEST(DeviceQVAddTest, VersionsCompareNumerically) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"8.9", "8.10", -1}, {"8.10", "8.9", 1}, {"9.3", "9.3", 0},  {"9.3", "9.3.0", -1},
        {"10.0", "9.9", 1},  {"09.1", "9.1", 0}, {"9.a", "9.b", -1}, {"", "1", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(DeviceQVAdd::compareNumerically(c.a, c.b), c.order) << c.a << " vs " << c.b;

    SettingsRestorer restore;
    DeviceSettings::shared().setSystemVersion("8.9");
    EXPECT_TRUE(DeviceQVAdd::systemVersionLowerThan("8.10"));
    EXPECT_FALSE(DeviceQVAdd::systemVersionHigherThan("8.10"));
    EXPECT_FALSE(DeviceQVAdd::systemVersionLowerThan(""));
    EXPECT_FALSE(DeviceQVAdd::systemVersionHigherThan(""));
    EXPECT_TRUE(DeviceQVAdd::systemVersionNotHigherThan("8.9"));
    EXPECT_TRUE(DeviceQVAdd::systemVersionNotLowerThan("8.9"));
    EXPECT_FALSE(DeviceQVAdd::systemVersionNotLowerThan("8.10"));
    EXPECT_FALSE(DeviceQVAdd::systemVersionNotHigherThan(""));

    EXPECT_DOUBLE_EQ(DeviceQVAdd::systemVersionByFloat("8.4.1"), 8.4);
    EXPECT_DOUBLE_EQ(DeviceQVAdd::systemVersionByFloat("beta"), 0);
}

TEST(DeviceQVAddTest, ProcessorNamesByArchitecture) {
    struct Case {
        const char* machine;
        std::optional<std::string> type;
        std::optional<std::string> subtype;
    };
    const Case cases[] = {
        {"x86_64", "X86(64 bit)", "x86_64"},     {"i686", "X86(64 bit)", "x86_64"},
        {"aarch64", "ARM(64 bit)", std::nullopt}, {"armv7l", "ARM(32 bit)", "armv7"},
        {"armv6l", "ARM(32 bit)", "armv6"},       {"riscv64", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceQVAdd::CPUTypeForArchitecture(c.machine), c.type) << c.machine;
        EXPECT_EQ(DeviceQVAdd::CPUSubtypeForArchitecture(c.machine), c.subtype) << c.machine;
    }
    EXPECT_TRUE(DeviceQVAdd::CPUType());
}

TEST(DeviceQVAddTest, FiguresOfThisMachineArePlausible) {
    std::int64_t total = DeviceQVAdd::diskSpace(), free = DeviceQVAdd::diskSpaceFree();
    ASSERT_GT(total, 0);
    EXPECT_GE(free, 0);
    // Other writers may change the free space between the calls.
    EXPECT_NEAR(static_cast<double>(DeviceQVAdd::diskSpaceUsed()), static_cast<double>(total - free), 256.0 * (1 << 20));

    std::int64_t memory = DeviceQVAdd::memoryTotal();
    ASSERT_GT(memory, 0);
    for (std::int64_t part : {DeviceQVAdd::memoryFree(), DeviceQVAdd::memoryActive(), DeviceQVAdd::memoryInactive(),
                              DeviceQVAdd::memoryWired(), DeviceQVAdd::memoryPurgable(), DeviceQVAdd::memoryUsed()}) {
        EXPECT_GE(part, 0);
        EXPECT_LE(part, memory);
    }
}

TEST(DeviceQVAddTest, KnownCameraAnswersCallAtOnceOnTheCallingThread) {
    SettingsRestorer restore;
    struct Case {
        CameraAuthorization status;
        bool allowed;
    };
    for (const auto& c : {Case{CameraAuthorization::authorized, true}, Case{CameraAuthorization::denied, false},
                          Case{CameraAuthorization::restricted, false}}) {
        DeviceSettings::shared().setCameraAuthorization(c.status);
        int allowed = 0, refused = 0;
        DeviceQVAdd::cameraAuthorzied([&] { ++allowed; }, [&] { ++refused; });
        EXPECT_EQ(allowed, c.allowed ? 1 : 0);
        EXPECT_EQ(refused, c.allowed ? 0 : 1);
    }
    // Either block may be missing.
    DeviceQVAdd::cameraAuthorzied(nullptr, nullptr);
}

TEST(DeviceQVAddTest, UndecidedCameraAsksAndAnswersOnAnotherThread) {
    SettingsRestorer restore;
    for (bool grant : {true, false}) {
        DeviceSettings::shared().setCameraAuthorization(CameraAuthorization::notDetermined);
        DeviceSettings::shared().setSetting("cameraAccessAnswer", grant ? "granted" : "denied");
        base::Semaphore answered;
        std::atomic<int> allowed = 0, refused = 0;
        std::atomic<bool> onCallingThread = false;
        auto caller = std::this_thread::get_id();
        DeviceQVAdd::cameraAuthorzied(
            [&] {
                onCallingThread = std::this_thread::get_id() == caller;
                ++allowed;
                answered.signal();
            },
            [&] {
                onCallingThread = std::this_thread::get_id() == caller;
                ++refused;
                answered.signal();
            });
        ASSERT_TRUE(answered.wait(std::chrono::seconds(10)));
        EXPECT_FALSE(onCallingThread);
        EXPECT_EQ(allowed, grant ? 1 : 0);
        EXPECT_EQ(refused, grant ? 0 : 1);
        EXPECT_EQ(DeviceSettings::shared().cameraAuthorization(),
                  grant ? CameraAuthorization::authorized : CameraAuthorization::denied);
    }
}

TEST(DeviceQVAddTest, DeviceIdentifierComesFromTheAnalyticsClass) {
    EXPECT_EQ(DeviceQVAdd::deviceID(), "5D1C-OPEN-UDID");
}

TEST(DeviceQVAddTest, WithoutTheSdkTheIdentifierIsMadeOnceAndKept) {
    base::testing::TempFolder folder("qv-device-id");
    std::string first;
    {
        base::Keychain keychain(folder.path());
        first = DeviceQVAdd::storedDeviceID(keychain);
        EXPECT_EQ(first.size(), 36u);
        EXPECT_EQ(DeviceQVAdd::storedDeviceID(keychain), first);
    }
    base::Keychain reopened(folder.path());
    EXPECT_EQ(DeviceQVAdd::storedDeviceID(reopened), first);
}

TEST(DeviceQVAddTest, BatteryLevelFromTheSettingOrThePowerSupply) {
    base::testing::TempFolder folder("qv-power");
    const auto write = [&](const std::string& name, const std::string& type, const std::string& capacity) {
        std::filesystem::create_directories(folder.path() / name);
        std::ofstream(folder.path() / name / "type") << type << "\n";
        if (!capacity.empty()) std::ofstream(folder.path() / name / "capacity") << capacity << "\n";
    };
    EXPECT_EQ(DeviceQVAdd::batteryLevelFromPowerSupply(folder.path().string()), -1);
    write("AC", "Mains", "");
    EXPECT_EQ(DeviceQVAdd::batteryLevelFromPowerSupply(folder.path().string()), -1);
    write("BAT0", "Battery", "57");
    EXPECT_DOUBLE_EQ(DeviceQVAdd::batteryLevelFromPowerSupply(folder.path().string()), 0.57);

    auto& settings = DeviceSettings::shared();
    settings.setSetting("batteryLevel", "0.3");
    EXPECT_DOUBLE_EQ(DeviceQVAdd::batteryLevel(), 0.3);
    settings.setSetting("batteryLevel", "2");  // not a level: the machine's answer instead
    const double machine = DeviceQVAdd::batteryLevel();
    EXPECT_TRUE(machine == -1 || (machine >= 0 && machine <= 1));
    settings.removeSetting("batteryLevel");
}

} // namespace
