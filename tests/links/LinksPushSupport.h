#pragma once
// Pushes through the real link socket for tests: an app delegate that hands
// them to the push manager, and the stand-in's JSON test hooks.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Shell/APNSManager.h"
#include "platform/base/Application.h"
#include "platform/base/ApplicationDelegate.h"
#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/net/HttpClient.h"
#include "tests/support/MainLoopWait.h"

namespace links_testing {

// A key of a dictionary as text ("<none>" when missing or of another kind).
inline std::string linksText(const base::ObjectPtr& object, std::string_view key) {
    auto dictionary = base::as<base::Dictionary>(object);
    if (!dictionary) return "<none>";
    auto value = dictionary->objectForKey(key);
    if (auto text = base::as<base::String>(value)) return text->utf8();
    if (auto number = base::as<base::Number>(value)) return number->stringValue();
    return "<none>";
}

// What the app delegate would do with pushes: the push manager takes them.
class LinksTestDelegate : public base::ApplicationDelegate {
public:
    void didRegisterForRemoteNotificationsWithDeviceToken(const std::shared_ptr<base::Data>& token) override {
        deviceId = APNSManager::deviceIdFromToken(*token);
        APNSManager::shareInstance()->registerDeviceId(deviceId);
    }
    void didFailToRegisterForRemoteNotificationsWithError(const base::Error&) override { failed = true; }
    void didReceiveRemoteNotification(const std::shared_ptr<base::Dictionary>& userInfo) override {
        statesAtPush.push_back(base::Application::shared().state());
        APNSManager::shareInstance()->didReceiveRemoteNotification(userInfo, false);
    }
    void didReceiveLocalNotification(const std::shared_ptr<base::Dictionary>& userInfo) override {
        firedKeys.push_back(linksText(userInfo, "key"));
    }

    std::string deviceId;
    bool failed = false;
    std::vector<base::ApplicationState> statesAtPush;
    std::vector<std::string> firedKeys;
};

// A POST of a JSON body to a stand-in test hook; the reply's data (null on failure).
inline base::ObjectPtr linksPostJson(const std::string& baseUrl, const std::string& path, const std::string& json) {
    net::HttpRequest request;
    request.url = baseUrl + path;
    request.method = net::HttpMethod::Post;
    request.setHeader("Content-Type", "application/json");
    request.body = json;
    std::optional<net::HttpResponse> reply;
    net::HttpClient::shared().start(std::move(request), [&](net::HttpResponse response) { reply = std::move(response); });
    if (!testing_support::runUntil([&] { return reply.has_value(); })) return nullptr;
    if (reply->failed()) return nullptr;
    auto parsed = base::Json::parse(reply->body);
    if (!parsed) return nullptr;
    auto envelope = base::as<base::Dictionary>(*parsed);
    auto response = envelope ? envelope->objectForKeyAs<base::Dictionary>("response") : nullptr;
    return response ? response->objectForKey("data") : nullptr;
}

// Asks the stand-in to push `payload` (JSON) to a device, tapped or not; true when the app's socket took it.
inline bool linksPush(const std::string& baseUrl, const std::string& deviceId, const std::string& payload, bool tapped) {
    auto reply = linksPostJson(baseUrl, "__test/push", R"({"deviceId":")" + deviceId + R"(","payload":)" + payload +
                                                           R"(,"tapped":)" + (tapped ? "true" : "false") + "}");
    return linksText(reply, "delivered") == "1";
}

}  // namespace links_testing
