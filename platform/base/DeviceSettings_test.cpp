#include "platform/base/DeviceSettings.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/testing/TempFolder.h"

namespace base {
namespace {

struct Snapshot {
    std::string model, systemName, systemVersion;
    double width, height, scale;
    CameraAuthorization camera;

    static Snapshot of(const DeviceSettings& s) {
        return {s.modelIdentifier(), s.systemName(), s.systemVersion(), s.screenWidth(),
                s.screenHeight(),    s.scale(),      s.cameraAuthorization()};
    }
    bool operator==(const Snapshot&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
    return out << s.model << " / " << s.systemName << " " << s.systemVersion << " / " << s.width << "x" << s.height
               << "@" << s.scale << " / camera " << cameraAuthorizationName(s.camera);
}

const Snapshot kDefaults{"iPhone7,2", "iPhone OS", "9.3", 375, 667, 2, CameraAuthorization::authorized};

TEST(DeviceSettings, DefaultsDescribeTheFourPointSevenInchPhone) {
    DeviceSettings settings;
    EXPECT_EQ(Snapshot::of(settings), kDefaults);
    EXPECT_EQ(settings.setting("anything"), std::nullopt);
}

TEST(DeviceSettings, CommandLineOverrides) {
    struct Case {
        std::vector<const char*> arguments;
        Snapshot expected;
        bool ok;
    };
    auto with = [](auto change) {
        Snapshot s = kDefaults;
        change(s);
        return s;
    };
    const std::vector<Case> cases = {
        {{}, kDefaults, true},
        {{"--scale", "3"}, with([](Snapshot& s) { s.scale = 3; }), true},
        {{"--scale=1"}, with([](Snapshot& s) { s.scale = 1; }), true},
        {{"--screen", "414x736"}, with([](Snapshot& s) { s.width = 414, s.height = 736; }), true},
        {{"--screen=320X568"}, with([](Snapshot& s) { s.width = 320, s.height = 568; }), true},
        {{"--model", "iPhone8,1", "--system-version", "10.2"},
         with([](Snapshot& s) { s.model = "iPhone8,1", s.systemVersion = "10.2"; }), true},
        {{"--home", "/tmp/x", "--api", "http://127.0.0.1:1", "--scale", "3", "--headless"},
         with([](Snapshot& s) { s.scale = 3; }), true},
        // Bad values are refused, good ones beside them still apply.
        {{"--scale", "0", "--model", "iPad2,1"}, with([](Snapshot& s) { s.model = "iPad2,1"; }), false},
        {{"--scale", "two"}, kDefaults, false},
        {{"--scale", "nan"}, kDefaults, false},
        {{"--screen", "375"}, kDefaults, false},
        {{"--screen", "-375x667"}, kDefaults, false},
        {{"--screen", "375x667x2"}, kDefaults, false},
        {{"--model="}, kDefaults, false},
        {{"--system-version"}, kDefaults, false},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"quenvar"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::string trace;
        for (const char* a : argv) trace += std::string(a) + " ";
        SCOPED_TRACE(trace);

        DeviceSettings settings;
        auto applied = settings.applyArguments(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(applied.ok(), c.ok);
        EXPECT_EQ(Snapshot::of(settings), c.expected);
    }
}

TEST(DeviceSettings, SettingsFileOverridesAndAddsNamedSettings) {
    testing::TempFolder folder;
    auto file = folder / "device.plist";
    ASSERT_TRUE(writeFileAtomically(file, R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>modelIdentifier</key><string>iPhone9,2</string>
  <key>systemVersion</key><string>10.3</string>
  <key>screenWidth</key><integer>414</integer>
  <key>scale</key><real>3</real>
  <key>cameraAuthorization</key><string>notDetermined</string>
  <key>pushToken</key><string>abc</string>
  <key>networkDelayMs</key><integer>250</integer>
  <key>lowPowerMode</key><true/>
</dict></plist>)"));
    DeviceSettings settings;
    ASSERT_TRUE(settings.loadFile(file));
    Snapshot expected = kDefaults;
    expected.model = "iPhone9,2";
    expected.systemVersion = "10.3";
    expected.width = 414;
    expected.scale = 3;
    expected.camera = CameraAuthorization::notDetermined;
    EXPECT_EQ(Snapshot::of(settings), expected);
    EXPECT_EQ(settings.setting("pushToken"), "abc");
    EXPECT_EQ(settings.setting("networkDelayMs"), "250");
    EXPECT_EQ(settings.setting("lowPowerMode"), "true");
}

TEST(DeviceSettings, BadSettingsFilesAreReportedNotFatal) {
    struct Case {
        const char* name;
        const char* contents;
        bool changesModel;
    };
    const std::vector<Case> cases = {
        {"not xml", "model = iPhone", false},
        {"array at top", "<plist version=\"1.0\"><array><string>x</string></array></plist>", false},
        {"wrong types, one good key",
         "<plist version=\"1.0\"><dict><key>scale</key><string>3</string>"
         "<key>cameraAuthorization</key><string>maybe</string>"
         "<key>modelIdentifier</key><string>iPod7,1</string></dict></plist>",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder folder;
        ASSERT_TRUE(writeFileAtomically(folder / "device.plist", c.contents));
        DeviceSettings settings;
        EXPECT_FALSE(settings.loadFile(folder / "device.plist"));
        EXPECT_EQ(settings.scale(), 2);
        EXPECT_EQ(settings.cameraAuthorization(), CameraAuthorization::authorized);
        EXPECT_EQ(settings.modelIdentifier(), c.changesModel ? "iPod7,1" : "iPhone7,2");
    }
    DeviceSettings settings;
    EXPECT_FALSE(settings.loadFile("/nonexistent/device.plist"));
}

TEST(DeviceSettings, ConfigureReadsTheFileThenTheCommandLine) {
    testing::ScopedDataRoot root;
    ASSERT_TRUE(writeFileAtomically(DeviceSettings::defaultFilePath(),
                                    "<plist version=\"1.0\"><dict><key>scale</key><integer>3</integer>"
                                    "<key>modelIdentifier</key><string>iPhone9,1</string></dict></plist>"));
    const char* argv[] = {"quenvar", "--scale", "1"};
    DeviceSettings settings;
    settings.configure(3, argv);
    EXPECT_EQ(settings.scale(), 1) << "the command line wins";
    EXPECT_EQ(settings.modelIdentifier(), "iPhone9,1");
}

TEST(DeviceSettings, CameraAuthorizationNamesRoundTrip) {
    for (auto value : {CameraAuthorization::notDetermined, CameraAuthorization::restricted,
                       CameraAuthorization::denied, CameraAuthorization::authorized}) {
        EXPECT_EQ(cameraAuthorizationFromName(cameraAuthorizationName(value)), value);
    }
    EXPECT_EQ(cameraAuthorizationFromName("Authorized"), std::nullopt);
}

TEST(DeviceSettings, ReadsWhileAnotherThreadWrites) {
    DeviceSettings settings;
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) {
            settings.setSetting("counter", std::to_string(i));
            settings.setModelIdentifier(i % 2 ? "iPhone7,2" : "iPhone8,1");
        }
    });
    for (int i = 0; i < 2000; ++i) {
        std::string model = settings.modelIdentifier();
        EXPECT_TRUE(model == "iPhone7,2" || model == "iPhone8,1");
        (void)settings.setting("counter");
    }
    writer.join();
    EXPECT_EQ(settings.setting("counter"), "1999");
}

TEST(DeviceSettings, CaptureDevicesFromTheCommandLine) {
    DeviceSettings settings;
    const char* argv[] = {"quenvar", "--microphone", "none", "--camera=synthetic", "--camera"};
    auto applied = settings.applyArguments(5, argv);
    EXPECT_FALSE(applied.ok()) << "the last --camera has no value";
    EXPECT_EQ(settings.setting("microphone"), "none");
    EXPECT_EQ(settings.setting("camera"), "synthetic");
}

TEST(DeviceSettings, ThePhotoLibraryAndTheCameraPictureFromTheCommandLine) {
    DeviceSettings settings;
    const char* argv[] = {"quenvar", "--photo-library", "/tmp/photos", "--camera-picture=/tmp/shot.jpg",
                          "--camera-access", "denied"};
    EXPECT_TRUE(settings.applyArguments(6, argv).ok());
    EXPECT_EQ(settings.setting("photoLibrary"), "/tmp/photos");
    EXPECT_EQ(settings.setting("cameraPicture"), "/tmp/shot.jpg");
    EXPECT_EQ(settings.cameraAuthorization(), CameraAuthorization::denied);

    const char* granted[] = {"quenvar", "--camera-access", "granted", "--camera-access", "maybe"};
    EXPECT_FALSE(settings.applyArguments(5, granted).ok()) << "maybe is no answer";
    EXPECT_EQ(settings.cameraAuthorization(), CameraAuthorization::authorized);
}

TEST(DeviceSettings, TheMicrophonePermissionFromTheCommandLine) {
    const struct {
        const char* value;
        std::optional<std::string> kept;
    } cases[] = {{"granted", "authorized"}, {"denied", "denied"}, {"notDetermined", "notDetermined"}, {"maybe", std::nullopt}};
    for (const auto& c : cases) {
        DeviceSettings settings;
        const char* argv[] = {"quenvar", "--microphone-access", c.value, "--microphone", "none"};
        EXPECT_EQ(settings.applyArguments(5, argv).ok(), c.kept.has_value()) << c.value;
        EXPECT_EQ(settings.setting("microphoneAuthorization"), c.kept) << c.value;
        EXPECT_EQ(settings.setting("microphone"), "none");
    }
}

} // namespace
} // namespace base
