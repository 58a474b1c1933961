#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Object.h"

namespace base {
class MutableArray;
class String;
} // namespace base

// The configuration read once at start-up: the selectable API base URLs with
// the one in use, the build version and the distribution channel.
class AppConfig : public base::Object {
    QV_CLASS(AppConfig, base::Object)
public:
    // Built from the built-in list, the extra URLs in the user defaults
    // ("test_apiUrls"), the stored selection, the bundle and the channels list.
    AppConfig();

    std::shared_ptr<base::MutableArray> apiUrls;  // strings; the built-in ones end in "/"
    std::int64_t selectedIndex = 0;
    std::shared_ptr<base::String> version;      // CFBundleVersion
    std::shared_ptr<base::String> channelID;    // sent with every request
    std::shared_ptr<base::String> channelName;  // "App Store" unless the channels list names it

    // The base URL in use: the entry at selectedIndex, or entry 0 when the
    // index is outside the list. Relative API paths are appended to it.
    std::string getApiUrl() const;
    // The image captcha of the sign-in screens.
    std::string getCaptchUrl() const;
    // The platform's web host, which screens watch for reachability: the
    // host of the API base URL in use (the stand-in's, by default).
    std::string webHostName() const;

    std::int64_t getSelectedIndex() const { return selectedIndex; }
    void setSelectedIndex(std::int64_t index) { selectedIndex = index; }
    std::string channelIDText() const;
    std::string channelNameText() const;
    std::string versionText() const;
    void setChannelID(std::string_view id);

    // The mobile web site's base (scheme and host, no trailing "/"): the
    // override when one is set, else the origin of the API base URL in use.
    // Its pages: the wallet "/settlement/w-index", account security.
    std::string mobileSiteBase() const;
    static void setMobileSiteBaseOverride(std::string_view url);

    // Where pictures with relative addresses (socket avatars) are fetched from.
    static std::string imageServerBaseUrl();
    // The product's words and its customer service, from the configuration:
    // the device setting of the key's name when set, else the bundle's
    // Info.plist entry ("" when neither has it). The brand ("brandName") makes
    // the product's name (brand + "直播"); the QQ group ("serviceQQGroup"),
    // its join key ("serviceQQGroupKey") and the telephone ("serviceTelephone")
    // are what the error panel and the about screen offer.
    static std::string configuredText(std::string_view key);
    static std::string brandName() { return configuredText("brandName"); }
    static std::string productName() { return brandName() + "直播"; }
    static std::string customerServiceGroupNumber() { return configuredText("serviceQQGroup"); }
    static std::string customerServiceGroupKey() { return configuredText("serviceQQGroupKey"); }
    static std::string customerServiceTelephone() { return configuredText("serviceTelephone"); }

    // Builds for testers (not NDEBUG): the developer screens open, and the
    // API URLs they added (https on kApiHostAllowListKey's hosts) are kept.
    // Other builds drop stored test URLs: they would receive every signed request.
#ifdef NDEBUG
    static constexpr bool kDeveloperBuild = false;
#else
    static constexpr bool kDeveloperBuild = true;
#endif
    static constexpr std::string_view kTestApiUrlsKey = "test_apiUrls";
    // The configuration's comma-separated hosts that an added API URL may name.
    static constexpr std::string_view kApiHostAllowListKey = "apiHostAllowList";
    // Whether `url` is https on one of those hosts.
    static bool isAllowedTestApiUrl(std::string_view url);

    // The production API base URL, entry 0 of the built-in list.
    static std::string productionApiUrl();
    // The distribution channel of this build.
    static constexpr std::string_view kBuiltInChannelID = "3724001";
    static constexpr std::string_view kDefaultChannelName = "App Store";
    static constexpr std::size_t kBuiltInApiUrlCount = 25;

    // A base URL given on the command line (--api): it becomes entry 0 and
    // is selected for the whole process, whatever index is stored. Set it
    // before the app object is first used; an empty text removes it.
    static void setApiUrlOverride(std::string_view url);
    static std::optional<std::string> apiUrlOverride();

    // The plain-HTTP statistics service (play records and broadcast logs),
    // ending in "/". A setting: --stats on the command line replaces it.
    static std::string statisticsHost();
    static void setStatisticsHostOverride(std::string_view url);
    static constexpr std::string_view kDefaultStatisticsHost = "http://stat.quenvar.example/";

    // The time zone the platform counts its days in (check-in days and
    // months), whatever the device's zone; an empty text restores the default.
    static std::string platformTimeZone();
    static void setPlatformTimeZoneOverride(std::string_view zone);
    static constexpr std::string_view kDefaultPlatformTimeZone = "Asia/Shanghai";
};
