#include "app/QVCore/QVRouter.h"

#include <spdlog/spdlog.h>

#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "platform/base/Block.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/String.h"

namespace {

constexpr std::string_view kRouterSpecialCharacters = "/?&.";
// Web links this short or shorter open nothing ("https://" and one character).
constexpr std::size_t kRouterShortestWebLinkLength = 10;
// What a URL may hold as it stands; everything else is escaped (also "%").
constexpr std::string_view kRouterLegalURLCharacters = "!#$&'()*+,-./:;=?@[]_~";

std::vector<std::string> routerSplit(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::string routerEscape(std::string_view link) { return base::percentEncode(link, kRouterLegalURLCharacters); }

std::string routerStringValue(const base::Dictionary& dictionary, std::string_view key) {
    if (auto text = dictionary.objectForKeyAs<base::String>(key)) return text->utf8();
    if (auto number = dictionary.objectForKeyAs<base::Number>(key)) return number->stringValue();
    return {};
}

std::shared_ptr<QVAppNavigator> routerNavigator() {
    auto navigator = QVApp::sharedApp().navigator();
    if (!navigator) spdlog::warn("router: no navigator installed; the link does nothing");
    return navigator;
}

} // namespace

QVRouter::QVRouter() = default;

QVRouter& QVRouter::sharedInstance() {
    static QVRouter router;
    return router;
}

std::vector<std::string> QVRouter::pathComponentsFromURL(std::string_view url) {
    std::vector<std::string> components;
    std::string_view rest = url;
    if (url.find("://") != std::string_view::npos) {
        auto pieces = routerSplit(url, "://");
        components.push_back(pieces.front());
        if (pieces.size() == 2 && !pieces[1].empty()) components.emplace_back("~");
        rest = url.substr(url.find("://") + 3);
    }
    // The path ends at the query (or the fragment).
    if (std::size_t end = rest.find_first_of("?#"); end != std::string_view::npos) rest = rest.substr(0, end);
    for (auto& component : routerSplit(rest, "/")) {
        if (component.empty()) continue;
        components.push_back(std::move(component));
    }
    return components;
}

QVRouter::Node* QVRouter::addURLPattern(std::string_view pattern) {
    Node* node = &root_;
    for (const auto& component : pathComponentsFromURL(pattern)) {
        auto& child = node->children[component];
        if (!child) child = std::make_unique<Node>();
        node = child.get();
    }
    return node;
}

void QVRouter::registerURLPattern(std::string_view pattern, Handler handler) {
    if (!handler) return;
    Node* node = sharedInstance().addURLPattern(pattern);
    node->objectHandler = nullptr;
    node->handler = std::move(handler);
}

void QVRouter::registerURLPatterns(const std::vector<std::string>& patterns, const Handler& handler) {
    for (const auto& pattern : patterns) registerURLPattern(pattern, handler);
}

void QVRouter::registerQVPattern(std::string_view pattern, const Handler& handler) {
    registerURLPattern("qv://" + std::string(pattern), handler);
    registerURLPattern("quenvar://" + std::string(pattern), handler);
}

void QVRouter::registerURLPattern(std::string_view pattern, ObjectHandler handler) {
    if (!handler) return;
    Node* node = sharedInstance().addURLPattern(pattern);
    node->handler = nullptr;
    node->objectHandler = std::move(handler);
}

void QVRouter::registerURLPatterns(const std::vector<std::string>& patterns, const ObjectHandler& handler) {
    for (const auto& pattern : patterns) registerURLPattern(pattern, handler);
}

void QVRouter::deregisterURLPattern(std::string_view pattern) { sharedInstance().removeURLPattern(pattern); }

void QVRouter::removeURLPattern(std::string_view pattern) {
    auto components = pathComponentsFromURL(pattern);
    if (components.empty()) return;
    Node* parent = nullptr;
    Node* node = &root_;
    for (const auto& component : components) {
        // A component holding "." cannot be looked up by a dotted key path.
        if (component.find('.') != std::string::npos) return;
        auto found = node->children.find(component);
        if (found == node->children.end()) return;
        parent = node;
        node = found->second.get();
    }
    if (node->children.empty() && !node->hasHandler()) return;
    parent->children.erase(components.back());
}

std::optional<QVRouter::Match> QVRouter::extractParametersFromURL(std::string_view url) {
    if (!appRoutesRegistered_) {
        appRoutesRegistered_ = true;
        registAllURLs();
    }
    Match match;
    match.parameters = base::MutableDictionary::make();
    const Node* level = &root_;
    for (const auto& component : pathComponentsFromURL(url)) {
        const Node* next = nullptr;
        for (const auto& [key, child] : level->children) {
            if (key == component || key == "~") {
                next = child.get();
                break;
            }
            if (!key.empty() && key.front() == ':') {
                std::string name = key.substr(1);
                std::string value = component;
                if (std::size_t special = name.find_first_of(kRouterSpecialCharacters); special != std::string::npos) {
                    std::string tail = name.substr(special);
                    name.resize(special);
                    for (std::size_t at; !tail.empty() && (at = value.find(tail)) != std::string::npos;) {
                        value.erase(at, tail.size());
                    }
                }
                match.parameters->setObjectForKey(base::String::make(value), name);
                next = child.get();
                break;
            }
        }
        if (next) {
            level = next;
        } else if (!level->hasHandler()) {
            return std::nullopt;
        }
        // Otherwise the rest of the link falls to this level's handler.
    }
    auto halves = routerSplit(url, "?");
    if (halves.size() > 1) {
        for (const auto& item : routerSplit(halves[1], "&")) {
            auto parts = routerSplit(item, "=");
            if (parts.size() >= 2) match.parameters->setObjectForKey(base::String::make(parts[1]), parts[0]);
        }
    }
    match.parameters->setObjectForKey(base::String::make(url), kQVRouterParameterURL);
    match.node = level;
    return match;
}

void QVRouter::openURL(std::string_view url) { openURL(url, nullptr, nullptr); }

void QVRouter::openURL(std::string_view url, const std::optional<std::string>& cover) { openURL(url, cover, false); }

void QVRouter::openURL(std::string_view url, const std::optional<std::string>& cover,
                       bool jumpToUserPageIfNotShowing) {
    auto userInfo = base::MutableDictionary::make();
    if (cover) userInfo->setObjectForKey(base::String::make(*cover), kQVRouterCoverURLKey);
    if (jumpToUserPageIfNotShowing) userInfo->setObjectForKey(base::Number::make(true), kQVRouterJumpToUserPageKey);
    openURL(url, userInfo, nullptr);
}

void QVRouter::openURL(std::string_view url, Completion completion) { openURL(url, nullptr, std::move(completion)); }

void QVRouter::openURL(std::string_view url, const std::shared_ptr<const base::Dictionary>& userInfo,
                       Completion completion) {
    if (url.empty()) {
        if (completion) completion(nullptr);
        return;
    }
    auto match = sharedInstance().extractParametersFromURL(routerEscape(url));
    if (!match) return;
    auto& parameters = match->parameters;
    for (const auto& [key, value] : parameters->entries()) {
        auto text = std::dynamic_pointer_cast<base::String>(value);
        if (!text) continue;
        if (auto plain = base::percentDecode(text->utf8())) parameters->setObjectForKey(base::String::make(*plain), key);
    }
    if (completion) {
        parameters->setObjectForKey(base::Block::make<CompletionSignature>(std::move(completion)),
                                    kQVRouterParameterCompletion);
    }
    if (userInfo) parameters->setObjectForKey(userInfo->copy(), kQVRouterParameterUserInfo);
    const Node* node = match->node;
    // Copies: a handler may register or remove routes while it runs.
    if (node->handler) {
        Handler handler = node->handler;
        handler(parameters);
    } else if (node->objectHandler) {
        ObjectHandler handler = node->objectHandler;
        handler(parameters);
    }
}

bool QVRouter::canOpenURL(std::string_view url) { return sharedInstance().extractParametersFromURL(url).has_value(); }

base::ObjectPtr QVRouter::objectForURL(std::string_view url, const std::shared_ptr<const base::Dictionary>& userInfo) {
    auto match = sharedInstance().extractParametersFromURL(routerEscape(url));
    if (!match || !match->node->hasHandler()) return nullptr;
    if (userInfo) match->parameters->setObjectForKey(userInfo->copy(), kQVRouterParameterUserInfo);
    if (match->node->objectHandler) {
        ObjectHandler handler = match->node->objectHandler;
        return handler(match->parameters);
    }
    Handler handler = match->node->handler;
    handler(match->parameters);
    return nullptr;
}

bool QVRouter::checkIfContainsSpecialCharacter(std::string_view text) {
    return text.find_first_of(kRouterSpecialCharacters) != std::string_view::npos;
}

std::string QVRouter::generateURLWithPattern(std::string_view pattern, const std::vector<std::string>& parameters) {
    std::vector<std::string> placeholders;
    std::size_t colon = 0;  // 0: none remembered
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == ':' && i > 0) colon = i;
        std::optional<std::string> candidate;
        if (colon && kRouterSpecialCharacters.find(c) != std::string_view::npos && i > colon + 1) {
            candidate = std::string(pattern.substr(colon, i - colon));
        } else if (colon && i + 1 == pattern.size()) {
            candidate = std::string(pattern.substr(colon));
        }
        if (candidate && !checkIfContainsSpecialCharacter(*candidate)) {
            placeholders.push_back(*candidate);
            colon = 0;
        }
    }
    std::string result(pattern);
    if (parameters.empty()) return result;  // nothing to put in
    for (std::size_t i = 0; i < placeholders.size(); ++i) {
        const std::string& value = i < parameters.size() ? parameters[i] : parameters.back();
        const std::string& placeholder = placeholders[i];
        for (std::size_t at = 0; (at = result.find(placeholder, at)) != std::string::npos; at += value.size()) {
            result.replace(at, placeholder.size(), value);
        }
    }
    return result;
}

void QVRouter::registAllURLs() {
    registerURLPatterns({"http://", "https://"}, [](const Parameters& parameters) {
        std::string link = routerStringValue(*parameters, kQVRouterParameterURL);
        if (base::String::make(link)->length() < kRouterShortestWebLinkLength) return;
        if (auto navigator = routerNavigator()) navigator->navToWebURL(link, 0);
    });
    registerQVPattern("room/:roomID", [](const Parameters& parameters) {
        std::string roomId = routerStringValue(*parameters, "roomID");
        std::string type = routerStringValue(*parameters, "rt");
        std::optional<std::string> cover;
        bool jump = false;
        bool jumpGiven = false;
        if (auto info = parameters->objectForKeyAs<base::Dictionary>(kQVRouterParameterUserInfo)) {
            if (info->objectForKey(kQVRouterCoverURLKey)) cover = routerStringValue(*info, kQVRouterCoverURLKey);
            if (auto flag = info->objectForKey(kQVRouterJumpToUserPageKey)) {
                jumpGiven = true;
                auto number = std::dynamic_pointer_cast<base::Number>(flag);
                jump = number && number->boolValue();
            }
        }
        auto navigator = routerNavigator();
        if (!navigator) return;
        if (jumpGiven || type.empty()) {
            navigator->navToRoomWithRoomID(roomId, cover, jump);
        } else {
            navigator->navToRoom(roomId, base::String::make(type)->integerValue(), cover);
        }
    });
    registerQVPattern("fanswall/:userID", [](const Parameters& parameters) {
        if (auto navigator = routerNavigator()) navigator->navToUserPage(routerStringValue(*parameters, "userID"));
    });
    registerQVPattern("activity/home", [](const Parameters&) {
        if (auto navigator = routerNavigator()) navigator->switchToHomeTab(0);
    });
    registerQVPattern("home", [](const Parameters&) {
        if (auto navigator = routerNavigator()) navigator->switchToHomeTab(0);
    });
    registerQVPattern("someonepage/:userID", [](const Parameters& parameters) {
        if (auto navigator = routerNavigator()) navigator->navToUserPage(routerStringValue(*parameters, "userID"));
    });
}

void QVRouter::resetForTesting() {
    auto& router = sharedInstance();
    router.root_.children.clear();
    router.root_.handler = nullptr;
    router.root_.objectHandler = nullptr;
    router.appRoutesRegistered_ = false;
}
