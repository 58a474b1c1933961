// The command line's hosts, the channel, and the launch by a link or a push.
#include "app/AppDelegate/LaunchOptions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "app/QVCore/AppConfig.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/base/testing/TempFolder.h"

namespace {

base::Result<LaunchOptions> launchOptionsParse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "quenvar");
    return LaunchOptions::parse(static_cast<int>(arguments.size()), arguments.data());
}

TEST(LaunchOptionsShell, HostsAndTheirErrors) {
    // As the stand-in's HOSTS line names them, with a trailing "/".
    auto options = launchOptionsParse({"--host", "cms=http://127.0.0.1:9001/", "--host=bind=https://127.0.0.1:9002"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->cmsHost, "http://127.0.0.1:9001");
    EXPECT_EQ(options->bindHost, "https://127.0.0.1:9002");
    for (const char* bad : {"cms", "web=http://x", "bind=", "bind=127.0.0.1:9002", "cms=file:///tmp", "cms=http://"})
        EXPECT_FALSE(launchOptionsParse({"--host", bad})) << bad;
    EXPECT_FALSE(launchOptionsParse({"--host"}));
}

TEST(LaunchOptionsShell, LaunchByLinkOrPush) {
    auto none = launchOptionsParse({});
    ASSERT_TRUE(none);
    auto empty = none->launchOptionsDictionary();
    ASSERT_TRUE(empty);
    EXPECT_FALSE(*empty);

    base::testing::TempFolder folder;
    const auto payload = folder.path() / "push.json";
    std::ofstream(payload) << R"({"aps":{"alert":"开播了"},"link":"qv://room/123?rt=8"})";
    const auto broken = folder.path() / "broken.json";
    std::ofstream(broken) << "[1, 2";

    auto options = launchOptionsParse({"--launch-url", "qv://room/123?rt=8", "--launch-notification", payload.c_str()});
    ASSERT_TRUE(options);
    auto dictionary = options->launchOptionsDictionary();
    ASSERT_TRUE(dictionary && *dictionary);
    auto url = (*dictionary)->objectForKeyAs<base::URL>("UIApplicationLaunchOptionsURLKey");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->absoluteString(), "qv://room/123?rt=8");
    auto push = (*dictionary)->objectForKeyAs<base::Dictionary>("UIApplicationLaunchOptionsRemoteNotificationKey");
    ASSERT_TRUE(push);
    EXPECT_EQ(push->objectForKeyAs<base::String>("link")->utf8(), "qv://room/123?rt=8");

    for (const auto& file : {broken, folder.path() / "missing.json"}) {
        auto bad = launchOptionsParse({"--launch-notification", file.c_str()});
        ASSERT_TRUE(bad);
        EXPECT_FALSE(bad->launchOptionsDictionary()) << file;
    }
}

} // namespace

namespace {

TEST(LaunchOptionsShell, AChannelFromTheCommandLineIsLookedUpInTheChannelsList) {
    auto options = launchOptionsParse({"--channel", "3724101"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->channel, "3724101");
    EXPECT_FALSE(launchOptionsParse({"--channel", ""}));
    EXPECT_FALSE(launchOptionsParse({"--channel"}));
    base::testing::ScopedDataRoot root;  // no channel bound earlier
    struct Case {
        const char* setting;
        const char* id;
        const char* name;
    };
    for (const Case& c : {Case{nullptr, "3724001", "App Store"}, Case{"3724101", "3724101", "官网"},
                          Case{"9999999", "3724001", "App Store"}}) {
        if (c.setting) base::DeviceSettings::shared().setSetting("channel", c.setting);
        AppConfig config;
        EXPECT_EQ(config.channelIDText(), c.id) << (c.setting ? c.setting : "none");
        EXPECT_EQ(config.channelNameText(), c.name) << (c.setting ? c.setting : "none");
        base::DeviceSettings::shared().removeSetting("channel");
    }
}

} // namespace
