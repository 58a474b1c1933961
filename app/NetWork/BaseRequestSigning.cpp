#include "app/NetWork/BaseRequestSigning.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

namespace {

void appendNumber(std::string& out, std::int64_t value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

} // namespace

std::string QVRequestSignedValues(const base::Dictionary* parameters) {
    // Views into the parameters' own strings, which outlive this call.
    std::vector<std::string_view> values;
    std::size_t size = 0;
    if (parameters) {
        values.reserve(parameters->count());
        parameters->enumerateKeysAndObjects([&](const base::ObjectPtr&, const base::ObjectPtr& value, bool&) {
            if (value->valueKind() != base::ValueKind::String) return;
            values.push_back(static_cast<const base::String&>(*value).view());
            size += values.back().size();
        });
    }
    std::sort(values.begin(), values.end(),
              [](std::string_view a, std::string_view b) { return base::String::compareUtf16Order(a, b) < 0; });
    std::string joined;
    joined.reserve(size);
    for (auto value : values) joined += value;
    return joined;
}

std::string QVRequestMac(std::int64_t ts, std::uint32_t nonce, std::string_view joinedValues,
                         std::string_view secretKey) {
    std::string text;
    text.reserve(32 + joinedValues.size() + secretKey.size());
    appendNumber(text, ts);
    appendNumber(text, nonce);
    text += joinedValues;
    text += secretKey;
    return md5String(text);
}

std::string QVAuthorizationHeaderText(std::string_view tokenString, std::int64_t ts, std::uint32_t nonce,
                                      std::string_view mac) {
    std::string header;
    header.reserve(64 + tokenString.size() + mac.size());
    header += "MAC id=";
    header += tokenString;
    header += ",ts=";
    appendNumber(header, ts);
    header += ",nonce=";
    appendNumber(header, nonce);
    header += ",mac=";
    header += mac;
    return header;
}
