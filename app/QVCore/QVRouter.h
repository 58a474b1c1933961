#pragma once

// Turns a link into an action. Patterns ("qv://room/:roomID", "http://") are
// kept in a tree of path components; opening a link finds the pattern that
// matches it, gathers its named path parameters and query items into a
// parameter dictionary and calls the pattern's handler with it. The app's own
// routes are registered the first time any link is matched. Main thread only.
//
// The matched handler travels beside the parameters, never inside them, so a
// query item may carry any name ("block" included) without becoming callable;
// the URL, user info and completion entries are set after the query items.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"

namespace base {
class Dictionary;
class MutableDictionary;
} // namespace base

inline constexpr std::string_view kQVRouterParameterURL = "QVRouterParameterURL";
inline constexpr std::string_view kQVRouterParameterUserInfo = "QVRouterParameterUserInfo";
inline constexpr std::string_view kQVRouterParameterCompletion = "QVRouterParameterCompletion";
// User-info keys of the cover variants of openURL, read by the room route.
inline constexpr std::string_view kQVRouterCoverURLKey = "coverURL";
inline constexpr std::string_view kQVRouterJumpToUserPageKey = "jumpToUserPageIfNotShowing";

class QVRouter {
public:
    using Parameters = std::shared_ptr<base::MutableDictionary>;
    using Handler = std::function<void(const Parameters&)>;
    using ObjectHandler = std::function<base::ObjectPtr(const Parameters&)>;
    // What "QVRouterParameterCompletion" holds (a base::Block of this signature).
    using CompletionSignature = void(const base::ObjectPtr&);
    using Completion = std::function<CompletionSignature>;

    static QVRouter& sharedInstance();

    static void registerURLPattern(std::string_view pattern, Handler handler);
    static void registerURLPatterns(const std::vector<std::string>& patterns, const Handler& handler);
    // "qv://" + pattern, then "quenvar://" + pattern.
    static void registerQVPattern(std::string_view pattern, const Handler& handler);
    static void registerURLPattern(std::string_view pattern, ObjectHandler handler);
    static void registerURLPatterns(const std::vector<std::string>& patterns, const ObjectHandler& handler);
    static void deregisterURLPattern(std::string_view pattern);

    static void openURL(std::string_view url);
    static void openURL(std::string_view url, const std::optional<std::string>& cover);
    static void openURL(std::string_view url, const std::optional<std::string>& cover,
                        bool jumpToUserPageIfNotShowing);
    static void openURL(std::string_view url, Completion completion);
    static void openURL(std::string_view url, const std::shared_ptr<const base::Dictionary>& userInfo,
                        Completion completion);
    // Whether the link, as it stands, ends on a registered pattern's node
    // (also one without a handler).
    static bool canOpenURL(std::string_view url);
    static base::ObjectPtr objectForURL(std::string_view url,
                                        const std::shared_ptr<const base::Dictionary>& userInfo = nullptr);
    static std::string generateURLWithPattern(std::string_view pattern, const std::vector<std::string>& parameters);
    // Whether the text holds any of "/?&.".
    static bool checkIfContainsSpecialCharacter(std::string_view text);
    // The app's own routes (done once, by the first match).
    static void registAllURLs();

    // The components a link or pattern splits into (scheme, "~", path).
    static std::vector<std::string> pathComponentsFromURL(std::string_view url);

    // Tests: forgets every route, so the next match registers the app's again.
    static void resetForTesting();

private:
    struct Node {
        std::map<std::string, std::unique_ptr<Node>> children;  // ordered as plain byte strings
        Handler handler;
        ObjectHandler objectHandler;
        bool hasHandler() const { return handler || objectHandler; }
    };
    struct Match {
        Parameters parameters;
        const Node* node = nullptr;  // the level matching ended on
    };

    QVRouter();
    Node* addURLPattern(std::string_view pattern);
    void removeURLPattern(std::string_view pattern);
    std::optional<Match> extractParametersFromURL(std::string_view url);

    Node root_;
    bool appRoutesRegistered_ = false;
};
