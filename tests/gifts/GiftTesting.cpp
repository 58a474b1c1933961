#include "tests/gifts/GiftTesting.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/ui/View.h"
#include "tests/support/MainLoopWait.h"

namespace gift_standin {

namespace {

std::shared_ptr<base::Dictionary> exchange(const std::string& url, net::HttpMethod method, const std::string& json) {
    net::HttpRequest request;
    request.url = url;
    request.method = method;
    if (method == net::HttpMethod::Post) {
        request.setHeader("Content-Type", "application/json");
        request.body = json;
    }
    std::optional<net::HttpResponse> reply;
    net::HttpClient::shared().start(std::move(request), [&](net::HttpResponse response) { reply = std::move(response); });
    if (!testing_support::runUntil([&] { return reply.has_value(); })) return nullptr;
    if (reply->failed()) return nullptr;
    auto parsed = base::Json::parse(reply->body);
    return parsed ? base::as<base::Dictionary>(*parsed) : nullptr;
}

base::ObjectPtr dataOf(const std::shared_ptr<base::Dictionary>& envelope) {
    auto response = envelope ? envelope->objectForKeyAs<base::Dictionary>("response") : nullptr;
    return response ? response->objectForKey("data") : nullptr;
}

} // namespace

base::ObjectPtr postJson(const std::string& baseUrl, const std::string& path, const std::string& json) {
    return dataOf(exchange(baseUrl + path, net::HttpMethod::Post, json));
}

base::ObjectPtr getJson(const std::string& baseUrl, const std::string& pathAndQuery) {
    return dataOf(exchange(baseUrl + pathAndQuery, net::HttpMethod::Get, ""));
}

std::vector<std::shared_ptr<base::Dictionary>> sentEvents(const std::string& baseUrl, const std::string& event) {
    std::vector<std::shared_ptr<base::Dictionary>> found;
    auto state = base::as<base::Dictionary>(dataOf(exchange(baseUrl + "__test/chat/state", net::HttpMethod::Get, "")));
    auto log = state ? state->objectForKeyAs<base::Array>("log") : nullptr;
    for (std::size_t i = 0; log && i < log->count(); ++i) {
        auto entry = base::as<base::Dictionary>(log->objectAtIndex(i));
        auto name = entry ? entry->objectForKeyAs<base::String>("event") : nullptr;
        if (name && name->utf8() == event) found.push_back(entry->objectForKeyAs<base::Dictionary>("data"));
    }
    return found;
}

std::size_t requestsUnder(const std::string& baseUrl, const std::string& path) {
    auto reply = exchange(baseUrl + "__test/requests?path=" + path, net::HttpMethod::Get, "");
    auto count = reply ? reply->objectForKeyAs<base::Number>("count") : nullptr;
    return count ? static_cast<std::size_t>(count->longLongValue()) : 0;
}

bool showsText(const ui::View& view, const std::string& text) {
    if (view.hidden()) return false;
    if (view.displayedText() == text) return true;
    for (const auto& sub : view.subviews())
        if (showsText(*sub, text)) return true;
    return false;
}

} // namespace gift_standin
