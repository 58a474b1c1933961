#include "app/NetWork/BaseRequestSigning.h"

#include <algorithm>
#include <vector>

#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

std::string QVRequestSignedValues(const base::Dictionary* parameters) {
    std::vector<std::string> values;
    if (parameters) {
        parameters->enumerateKeysAndObjects([&](const base::ObjectPtr&, const base::ObjectPtr& value, bool&) {
            if (auto text = base::as<base::String>(value)) values.emplace_back(text->utf8());
        });
    }
    std::sort(values.begin(), values.end(), [](const std::string& a, const std::string& b) {
        return base::String::compareUtf16Order(a, b) < 0;
    });
    std::string joined;
    for (const auto& value : values) joined += value;
    return joined;
}

std::string QVRequestMac(std::int64_t ts, std::uint32_t nonce, std::string_view joinedValues,
                         std::string_view secretKey) {
    std::string text = std::to_string(ts) + std::to_string(nonce);
    text += joinedValues;
    text += secretKey;
    return md5String(text);
}

std::string QVAuthorizationHeaderText(std::string_view tokenString, std::int64_t ts, std::uint32_t nonce,
                                      std::string_view mac) {
    std::string header = "MAC id=";
    header += tokenString;
    header += ",ts=" + std::to_string(ts) + ",nonce=" + std::to_string(nonce) + ",mac=";
    header += mac;
    return header;
}
