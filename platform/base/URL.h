#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Object.h"

namespace base {

// An absolute or relative URL as RFC 3986 writes it, with its parts. Text
// with characters a URL cannot hold (blanks, controls, non-ASCII, stray "%")
// is refused rather than guessed at.
class URL final : public Object {
    QV_CLASS_NAMED(URL, "NSURL", Object)

    // Null when the text is not a valid URL (the empty text included).
    static std::shared_ptr<URL> URLWithString(std::string_view text);
    // `text` resolved against `base` (RFC 3986 section 5); null when invalid.
    static std::shared_ptr<URL> URLWithStringRelativeTo(std::string_view text, const URL& base);
    // A "file://" URL of an absolute path, percent-encoding what needs it.
    static std::shared_ptr<URL> fileURLWithPath(std::string_view path);

    // The whole text (resolved when made relative to a base).
    const std::string& absoluteString() const { return text_; }
    const std::string& scheme() const { return scheme_; } // lower case; empty when relative
    const std::string& user() const { return user_; }
    const std::string& password() const { return password_; }
    const std::string& host() const { return host_; }
    std::optional<int> port() const { return port_; }
    const std::string& path() const { return path_; }          // as written, percent escapes kept
    const std::optional<std::string>& query() const { return query_; }       // without "?"
    const std::optional<std::string>& fragment() const { return fragment_; } // without "#"
    bool hasAuthority() const { return hasAuthority_; }
    bool isFileURL() const { return scheme_ == "file"; }
    // The path with percent escapes decoded.
    std::string decodedPath() const;
    // The last path component, decoded ("/" for the root, "" for an empty path).
    std::string lastPathComponent() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override { return text_; }

    URL() = default; // for std::make_shared; use the factories

private:
    bool parse(std::string_view text);

    std::string text_;
    std::string scheme_;
    std::string user_;
    std::string password_;
    std::string host_;
    std::optional<int> port_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
    bool hasAuthority_ = false;
};

using URLPtr = std::shared_ptr<URL>;

} // namespace base
