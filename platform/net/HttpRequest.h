#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/HttpResponse.h"

namespace net {

enum class HttpMethod { Get, Post };

// One value of a form: text, or bytes sent as a file part (multipart only).
struct FormField {
    std::string name;
    std::string value;
    bool isFile = false;
    std::string fileName;     // file parts
    std::string contentType;  // file parts; "application/octet-stream" when empty

    static FormField text(std::string name, std::string value) {
        FormField field;
        field.name = std::move(name);
        field.value = std::move(value);
        return field;
    }
    static FormField file(std::string name, std::string bytes, std::string fileName, std::string contentType) {
        FormField field = text(std::move(name), std::move(bytes));
        field.isFile = true;
        field.fileName = std::move(fileName);
        field.contentType = std::move(contentType);
        return field;
    }
};

// The cap of a body kept in memory unless the request sets its own.
inline constexpr std::uint64_t kDefaultMaxBodyBytes = 64ull << 20;

// What to send: an absolute address, the method, header fields and a body.
struct HttpRequest {
    std::string url;
    HttpMethod method = HttpMethod::Get;
    HttpHeaders headers;
    std::string body;
    // Keep and send cookies through the client's shared cookie jar.
    bool useCookieJar = false;
    // Time-out of the whole transfer; the client's default when unset.
    std::optional<std::chrono::milliseconds> timeout;
    int maxRedirects = 8;
    // Largest body taken; past it (by Content-Length or by bytes received)
    // the transfer stops with HttpErrorKind::TooLarge.
    std::uint64_t maxBodyBytes = kDefaultMaxBodyBytes;
    // When set, the body streams to this file instead of memory (written
    // beside it and moved in place once complete; removed on any failure).
    // An answer outside 2xx fails with HttpErrorKind::Status and writes nothing.
    std::string downloadPath;

    // Replaces a field of that name (names compared without case).
    void setHeader(std::string_view name, std::string value);
    std::optional<std::string> header(std::string_view name) const;

    // "application/x-www-form-urlencoded" body of the text fields.
    void setFormBody(const std::vector<FormField>& fields);
    // "multipart/form-data" body with the given boundary.
    void setMultipartBody(const std::vector<FormField>& fields, std::string_view boundary);
};

// "a=1&b=x%20y": names as they are, values percent-encoded (UTF-8; only
// unreserved characters stay).
std::string formEncode(const std::vector<std::pair<std::string, std::string>>& pairs);
// `url` with "?query" (or "&query" when it already has one); `url` as it is
// for an empty query.
std::string appendQuery(std::string_view url, std::string_view query);

} // namespace net
