#include "platform/outside/Simulator.h"

#include <atomic>
#include <mutex>

#include <spdlog/spdlog.h>

#include "platform/base/Application.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/net/HttpClient.h"

namespace outside {
namespace {

struct SimulatorPlace {
    std::mutex mutex;
    std::string baseUrl;
    std::string socket;
};

std::atomic<std::uint64_t> simulatorRequestsSent{0};

SimulatorPlace& simulatorPlace() {
    static SimulatorPlace place;
    return place;
}

void failedAppSwitch() {
    auto& application = base::Application::shared();
    application.raise(base::AppEvent::DidEnterBackground);
    application.raise(base::AppEvent::DidBecomeActive);
}

} // namespace

void Simulator::configure(std::string baseUrl, std::string returnSocket) {
    auto& place = simulatorPlace();
    std::lock_guard lock(place.mutex);
    place.baseUrl = std::move(baseUrl);
    place.socket = std::move(returnSocket);
}

std::string Simulator::baseUrl() {
    auto& place = simulatorPlace();
    std::lock_guard lock(place.mutex);
    return place.baseUrl;
}

std::string Simulator::returnSocket() {
    auto& place = simulatorPlace();
    std::lock_guard lock(place.mutex);
    return place.socket;
}

std::uint64_t Simulator::requestsSent() { return simulatorRequestsSent.load(); }

void Simulator::send(std::string_view path, std::map<std::string, std::string> fields) {
    request(path, std::move(fields), nullptr);
}

void Simulator::request(std::string_view path, std::map<std::string, std::string> fields,
                        std::function<void(std::optional<std::string>)> reply) {
    ++simulatorRequestsSent;
    post(path, std::move(fields), std::move(reply), true);
}

void Simulator::query(std::string_view path, std::map<std::string, std::string> fields,
                      std::function<void(std::optional<std::string>)> reply) {
    post(path, std::move(fields), std::move(reply), false);
}

void Simulator::post(std::string_view path, std::map<std::string, std::string> fields,
                     std::function<void(std::optional<std::string>)> reply, bool switchesApp) {
    std::string base = baseUrl();
    if (base.empty()) {
        spdlog::warn("outside platform: no simulator configured");
        if (switchesApp) failedAppSwitch();
        if (reply) reply(std::nullopt);
        return;
    }
    fields["socket"] = returnSocket();
    auto body = base::MutableDictionary::make();
    for (const auto& [name, value] : fields) body->setObjectForKey(base::String::make(value), name);
    auto text = base::Json::write(body);
    net::HttpRequest httpRequest;
    httpRequest.url = base + std::string(path);
    httpRequest.method = net::HttpMethod::Post;
    httpRequest.setHeader("Content-Type", "application/json");
    httpRequest.body = text ? *text : "{}";
    std::string label(path);
    net::HttpClient::shared().start(std::move(httpRequest),
                                    [label, switchesApp, reply = std::move(reply)](net::HttpResponse response) {
        if (response.failed() || response.status != 200) {
            spdlog::warn("outside platform: the simulator did not take {} ({})", label,
                         response.failed() ? response.errorText : std::to_string(response.status));
            if (switchesApp) failedAppSwitch();
            if (reply) reply(std::nullopt);
            return;
        }
        if (reply) reply(std::move(response.body));
    });
}

std::map<std::string, std::string> Simulator::queryItems(const base::URL& url) {
    std::map<std::string, std::string> items;
    if (!url.query()) return items;
    std::string_view query = *url.query();
    while (!query.empty()) {
        std::size_t amp = query.find('&');
        std::string_view item = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (item.empty()) continue;
        std::size_t eq = item.find('=');
        std::string name(item.substr(0, eq));
        std::string raw(eq == std::string_view::npos ? std::string_view{} : item.substr(eq + 1));
        for (char& c : raw)
            if (c == '+') c = ' ';
        auto value = base::percentDecode(raw);
        items[name] = value ? *value : raw;
    }
    return items;
}

} // namespace outside
