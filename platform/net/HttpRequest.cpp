#include "platform/net/HttpRequest.h"

#include <algorithm>

#include "platform/base/PercentEncoding.h"
#include "platform/net/HeaderNames.h"

namespace net {

void HttpRequest::setHeader(std::string_view name, std::string value) {
    std::erase_if(headers, [&](const auto& field) { return sameHeaderName(field.first, name); });
    headers.emplace_back(std::string(name), std::move(value));
}

std::optional<std::string> HttpRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (sameHeaderName(key, name)) return value;
    }
    return std::nullopt;
}

void HttpRequest::setFormBody(const std::vector<FormField>& fields) {
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.reserve(fields.size());
    for (const auto& field : fields) pairs.emplace_back(field.name, field.value);
    body = formEncode(pairs);
    setHeader("Content-Type", "application/x-www-form-urlencoded");
}

void HttpRequest::setMultipartBody(const std::vector<FormField>& fields, std::string_view boundary) {
    body.clear();
    for (const auto& field : fields) {
        body += "--";
        body += boundary;
        body += "\r\nContent-Disposition: form-data; name=\"";
        body += field.name;
        body += '"';
        if (field.isFile) {
            body += "; filename=\"";
            body += field.fileName;
            body += "\"\r\nContent-Type: ";
            body += field.contentType.empty() ? "application/octet-stream" : field.contentType;
        }
        body += "\r\n\r\n";
        body += field.value;
        body += "\r\n";
    }
    body += "--";
    body += boundary;
    body += "--\r\n";
    setHeader("Content-Type", "multipart/form-data; boundary=" + std::string(boundary));
}

std::string formEncode(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string out;
    for (const auto& [name, value] : pairs) {
        if (!out.empty()) out += '&';
        out += name;
        out += '=';
        out += base::percentEncode(value, "-._~");
    }
    return out;
}

std::string appendQuery(std::string_view url, std::string_view query) {
    std::string out(url);
    if (query.empty()) return out;
    out += url.find('?') == std::string_view::npos ? '?' : '&';
    out += query;
    return out;
}

} // namespace net
