#include "app/Tools/Category/StringURLString.h"

#include <array>

#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

namespace {

struct ReservedCharacter {
    char character;
    std::string_view code;
};

// The characters a URL may carry as they are but the server's signature
// check wants encoded, each with its upper-case code.
constexpr std::array<ReservedCharacter, 18> kReservedCharacters = {{
    {'_', "%5F"}, {'~', "%7E"}, {'-', "%2D"}, {'*', "%2A"}, {')', "%29"}, {'(', "%28"},
    {'\'', "%27"}, {'!', "%21"}, {',', "%2C"}, {'$', "%24"}, {'+', "%2B"}, {'=', "%3D"},
    {'&', "%26"}, {'@', "%40"}, {':', "%3A"}, {'?', "%3F"}, {'/', "%2F"}, {';', "%3B"},
}};

// Replaces each upper-case code of the table by its character, in one pass.
std::string restoreReservedCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '%' && text.size() - at >= 3) {
            std::string_view candidate = text.substr(at, 3);
            bool replaced = false;
            for (const auto& reserved : kReservedCharacters) {
                if (candidate == reserved.code) {
                    out += reserved.character;
                    at += 2;
                    replaced = true;
                    break;
                }
            }
            if (replaced) continue;
        }
        out += text[at];
    }
    return out;
}

std::optional<std::string> percentDecodeIn(std::string_view text, base::TextEncoding encoding) {
    auto bytes = base::percentDecode(text);
    if (!bytes) return std::nullopt;
    return base::decodeText(*bytes, encoding);
}

bool isNullText(std::string_view text) { return text.empty() || text == "(null)"; }

} // namespace

std::optional<std::string> urlEncode2(std::string_view text, base::TextEncoding encoding) {
    auto bytes = base::encodeText(text, encoding);
    if (!bytes) return std::nullopt;
    // The legacy escaping keeps letters, digits, "." and the reserved
    // characters; the reserved ones are then replaced by their codes, so
    // only letters, digits and "." stay as they are.
    return base::percentEncode(*bytes, ".");
}

std::optional<std::string> urlDecode(std::string_view text, base::TextEncoding encoding) {
    return percentDecodeIn(restoreReservedCharacters(text), encoding);
}

std::shared_ptr<base::Dictionary> queryContentsDicUsingEncoding(std::string_view query, base::TextEncoding encoding) {
    auto contents = base::MutableDictionary::make();
    std::size_t at = 0;
    while (at < query.size()) {
        std::size_t end = query.find_first_of("&;", at);
        if (end == std::string_view::npos) end = query.size();
        std::string_view pair = query.substr(at, end - at);
        at = end + 1;
        if (pair.empty()) continue;
        std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos || pair.find('=', equals + 1) != std::string_view::npos) continue;
        auto key = percentDecodeIn(pair.substr(0, equals), encoding);
        auto value = percentDecodeIn(pair.substr(equals + 1), encoding);
        if (!key || !value) continue;
        contents->setObjectForKey(base::String::make(*value), *key);
    }
    return contents->immutableCopy();
}

bool stringIsNull(std::string_view text) {
    if (isNullText(text)) return true;
    return isNullText(stringByTrim(text));
}

bool stringIsNull(const base::Object* text) {
    auto string = dynamic_cast<const base::String*>(text);
    return !string || stringIsNull(string->view());
}

std::shared_ptr<base::URL> toURL(std::string_view text) {
    if (!isNotBlank(text)) return nullptr;
    return base::URL::URLWithString(text);
}
