#include "tests/effects/EffectsTesting.h"

#include <algorithm>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/String.h"
#include "platform/net/HttpClient.h"
#include "tests/support/MainLoopWait.h"

namespace effects_testing {

namespace {

net::HttpResponse exchange(net::HttpRequest request) {
    std::optional<net::HttpResponse> reply;
    auto task = net::HttpClient::shared().start(std::move(request), [&](net::HttpResponse response) { reply = response; });
    testing_support::runUntil([&] { return reply.has_value(); });
    if (!reply) task->cancel();
    return reply.value_or(net::HttpResponse::failure(net::HttpErrorKind::Timeout));
}

} // namespace

long postJson(const std::string& baseUrl, const std::string& path, const std::string& json) {
    net::HttpRequest request;
    request.url = baseUrl + path;
    request.method = net::HttpMethod::Post;
    request.body = json;
    request.setHeader("Content-Type", "application/json");
    auto reply = exchange(std::move(request));
    return reply.failed() ? 0 : reply.status;
}

base::ObjectPtr getData(const std::string& baseUrl, const std::string& path) {
    net::HttpRequest request;
    request.url = baseUrl + path;
    auto reply = exchange(std::move(request));
    if (reply.failed()) return nullptr;
    auto parsed = base::Json::parse(reply.body);
    if (!parsed) return nullptr;
    auto envelope = base::as<base::Dictionary>(parsed.value());
    auto response = envelope ? envelope->objectForKeyAs<base::Dictionary>("response") : nullptr;
    return response ? response->objectForKey("data") : nullptr;
}

std::vector<Download> downloads(const std::string& baseUrl) {
    std::vector<Download> list;
    auto data = base::as<base::Dictionary>(getData(baseUrl, "__test/effects/state"));
    auto items = data ? data->objectForKeyAs<base::Array>("downloads") : nullptr;
    if (!items) return list;
    for (const auto& item : *items) {
        ModelValueDictionary d(item);
        Download download;
        auto id = stringForKey(d, "id");
        download.id = id ? id->utf8() : "";
        download.start = doubleForKey(d, "start");
        download.end = doubleForKey(d, "end");
        download.status = static_cast<long>(longLongForKey(d, "status", 0));
        list.push_back(download);
    }
    return list;
}

std::vector<std::string> codesSeen(const std::string& baseUrl) {
    std::vector<std::string> codes;
    auto data = base::as<base::Dictionary>(getData(baseUrl, "__test/effects/state"));
    auto items = data ? data->objectForKeyAs<base::Array>("codes") : nullptr;
    if (!items) return codes;
    for (const auto& item : *items) {
        auto text = base::as<base::String>(item);
        codes.push_back(text ? text->utf8() : "");
    }
    return codes;
}

long requestCount(const std::string& baseUrl, const std::string& path) {
    net::HttpRequest request;
    request.url = baseUrl + "__test/requests?path=" + path;
    auto reply = exchange(std::move(request));
    auto parsed = base::Json::parse(reply.body);
    if (reply.failed() || !parsed) return -1;
    return static_cast<long>(longLongForKey(ModelValueDictionary(parsed.value()), "count", -1));
}

std::size_t mostAtOnce(const std::vector<Download>& list) {
    std::size_t most = 0;
    for (const auto& a : list) {
        const double end = a.end > 0 ? a.end : 1e300;
        std::size_t running = 0;
        for (const auto& b : list) {
            const double bEnd = b.end > 0 ? b.end : 1e300;
            if (b.start <= a.start && bEnd > a.start) ++running;
        }
        (void)end;
        most = std::max(most, running);
    }
    return most;
}

void TestPathSource::setWiFi() {
    std::lock_guard lock(mutex_);
    path_ = net::NetworkPath{true, "eth0", true, false};
}
void TestPathSource::setCellular() {
    std::lock_guard lock(mutex_);
    path_ = net::NetworkPath{true, "wwan0", true, true};
}
void TestPathSource::change() {
    std::function<void()> handler;
    {
        std::lock_guard lock(mutex_);
        handler = handler_;
    }
    if (handler) handler();
}

std::set<std::string> tree(const std::filesystem::path& folder, const std::string& except) {
    namespace fs = std::filesystem;
    std::set<std::string> names;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const auto relative = fs::relative(it->path(), folder).string();
        if (!except.empty() && (relative == except || relative.starts_with(except + "/"))) continue;
        names.insert(relative + (it->is_symlink() ? " -> link" : ""));
    }
    return names;
}

} // namespace effects_testing
