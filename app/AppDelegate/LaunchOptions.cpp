#include "app/AppDelegate/LaunchOptions.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/URL.h"

namespace {

constexpr std::string_view kErrorDomain = "LaunchOptionsErrorDomain";

// Options handled by the device settings; we only step over their values.
constexpr std::array<std::string_view, 9> kDeviceOptions = {"--scale",          "--screen",        "--model",
                                                           "--system-version", "--camera",        "--microphone",
                                                           "--camera-picture", "--camera-access", "--photo-library"};

base::Error optionError(std::string message) { return base::Error(std::string(kErrorDomain), 1, message); }

bool launchOptionsIsWebAddress(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return true;
    }
    return false;
}

LaunchOptions& storedOptions() {
    static LaunchOptions options;
    return options;
}

} // namespace

base::Result<LaunchOptions> LaunchOptions::parse(int argc, const char* const* argv) {
    LaunchOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i] ? argv[i] : "";
        std::string_view name = argument;
        std::optional<std::string_view> inlineValue;
        if (auto equals = argument.find('='); argument.starts_with("--") && equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            inlineValue = argument.substr(equals + 1);
        }

        auto flag = [&](bool& field) -> std::optional<base::Error> {
            if (inlineValue) return optionError(fmt::format("{} takes no value", name));
            field = true;
            return std::nullopt;
        };
        // The option's value, from "--name=value" or the next argument.
        auto takeValue = [&]() -> base::Result<std::string> {
            if (inlineValue) {
                if (inlineValue->empty()) return optionError(fmt::format("{} needs a value", name));
                return std::string(*inlineValue);
            }
            if (i + 1 >= argc || !argv[i + 1]) return optionError(fmt::format("{} needs a value", name));
            return std::string(argv[++i]);
        };

        std::optional<base::Error> problem;
        if (name == "--headless") {
            problem = flag(options.headless);
        } else if (name == "--help" || name == "-h") {
            problem = flag(options.help);
        } else if (name == "--wechat-installed" || name == "--wechat-api") {
            auto value = takeValue();
            if (!value) return value.error();
            if (*value != "0" && *value != "1") return optionError(fmt::format("{} takes 0 or 1", name));
            (name == "--wechat-installed" ? options.wechatInstalled : options.wechatApi) = *value == "1";
        } else if (name == "--channel") {
            auto value = takeValue();
            if (!value) return value.error();
            if (value->empty()) return optionError("--channel needs a channel id");
            options.channel = *value;
        } else if (name == "--host") {
            auto value = takeValue();
            if (!value) return value.error();
            auto equals = value->find('=');
            std::string kind = value->substr(0, equals == std::string::npos ? 0 : equals);
            std::string url = equals == std::string::npos ? std::string() : value->substr(equals + 1);
            // Kept without its trailing "/": the paths are joined with their own.
            while (!url.empty() && url.back() == '/') url.pop_back();
            if ((kind != "cms" && kind != "bind") || !launchOptionsIsWebAddress(url))
                return optionError("--host takes cms=URL or bind=URL, with an http or https URL");
            (kind == "cms" ? options.cmsHost : options.bindHost) = url;
        } else if (name == "--launch-url" || name == "--launch-notification") {
            auto value = takeValue();
            if (!value) return value.error();
            if (name == "--launch-url") options.launchUrl = *value;
            else options.launchNotification = *value;
        } else if (name == "--screenshot" || name == "--home" || name == "--api" || name == "--script" ||
                   name == "--stats" || name == "--play-room" || name == "--open-url") {
            auto value = takeValue();
            if (!value) return value.error();
            if (name == "--screenshot") options.screenshot = *value;
            if (name == "--home") options.home = *value;
            if (name == "--api") options.apiUrl = *value;
            if (name == "--script") options.script = *value;
            if (name == "--stats") options.statisticsUrl = *value;
            if (name == "--play-room") options.playRoom = *value;
            if (name == "--open-url") options.openUrl = *value;
        } else if (std::find(kDeviceOptions.begin(), kDeviceOptions.end(), name) != kDeviceOptions.end()) {
            if (auto value = takeValue(); !value) return value.error();
        } else if (!argument.starts_with('-')) {
            return optionError(fmt::format("unexpected argument '{}'", argument));
        } else {
            return optionError(fmt::format("unknown option '{}'", argument));
        }
        if (problem) return *problem;
    }
    return options;
}

std::string LaunchOptions::usage(std::string_view program) {
    return fmt::format(
        "Usage: {} [options]\n"
        "\n"
        "  --headless            render offscreen, without a window\n"
        "  --screenshot FILE     write a PNG of the first settled frame to FILE and exit\n"
        "  --home DIR            keep the app's data below DIR\n"
        "  --api URL             talk to the platform at URL\n"
        "  --stats URL           send play records and broadcast logs to URL\n"
        "  --script FILE         run a scripted session\n"
        "  --open-url URL        hand URL to the quenvar running on the same --home and exit\n"
        "  --host cms=URL        the content-management host (also bind=URL: the channel binding)\n"
        "  --launch-url URL      start as if this link opened the app\n"
        "  --launch-notification FILE  start as if the push in FILE (JSON) was tapped\n"
        "                        (exit 3 when none runs)\n"
        "  --channel ID          run as the build of this distribution channel\n"
        "  --wechat-installed 0|1  whether the device has WeChat (default 1)\n"
        "  --wechat-api 0|1      whether that WeChat takes the app's requests (default 1)\n"
        "  --scale N             pixels per point (default 2)\n"
        "  --screen WxH          screen size in points (default 375x667)\n"
        "  --model ID            device model identifier\n"
        "  --system-version V    system version the device reports\n"
        "  --photo-library DIR   the photo library's folder (default Photos/ in the data root)\n"
        "  --camera-picture FILE the photo the camera takes (without one there is no camera)\n"
        "  --camera-access granted|denied  the camera permission\n"
        "  -h, --help            show this help\n"
        "\n"
        "Without a display the app runs headless and writes quenvar-screenshot.png\n"
        "unless --screenshot names another file.\n",
        program);
}

const LaunchOptions& LaunchOptions::current() { return storedOptions(); }

void LaunchOptions::setCurrent(LaunchOptions options) { storedOptions() = std::move(options); }

base::Result<std::shared_ptr<base::MutableDictionary>> LaunchOptions::launchOptionsDictionary() const {
    if (!launchUrl && !launchNotification) return std::shared_ptr<base::MutableDictionary>();
    auto options = base::MutableDictionary::make();
    if (launchUrl) {
        auto url = base::URL::URLWithString(*launchUrl);
        if (!url) return optionError("--launch-url needs a link");
        options->setObjectForKey(url, "UIApplicationLaunchOptionsURLKey");
    }
    if (launchNotification) {
        std::ifstream file(*launchNotification, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::shared_ptr<base::Dictionary> payload;
        if (file) {
            if (auto parsed = base::Json::parse(text)) payload = base::as<base::Dictionary>(*parsed);
        }
        if (!payload) return optionError(fmt::format("--launch-notification: {} holds no JSON object",
                                                     launchNotification->string()));
        options->setObjectForKey(payload, "UIApplicationLaunchOptionsRemoteNotificationKey");
    }
    return options;
}
