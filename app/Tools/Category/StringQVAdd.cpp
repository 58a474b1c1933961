#include "app/Tools/Category/StringQVAdd.h"

#include <cfloat>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "app/Tools/Category/DataQVAdd.h"
#include "app/Tools/Category/NumberQVAdd.h"
#include "platform/base/Bundle.h"
#include "platform/base/CharacterSet.h"
#include "platform/base/Compression.h"
#include "platform/base/Data.h"
#include "platform/base/Digest.h"
#include "platform/base/Number.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Regex.h"
#include "platform/base/String.h"
#include "platform/base/Utf8.h"
#include "platform/base/Uuid.h"

namespace {

std::string hexDigest(base::DigestAlgorithm algorithm, std::string_view text) {
    return base::digest(algorithm, text).hex();
}

std::string hexHmac(base::DigestAlgorithm algorithm, std::string_view text, std::string_view key) {
    return base::hmac(algorithm, key, text).hex();
}

// A scale up to 1 (within float precision) leaves a name as it is.
bool scaleLeavesNameAlone(std::string_view name, double scale) {
    return scale - 1 <= FLT_EPSILON || name.empty() || name.back() == '/';
}

// "@2x" for 2, "@1.5x" for 1.5: the scale written as a number's description.
std::string scaleSuffix(double scale) { return "@" + base::Number::make(scale)->stringValue() + "x"; }

// Where the extension's dot is in the last path component; npos without one.
// A leading dot names a hidden file, not an extension.
std::size_t extensionDot(std::string_view path) {
    std::size_t componentStart = path.rfind('/');
    componentStart = componentStart == std::string_view::npos ? 0 : componentStart + 1;
    std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot <= componentStart || dot + 1 == path.size()) return std::string_view::npos;
    return dot;
}

// The scale of the last "@<n>x" at the end of `name`, if any.
std::optional<double> trailingScale(std::string_view name) {
    static const auto pattern = base::Regex::compile("@[0-9]+\\.?[0-9]*x$", {.anchorsMatchLines = true});
    if (!pattern.ok()) return std::nullopt;
    auto matches = pattern->matches(name);
    if (matches.empty()) return std::nullopt;
    std::string_view match = matches.back().text;
    std::string_view number = match.substr(1, match.size() - 2);
    double value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc()) return std::nullopt;
    return value;
}

} // namespace

std::string md2String(std::string_view text) { return hexDigest(base::DigestAlgorithm::md2, text); }
std::string md4String(std::string_view text) { return hexDigest(base::DigestAlgorithm::md4, text); }
std::string md5String(std::string_view text) { return hexDigest(base::DigestAlgorithm::md5, text); }
std::string md5(std::string_view text) { return md5String(text); }
std::string sha1String(std::string_view text) { return hexDigest(base::DigestAlgorithm::sha1, text); }
std::string sha224String(std::string_view text) { return hexDigest(base::DigestAlgorithm::sha224, text); }
std::string sha256String(std::string_view text) { return hexDigest(base::DigestAlgorithm::sha256, text); }
std::string sha384String(std::string_view text) { return hexDigest(base::DigestAlgorithm::sha384, text); }
std::string sha512String(std::string_view text) { return hexDigest(base::DigestAlgorithm::sha512, text); }

std::string crc32String(std::string_view text) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(base::crc32(text)));
    return hex;
}

std::string hmacMD5StringWithKey(std::string_view text, std::string_view key) {
    return hexHmac(base::DigestAlgorithm::md5, text, key);
}
std::string hmacSHA1StringWithKey(std::string_view text, std::string_view key) {
    return hexHmac(base::DigestAlgorithm::sha1, text, key);
}
std::string hmacSHA224StringWithKey(std::string_view text, std::string_view key) {
    return hexHmac(base::DigestAlgorithm::sha224, text, key);
}
std::string hmacSHA256StringWithKey(std::string_view text, std::string_view key) {
    return hexHmac(base::DigestAlgorithm::sha256, text, key);
}
std::string hmacSHA384StringWithKey(std::string_view text, std::string_view key) {
    return hexHmac(base::DigestAlgorithm::sha384, text, key);
}
std::string hmacSHA512StringWithKey(std::string_view text, std::string_view key) {
    return hexHmac(base::DigestAlgorithm::sha512, text, key);
}

std::optional<std::string> stringByURLEncode(std::string_view text, base::TextEncoding encoding) {
    auto bytes = base::encodeText(text, encoding);
    if (!bytes) return std::nullopt;
    return base::percentEncode(*bytes, "-._~");
}

std::optional<std::string> stringByURLDecode(std::string_view text, base::TextEncoding encoding) {
    std::string spaced(text);
    for (char& c : spaced) {
        if (c == '+') c = ' ';
    }
    auto bytes = base::percentDecode(spaced);
    if (!bytes) return std::nullopt;
    return base::decodeText(*bytes, encoding);
}

std::string stringByEscapingHTML(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '"': out += "&quot;"; break;
        case '&': out += "&amp;"; break;
        case '\'': out += "&apos;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string stringWithUUID() { return base::makeUuidString(); }

std::string stringByTrim(std::string_view text) { return base::String::make(text)->stringByTrimmingWhitespace()->utf8(); }

bool isNotBlank(std::string_view text) { return !stringByTrim(text).empty(); }

bool containsString(std::string_view text, std::string_view needle) {
    return !needle.empty() && text.find(needle) != std::string_view::npos;
}

bool containsCharacterSet(std::string_view text, const base::CharacterSet* set) {
    return set && set->intersectsText(text);
}

std::shared_ptr<base::Number> numberValue(std::string_view text) { return NumberQVAdd::numberWithString(text); }

std::shared_ptr<base::Data> dataValue(std::string_view text) { return base::Data::make(text); }

std::shared_ptr<base::Object> jsonValueDecoded(std::string_view text) { return jsonValueDecoded(*dataValue(text)); }

std::optional<std::string> stringNamed(std::string_view name) {
    auto path = base::Bundle::main()->pathForResource(name);
    if (!path) return std::nullopt;
    std::ifstream file(*path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad() || !base::isValidUtf8(content)) return std::nullopt;
    return content;
}

std::string segmentString(std::string_view digits) {
    // Character boundaries, so a stray non-ASCII character is never cut.
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < digits.size();) {
        starts.push_back(at);
        std::size_t length = base::utf8::sequenceLength(digits, at);
        at += length == 0 ? 1 : length;
    }
    const std::size_t count = starts.size();
    std::string out;
    out.reserve(digits.size() + count / 3);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0) out += ',';
        std::size_t end = i + 1 < count ? starts[i + 1] : digits.size();
        out.append(digits.substr(starts[i], end - starts[i]));
    }
    return out;
}

std::string stringByAppendingNameScale(std::string_view name, double scale) {
    if (scaleLeavesNameAlone(name, scale)) return std::string(name);
    return std::string(name) + scaleSuffix(scale);
}

std::string stringByAppendingPathScale(std::string_view path, double scale) {
    if (scaleLeavesNameAlone(path, scale)) return std::string(path);
    std::size_t dot = extensionDot(path);
    if (dot == std::string_view::npos) return std::string(path) + scaleSuffix(scale);
    return std::string(path.substr(0, dot)) + scaleSuffix(scale) + std::string(path.substr(dot));
}

double pathScale(std::string_view path) {
    if (path.empty() || path.back() == '/') return 1;
    // "icon@1.5x" has no extension: its last dot belongs to the scale.
    if (auto scale = trailingScale(path)) return *scale;
    std::size_t dot = extensionDot(path);
    if (dot == std::string_view::npos) return 1;
    return trailingScale(path.substr(0, dot)).value_or(1);
}
