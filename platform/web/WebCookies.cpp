#include "platform/web/WebCookies.h"

#include <webkit2/webkit2.h>

#include <memory>
#include <utility>

#include "platform/base/Ascii.h"
#include "platform/base/DispatchQueue.h"
#include "platform/web/WebEngine.h"

namespace ui {
namespace {

std::string webCookieBareDomain(std::string domain) {
    while (!domain.empty() && domain.front() == '.') domain.erase(domain.begin());
    return base::asciiLowered(domain);
}

// What one listing carries through the engine's callbacks.
struct WebCookieListing {
    std::string domain;
    std::function<void(GList*)> withCookies;  // engine thread; the list is freed after
};

void webCookiesListed(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<WebCookieListing> listing(static_cast<WebCookieListing*>(data));
    GList* all = webkit_cookie_manager_get_all_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, nullptr);
    GList* mine = nullptr;
    for (GList* item = all; item; item = item->next) {
        auto* cookie = static_cast<SoupCookie*>(item->data);
        const char* domain = soup_cookie_get_domain(cookie);
        if (WebCookies::domainMatches(domain ? domain : "", listing->domain))
            mine = g_list_prepend(mine, soup_cookie_copy(cookie));
    }
    g_list_free_full(all, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
    mine = g_list_reverse(mine);
    listing->withCookies(mine);
    g_list_free_full(mine, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
}

// Lists the domain's cookies on the engine's thread; an engine that never
// started holds none.
void webCookiesList(const std::string& domain, std::function<void(GList*)> withCookies) {
    if (!WebEngine::isRunning()) {
        withCookies(nullptr);
        return;
    }
    auto listing = std::make_unique<WebCookieListing>(WebCookieListing{webCookieBareDomain(domain), std::move(withCookies)});
    WebEngine::post([raw = listing.release()] {
        WebKitCookieManager* manager = webkit_web_context_get_cookie_manager(WebEngine::context());
        webkit_cookie_manager_get_all_cookies(manager, nullptr, webCookiesListed, raw);
    });
}

WebCookie webCookieOf(SoupCookie* cookie) {
    auto text = [](const char* value) { return std::string(value ? value : ""); };
    return {text(soup_cookie_get_name(cookie)), text(soup_cookie_get_value(cookie)), text(soup_cookie_get_domain(cookie)),
            text(soup_cookie_get_path(cookie))};
}

// Counts the deletions the engine confirmed; the last one reports on the main queue.
struct WebCookieDeletion {
    int left = 0;
    int deleted = 0;
    std::function<void(int)> done;
};

void webCookieDeleted(GObject* source, GAsyncResult* result, gpointer data) {
    auto* deletion = static_cast<std::shared_ptr<WebCookieDeletion>*>(data);
    std::unique_ptr<std::shared_ptr<WebCookieDeletion>> owned(deletion);
    auto& state = **deletion;
    if (webkit_cookie_manager_delete_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, nullptr)) ++state.deleted;
    if (--state.left > 0) return;
    base::DispatchQueue::main().async([done = std::move(state.done), deleted = state.deleted] {
        if (done) done(deleted);
    });
}

} // namespace

bool WebCookies::domainMatches(const std::string& cookieDomain, const std::string& domain) {
    const std::string cookie = webCookieBareDomain(cookieDomain);
    const std::string site = webCookieBareDomain(domain);
    if (cookie.empty() || site.empty()) return false;
    if (cookie == site) return true;
    return cookie.size() > site.size() && cookie.compare(cookie.size() - site.size(), site.size(), site) == 0 &&
           cookie[cookie.size() - site.size() - 1] == '.';
}

void WebCookies::cookiesForDomain(const std::string& domain, std::function<void(std::vector<WebCookie>)> done) {
    webCookiesList(domain, [done = std::move(done)](GList* cookies) mutable {
        std::vector<WebCookie> found;
        for (GList* item = cookies; item; item = item->next) found.push_back(webCookieOf(static_cast<SoupCookie*>(item->data)));
        base::DispatchQueue::main().async([done = std::move(done), found = std::move(found)]() mutable {
            if (done) done(std::move(found));
        });
    });
}

void WebCookies::deleteCookiesForDomain(const std::string& domain, std::function<void(int)> done) {
    webCookiesList(domain, [done = std::move(done)](GList* cookies) mutable {
        auto deletion = std::make_shared<WebCookieDeletion>();
        deletion->left = static_cast<int>(g_list_length(cookies));
        deletion->done = std::move(done);
        if (deletion->left == 0) {
            base::DispatchQueue::main().async([done = std::move(deletion->done)] {
                if (done) done(0);
            });
            return;
        }
        WebKitCookieManager* manager = webkit_web_context_get_cookie_manager(WebEngine::context());
        for (GList* item = cookies; item; item = item->next) {
            auto holder = std::make_unique<std::shared_ptr<WebCookieDeletion>>(deletion);
            webkit_cookie_manager_delete_cookie(manager, static_cast<SoupCookie*>(item->data), nullptr, webCookieDeleted,
                                                holder.release());
        }
    });
}

} // namespace ui
