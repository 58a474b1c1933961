#include "platform/base/URL.h"

#include <functional>

#include "platform/base/Ascii.h"

namespace base {
namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isUrlDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return asciiHexValue(c) >= 0; }
bool isUnreserved(char c) { return isAlpha(c) || isUrlDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool isSubDelimiter(char c) {
    switch (c) {
    case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',': case ';': case '=':
        return true;
    default: return false;
    }
}
// Characters of a path segment, a query or a fragment (besides "%XX").
bool isPathCharacter(char c) { return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '@'; }

// Every "%" starts a two-digit escape and every other character is one that
// `allowed` accepts.
bool isEscapedText(std::string_view text, const std::function<bool(char)>& allowed) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return false;
            i += 2;
        } else if (!allowed(text[i])) {
            return false;
        }
    }
    return true;
}

std::string percentDecoded(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2])) {
            result += static_cast<char>(asciiHexValue(text[i + 1]) * 16 + asciiHexValue(text[i + 2]));
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

// RFC 3986 section 5.2.4.
std::string removeDotSegments(std::string_view input) {
    std::string output;
    while (!input.empty()) {
        if (input.starts_with("../")) input.remove_prefix(3);
        else if (input.starts_with("./")) input.remove_prefix(2);
        else if (input.starts_with("/./")) input.remove_prefix(2);
        else if (input == "/.") input = "/";
        else if (input.starts_with("/../") || input == "/..") {
            input = input == "/.." ? std::string_view("/") : input.substr(3);
            std::size_t slash = output.rfind('/');
            output.erase(slash == std::string::npos ? 0 : slash);
        } else if (input == "." || input == "..") {
            input = {};
        } else {
            std::size_t next = input.find('/', input[0] == '/' ? 1 : 0);
            output += input.substr(0, next);
            input = next == std::string_view::npos ? std::string_view() : input.substr(next);
        }
    }
    return output;
}

} // namespace

bool URL::parse(std::string_view text) {
    text_ = std::string(text);
    std::string_view rest = text;

    // scheme ":"
    std::size_t colon = rest.find(':');
    if (colon != std::string_view::npos && colon > 0 && isAlpha(rest[0])) {
        std::string_view candidate = rest.substr(0, colon);
        bool valid = true;
        for (char c : candidate) valid = valid && (isAlpha(c) || isUrlDigit(c) || c == '+' || c == '-' || c == '.');
        if (valid) {
            scheme_ += asciiLowered(candidate);
            rest.remove_prefix(colon + 1);
        }
    }

    std::size_t hash = rest.find('#');
    if (hash != std::string_view::npos) {
        std::string_view fragment = rest.substr(hash + 1);
        if (!isEscapedText(fragment, [](char c) { return isPathCharacter(c) || c == '/' || c == '?'; })) return false;
        fragment_ = std::string(fragment);
        rest = rest.substr(0, hash);
    }
    std::size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        std::string_view query = rest.substr(question + 1);
        if (!isEscapedText(query, [](char c) { return isPathCharacter(c) || c == '/' || c == '?'; })) return false;
        query_ = std::string(query);
        rest = rest.substr(0, question);
    }

    if (rest.starts_with("//")) {
        hasAuthority_ = true;
        rest.remove_prefix(2);
        std::size_t slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);

        std::size_t at = authority.rfind('@');
        if (at != std::string_view::npos) {
            std::string_view userInfo = authority.substr(0, at);
            if (!isEscapedText(userInfo, [](char c) { return isUnreserved(c) || isSubDelimiter(c) || c == ':'; })) {
                return false;
            }
            std::size_t split = userInfo.find(':');
            user_ = std::string(userInfo.substr(0, split));
            if (split != std::string_view::npos) password_ = std::string(userInfo.substr(split + 1));
            authority.remove_prefix(at + 1);
        }
        std::string_view host = authority;
        std::string_view port;
        if (authority.starts_with("[")) {
            std::size_t close = authority.find(']');
            if (close == std::string_view::npos) return false;
            host = authority.substr(0, close + 1);
            for (char c : host.substr(1, host.size() - 2)) {
                if (!isHex(c) && c != ':' && c != '.') return false;
            }
            std::string_view after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after[0] != ':') return false;
                port = after.substr(1);
            }
        } else {
            std::size_t portColon = authority.rfind(':');
            if (portColon != std::string_view::npos) {
                host = authority.substr(0, portColon);
                port = authority.substr(portColon + 1);
            }
            if (!isEscapedText(host, [](char c) { return isUnreserved(c) || isSubDelimiter(c); })) return false;
        }
        if (!port.empty()) {
            if (port.size() > 5) return false;
            int value = 0;
            for (char c : port) {
                if (!isUrlDigit(c)) return false;
                value = value * 10 + (c - '0');
            }
            if (value > 65535) return false;
            port_ = value;
        }
        host_ = std::string(host);
    } else if (scheme_.empty()) {
        // A relative path whose first segment holds a ":" would read as a scheme.
        std::size_t firstSlash = rest.find('/');
        if (rest.substr(0, firstSlash).find(':') != std::string_view::npos) return false;
    }

    if (!isEscapedText(rest, [](char c) { return isPathCharacter(c) || c == '/'; })) return false;
    path_ = std::string(rest);
    return true;
}

std::shared_ptr<URL> URL::URLWithString(std::string_view text) {
    auto url = std::make_shared<URL>();
    if (text.empty() || !url->parse(text)) return nullptr;
    return url;
}

std::shared_ptr<URL> URL::URLWithStringRelativeTo(std::string_view text, const URL& base) {
    auto reference = std::make_shared<URL>(); // the empty reference means the base itself
    if (!reference->parse(text)) return nullptr;
    if (!reference->scheme_.empty()) return reference;

    // RFC 3986 section 5.2.2, then recomposition (5.3).
    std::string target = base.scheme_.empty() ? "" : base.scheme_ + ":";
    auto authorityOf = [](const URL& url) {
        std::string authority = "//";
        if (!url.user_.empty() || !url.password_.empty()) {
            authority += url.user_;
            if (!url.password_.empty()) authority += ":" + url.password_;
            authority += "@";
        }
        authority += url.host_;
        if (url.port_) authority += ":" + std::to_string(*url.port_);
        return authority;
    };
    std::string path;
    std::optional<std::string> query;
    if (reference->hasAuthority_) {
        target += authorityOf(*reference);
        path = removeDotSegments(reference->path_);
        query = reference->query_;
    } else {
        if (base.hasAuthority_) target += authorityOf(base);
        if (reference->path_.empty()) {
            path = base.path_;
            query = reference->query_ ? reference->query_ : base.query_;
        } else {
            if (reference->path_[0] == '/') {
                path = removeDotSegments(reference->path_);
            } else {
                std::string merged;
                if (base.hasAuthority_ && base.path_.empty()) {
                    merged = "/" + reference->path_;
                } else {
                    std::size_t slash = base.path_.rfind('/');
                    merged = (slash == std::string::npos ? "" : base.path_.substr(0, slash + 1)) + reference->path_;
                }
                path = removeDotSegments(merged);
            }
            query = reference->query_;
        }
    }
    target += path;
    if (query) target += "?" + *query;
    if (reference->fragment_) target += "#" + *reference->fragment_;
    return URLWithString(target);
}

std::shared_ptr<URL> URL::fileURLWithPath(std::string_view path) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "file://";
    for (unsigned char c : path) {
        if (isPathCharacter(static_cast<char>(c)) || c == '/') {
            text += static_cast<char>(c);
        } else {
            text += '%';
            text += digits[c >> 4];
            text += digits[c & 15];
        }
    }
    return URLWithString(text);
}

std::string URL::decodedPath() const { return percentDecoded(path_); }

std::string URL::lastPathComponent() const {
    std::string_view path = path_;
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    if (path == "/") return "/";
    std::size_t slash = path.rfind('/');
    return percentDecoded(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool URL::isEqual(const Object& other) const {
    auto url = dynamic_cast<const URL*>(&other);
    return url && url->text_ == text_;
}

std::size_t URL::hash() const { return std::hash<std::string>{}(text_); }

} // namespace base
