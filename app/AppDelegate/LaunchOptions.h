#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Result.h"

namespace base {
class MutableDictionary;
}

// What the command line asks of a run of the app.
struct LaunchOptions {
    bool headless = false;
    bool help = false;
    std::optional<std::filesystem::path> screenshot;  // write the first settled frame here and exit
    std::optional<std::filesystem::path> home;        // data root
    std::optional<std::string> apiUrl;                // the platform to talk to, instead of the configured one
    std::optional<std::string> statisticsUrl;         // the statistics service, instead of the configured one
    std::optional<std::filesystem::path> script;      // a scripted session to run
    std::optional<std::string> playRoom;              // debug: play this room's live stream over the first screen
    std::optional<std::string> openUrl;               // forward this link to the running app and exit
    std::optional<std::string> channel;               // the distribution channel's id (the channels list names it)
    std::optional<bool> wechatInstalled;              // whether the device has the WeChat app
    std::optional<bool> wechatApi;                    // whether that WeChat supports the app's requests
    std::optional<std::string> cmsHost;               // --host cms=URL: the content-management host
    std::optional<std::string> bindHost;              // --host bind=URL: the channel-binding host
    std::optional<std::string> launchUrl;             // started by this link, as a phone starts an app
    std::optional<std::filesystem::path> launchNotification;  // started by this push payload (a JSON file)

    // Understands the options above (--open-url URL, --wechat-installed 0|1,
    // --wechat-api 0|1 among them) and the device overrides (--scale, --screen,
    // --model, --system-version), each as "--name value" or "--name=value".
    // Anything else is an error naming it.
    static base::Result<LaunchOptions> parse(int argc, const char* const* argv);
    static std::string usage(std::string_view program);

    // The launch options dictionary a phone would hand the delegate: the link
    // under "UIApplicationLaunchOptionsURLKey", the push payload (the JSON
    // object of the file) under "UIApplicationLaunchOptionsRemoteNotificationKey";
    // null when the run has neither. An unreadable payload file is an error.
    base::Result<std::shared_ptr<base::MutableDictionary>> launchOptionsDictionary() const;

    // The options of this run, for the parts of the app that read them later.
    static const LaunchOptions& current();
    static void setCurrent(LaunchOptions options);
};
