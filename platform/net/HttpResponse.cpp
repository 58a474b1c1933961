#include "platform/net/HttpResponse.h"

#include <algorithm>
#include <cctype>

#include "platform/base/Ascii.h"
#include "platform/net/HeaderNames.h"

namespace net {

std::string_view httpErrorKindName(HttpErrorKind kind) {
    switch (kind) {
    case HttpErrorKind::None: return "none";
    case HttpErrorKind::Timeout: return "timeout";
    case HttpErrorKind::Network: return "network";
    case HttpErrorKind::Cancelled: return "cancelled";
    case HttpErrorKind::Lost: return "lost";
    case HttpErrorKind::Invalid: return "invalid";
    case HttpErrorKind::TooLarge: return "too large";
    case HttpErrorKind::Status: return "status";
    }
    return "unknown";
}

std::optional<std::string> HttpResponse::header(std::string_view name) const {
    for (auto it = headers.rbegin(); it != headers.rend(); ++it) {
        if (sameHeaderName(it->first, name)) return it->second;
    }
    return std::nullopt;
}

namespace {

// The last Content-Type's media type, its parameters and surrounding spaces cut.
std::optional<std::string_view> contentMediaType(const HttpHeaders& headers) {
    for (auto it = headers.rbegin(); it != headers.rend(); ++it) {
        if (!sameHeaderName(it->first, "Content-Type")) continue;
        std::string_view value = it->second;
        value = value.substr(0, value.find(';'));
        auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
        while (!value.empty() && space(value.front())) value.remove_prefix(1);
        while (!value.empty() && space(value.back())) value.remove_suffix(1);
        return value;
    }
    return std::nullopt;
}

} // namespace

std::string HttpResponse::mediaType() const {
    auto value = contentMediaType(headers);
    if (!value) return {};
    return base::asciiLowered(*value);
}

bool HttpResponse::hasMediaType(std::string_view type) const {
    auto value = contentMediaType(headers);
    if (!value) return type.empty();
    return std::equal(value->begin(), value->end(), type.begin(), type.end(),
                      [](char a, char b) { return base::asciiLower(a) == b; });
}

HttpResponse HttpResponse::failure(HttpErrorKind kind, std::string text) {
    HttpResponse response;
    response.error = kind;
    response.errorText = std::move(text);
    return response;
}

} // namespace net
