#include "app/Tools/Category/DataQVAdd.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/base/Bundle.h"
#include "platform/base/Cipher.h"
#include "platform/base/Compression.h"
#include "platform/base/Data.h"
#include "platform/base/Digest.h"
#include "platform/base/Json.h"
#include "platform/base/String.h"
#include "platform/base/Utf8.h"

namespace {

using base::DigestAlgorithm;

std::shared_ptr<base::Data> toData(const base::DigestValue& digest) { return base::Data::make(digest.bytes()); }

std::shared_ptr<base::Data> toData(base::Result<std::vector<std::uint8_t>> result) {
    return result ? base::Data::adopt(std::move(*result)) : nullptr;
}

std::optional<DigestAlgorithm> hmacAlgorithm(std::uint32_t alg) {
    switch (alg) {
    case kQVHmacAlgSHA1: return DigestAlgorithm::sha1;
    case kQVHmacAlgMD5: return DigestAlgorithm::md5;
    case kQVHmacAlgSHA256: return DigestAlgorithm::sha256;
    case kQVHmacAlgSHA384: return DigestAlgorithm::sha384;
    case kQVHmacAlgSHA512: return DigestAlgorithm::sha512;
    case kQVHmacAlgSHA224: return DigestAlgorithm::sha224;
    default: return std::nullopt;
    }
}

// A key given as text ends at its first NUL, as a C string would.
std::string_view keyText(std::string_view key) { return key.substr(0, key.find('\0')); }

std::string hmacText(const base::Data& data, std::uint32_t alg, std::string_view key) {
    return hmacStringUsingAlg(data, alg, key).value_or(std::string());
}

// An empty vector means all zeros.
std::vector<std::uint8_t> aesVector(const base::Data& iv) {
    if (iv.empty()) return std::vector<std::uint8_t>(base::kAesBlockSize, 0);
    return iv.vector();
}

} // namespace

std::string md2String(const base::Data& data) { return base::md2(data.span()).hex(); }
std::shared_ptr<base::Data> md2Data(const base::Data& data) { return toData(base::md2(data.span())); }
std::string md4String(const base::Data& data) { return base::md4(data.span()).hex(); }
std::shared_ptr<base::Data> md4Data(const base::Data& data) { return toData(base::md4(data.span())); }
std::string md5String(const base::Data& data) { return base::md5(data.span()).hex(); }
std::string md5(const base::Data& data) { return md5String(data); }
std::shared_ptr<base::Data> md5Data(const base::Data& data) { return toData(base::md5(data.span())); }
std::string sha1String(const base::Data& data) { return base::sha1(data.span()).hex(); }
std::shared_ptr<base::Data> sha1Data(const base::Data& data) { return toData(base::sha1(data.span())); }
std::string sha224String(const base::Data& data) { return base::sha224(data.span()).hex(); }
std::shared_ptr<base::Data> sha224Data(const base::Data& data) { return toData(base::sha224(data.span())); }
std::string sha256String(const base::Data& data) { return base::sha256(data.span()).hex(); }
std::shared_ptr<base::Data> sha256Data(const base::Data& data) { return toData(base::sha256(data.span())); }
std::string sha384String(const base::Data& data) { return base::sha384(data.span()).hex(); }
std::shared_ptr<base::Data> sha384Data(const base::Data& data) { return toData(base::sha384(data.span())); }
std::string sha512String(const base::Data& data) { return base::sha512(data.span()).hex(); }
std::shared_ptr<base::Data> sha512Data(const base::Data& data) { return toData(base::sha512(data.span())); }

std::uint32_t crc32(const base::Data& data) { return base::crc32(data.span()); }

std::string crc32String(const base::Data& data) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(crc32(data)));
    return text;
}

std::optional<std::string> hmacStringUsingAlg(const base::Data& data, std::uint32_t alg, std::string_view key) {
    auto algorithm = hmacAlgorithm(alg);
    if (!algorithm) return std::nullopt;
    return base::hmac(*algorithm, keyText(key), data.view()).hex();
}

std::shared_ptr<base::Data> hmacDataUsingAlg(const base::Data& data, std::uint32_t alg, const base::Data& key) {
    auto algorithm = hmacAlgorithm(alg);
    if (!algorithm) return nullptr;
    return toData(base::hmac(*algorithm, key.span(), data.span()));
}

std::string hmacMD5StringWithKey(const base::Data& d, std::string_view key) { return hmacText(d, kQVHmacAlgMD5, key); }
std::string hmacSHA1StringWithKey(const base::Data& d, std::string_view key) { return hmacText(d, kQVHmacAlgSHA1, key); }
std::string hmacSHA224StringWithKey(const base::Data& d, std::string_view key) {
    return hmacText(d, kQVHmacAlgSHA224, key);
}
std::string hmacSHA256StringWithKey(const base::Data& d, std::string_view key) {
    return hmacText(d, kQVHmacAlgSHA256, key);
}
std::string hmacSHA384StringWithKey(const base::Data& d, std::string_view key) {
    return hmacText(d, kQVHmacAlgSHA384, key);
}
std::string hmacSHA512StringWithKey(const base::Data& d, std::string_view key) {
    return hmacText(d, kQVHmacAlgSHA512, key);
}
std::shared_ptr<base::Data> hmacMD5DataWithKey(const base::Data& d, const base::Data& key) {
    return hmacDataUsingAlg(d, kQVHmacAlgMD5, key);
}
std::shared_ptr<base::Data> hmacSHA1DataWithKey(const base::Data& d, const base::Data& key) {
    return hmacDataUsingAlg(d, kQVHmacAlgSHA1, key);
}
std::shared_ptr<base::Data> hmacSHA224DataWithKey(const base::Data& d, const base::Data& key) {
    return hmacDataUsingAlg(d, kQVHmacAlgSHA224, key);
}
std::shared_ptr<base::Data> hmacSHA256DataWithKey(const base::Data& d, const base::Data& key) {
    return hmacDataUsingAlg(d, kQVHmacAlgSHA256, key);
}
std::shared_ptr<base::Data> hmacSHA384DataWithKey(const base::Data& d, const base::Data& key) {
    return hmacDataUsingAlg(d, kQVHmacAlgSHA384, key);
}
std::shared_ptr<base::Data> hmacSHA512DataWithKey(const base::Data& d, const base::Data& key) {
    return hmacDataUsingAlg(d, kQVHmacAlgSHA512, key);
}

std::shared_ptr<base::Data> aes256EncryptWithKey(const base::Data& data, const base::Data& key, const base::Data& iv) {
    return toData(base::aesCbcEncrypt(key.span(), aesVector(iv), data.span()));
}

std::shared_ptr<base::Data> aes256DecryptWithkey(const base::Data& data, const base::Data& key, const base::Data& iv) {
    return toData(base::aesCbcDecrypt(key.span(), aesVector(iv), data.span()));
}

std::optional<std::string> utf8String(const base::Data& data) {
    if (!base::isValidUtf8(data.view())) return std::nullopt;
    return std::string(data.view());
}

std::string hexString(const base::Data& data) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(data.length() * 2);
    for (std::uint8_t byte : data.span()) {
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 15]);
    }
    return out;
}

std::shared_ptr<base::Data> dataWithHexString(std::string_view hex) {
    // The text's UTF-16 units, spaces removed, ASCII letters lowered; each
    // unit counts by its low 8 bits.
    std::vector<char> units;
    for (std::size_t at = 0; at < hex.size();) {
        const char32_t c = base::utf8::decode(hex, at);
        if (c == U' ') continue;
        if (c > 0xffff) {
            const char32_t v = c - 0x10000;
            units.push_back(static_cast<char>((0xd800 + (v >> 10)) & 0xff));
            units.push_back(static_cast<char>((0xdc00 + (v & 0x3ff)) & 0xff));
            continue;
        }
        char unit = static_cast<char>(c & 0xff);
        if (c >= U'A' && c <= U'Z') unit = static_cast<char>(c - U'A' + U'a');
        units.push_back(unit);
    }
    if (units.empty()) return nullptr;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(units.size() / 2);
    for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
        const char pair[3] = {units[i], units[i + 1], '\0'};
        bytes.push_back(static_cast<std::uint8_t>(std::strtol(pair, nullptr, 16)));
    }
    return base::Data::adopt(std::move(bytes));
}

std::shared_ptr<base::Object> jsonValueDecoded(const base::Data& data) {
    auto parsed = base::Json::parse(data.view()); // arrays and dictionaries only
    return parsed ? *parsed : nullptr;
}

std::shared_ptr<base::Data> gzipInflate(const base::Data& data) {
    if (data.empty()) return base::Data::make();
    return toData(base::decompressGzipOrZlib(data.span()));
}

std::shared_ptr<base::Data> gzipDeflate(const base::Data& data) {
    if (data.empty()) return base::Data::make();
    return toData(base::compress(data.span(), base::CompressionFormat::gzip));
}

std::shared_ptr<base::Data> zlibInflate(const base::Data& data) {
    if (data.empty()) return base::Data::make();
    return toData(base::decompress(data.span(), base::CompressionFormat::zlib));
}

std::shared_ptr<base::Data> zlibDeflate(const base::Data& data) {
    if (data.empty()) return base::Data::make();
    return toData(base::compress(data.span(), base::CompressionFormat::zlib));
}

std::shared_ptr<base::Data> dataNamed(std::string_view name) {
    auto path = base::Bundle::main()->pathForResource(name);
    if (!path) return nullptr;
    std::ifstream file(*path, std::ios::binary);
    if (!file) return nullptr;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return nullptr;
    return base::Data::adopt(std::move(bytes));
}
