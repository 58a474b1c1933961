#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ui {

// One cookie the web engine holds.
struct WebCookie {
    std::string name;
    std::string value;
    std::string domain;
    std::string path;
};

// The web engine's cookies of one site: the web screens' session lives there,
// apart from the HTTP client's jar. Work runs on the engine's thread; `done`
// comes on the main queue. A domain matches itself and its subdomains, with
// or without the leading dot. Before the engine started it holds no cookie,
// and `done` gets nothing (still on the main queue, never inline).
class WebCookies {
public:
    static void cookiesForDomain(const std::string& domain, std::function<void(std::vector<WebCookie>)> done);
    // Deletes every cookie of the domain; `done` gets how many went.
    static void deleteCookiesForDomain(const std::string& domain, std::function<void(int)> done);
    static bool domainMatches(const std::string& cookieDomain, const std::string& domain);
};

} // namespace ui
