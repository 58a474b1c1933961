#include "platform/outside/RemoteNotifications.h"

#include <sys/random.h>

#include <spdlog/spdlog.h>

#include "platform/base/Application.h"
#include "platform/base/Data.h"
#include "platform/base/Error.h"
#include "platform/base/Json.h"
#include "platform/base/Keychain.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"
#include "platform/net/HttpClient.h"
#include "platform/outside/Simulator.h"

namespace outside {
namespace {

base::Error pushError(RemoteNotifications::ErrorCode code, std::string message) {
    return base::Error(std::string(RemoteNotifications::kErrorDomain), code, std::move(message));
}

bool pushRandomBytes(std::string& out, std::size_t size) {
    out.resize(size);
    std::size_t filled = 0;
    while (filled < size) {
        ssize_t got = ::getrandom(out.data() + filled, size - filled, 0);
        if (got <= 0) return false;
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

std::shared_ptr<base::Data> RemoteNotifications::deviceToken() {
    auto& keychain = base::Keychain::shared();
    auto stored = keychain.data(kKeychainService, kKeychainAccount);
    if (stored && stored->size() == kDeviceTokenBytes) return base::Data::make(*stored);
    std::string bytes;
    if (!pushRandomBytes(bytes, kDeviceTokenBytes)) return nullptr;
    if (!keychain.setData(kKeychainService, kKeychainAccount, bytes)) return nullptr;
    return base::Data::make(bytes);
}

std::string RemoteNotifications::hexString(const base::Data& token) {
    static constexpr char kPushHexDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(token.length() * 2);
    for (std::uint8_t byte : token.span()) {
        hex.push_back(kPushHexDigits[byte >> 4]);
        hex.push_back(kPushHexDigits[byte & 0x0f]);
    }
    return hex;
}

void RemoteNotifications::registerForRemoteNotifications() {
    auto& application = base::Application::shared();
    auto token = deviceToken();
    if (!token) {
        application.didFailToRegisterForRemoteNotifications(pushError(kNoToken, "the device token cannot be kept"));
        return;
    }
    std::string service = Simulator::baseUrl();
    if (service.empty()) {
        application.didFailToRegisterForRemoteNotifications(pushError(kNoService, "no push service configured"));
        return;
    }
    auto body = base::MutableDictionary::make();
    body->setObjectForKey(base::String::make(hexString(*token)), "deviceId");
    body->setObjectForKey(base::String::make(Simulator::returnSocket()), "socket");
    auto text = base::Json::write(body);
    net::HttpRequest request;
    request.url = service + "push/register";
    request.method = net::HttpMethod::Post;
    request.setHeader("Content-Type", "application/json");
    request.body = text ? *text : "{}";
    net::HttpClient::shared().start(std::move(request), [token](net::HttpResponse response) {
        auto& app = base::Application::shared();
        if (response.failed() || response.status != 200) {
            spdlog::warn("push: the push service did not take the device ({})",
                         response.failed() ? response.errorText : std::to_string(response.status));
            app.didFailToRegisterForRemoteNotifications(pushError(kRefused, "the push service refused the device"));
            return;
        }
        app.didRegisterForRemoteNotifications(token);
    });
}

} // namespace outside
