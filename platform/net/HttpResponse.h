#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

// Why a transfer produced no usable reply.
enum class HttpErrorKind {
    None,
    Timeout,    // no complete reply within the time-out
    Network,    // refused, reset, DNS, TLS, ...
    Cancelled,  // the owner cancelled it (never reported to a completion)
    Lost,       // the completion was dropped without a reply
    Invalid,    // the request itself could not be made (bad address, ...)
    TooLarge,   // the body passed the request's size cap; the transfer was stopped
    Status,     // a download answered outside 2xx (the status is kept); nothing written
};

std::string_view httpErrorKindName(HttpErrorKind kind);

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// A reply as received: status, header fields in order, body bytes, and the
// transport failure when there was one.
struct HttpResponse {
    long status = 0;
    HttpHeaders headers;
    std::string body;
    HttpErrorKind error = HttpErrorKind::None;
    // The library's text for a failure; never holds the address.
    std::string errorText;

    bool failed() const { return error != HttpErrorKind::None; }
    // The last field of that name (names compared without case).
    std::optional<std::string> header(std::string_view name) const;
    // The media type of Content-Type without parameters, lower case ("" when absent).
    std::string mediaType() const;
    // Whether that media type is `type` (lower case), read in place.
    bool hasMediaType(std::string_view type) const;

    static HttpResponse failure(HttpErrorKind kind, std::string text = {});
};

} // namespace net
