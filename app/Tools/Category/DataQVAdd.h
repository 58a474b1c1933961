#pragma once

// Byte-level coding on data: digests and HMACs, CRC-32, AES, hexadecimal
// text, UTF-8, JSON, gzip and zlib, and bundle resources. Text results are
// values; a result that cannot be made is null (or nothing).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace base {
class Data;
class Object;
} // namespace base

// Digests as lower-case hexadecimal text (String) or raw bytes (Data).
// MD2 and MD4 are legacy: nothing new should use them.
std::string md2String(const base::Data& data);
std::shared_ptr<base::Data> md2Data(const base::Data& data);
std::string md4String(const base::Data& data);
std::shared_ptr<base::Data> md4Data(const base::Data& data);
std::string md5String(const base::Data& data);
std::string md5(const base::Data& data); // the same as md5String
std::shared_ptr<base::Data> md5Data(const base::Data& data);
std::string sha1String(const base::Data& data);
std::shared_ptr<base::Data> sha1Data(const base::Data& data);
std::string sha224String(const base::Data& data);
std::shared_ptr<base::Data> sha224Data(const base::Data& data);
std::string sha256String(const base::Data& data);
std::shared_ptr<base::Data> sha256Data(const base::Data& data);
std::string sha384String(const base::Data& data);
std::shared_ptr<base::Data> sha384Data(const base::Data& data);
std::string sha512String(const base::Data& data);
std::shared_ptr<base::Data> sha512Data(const base::Data& data);
// CRC-32 (zip, gzip, PNG) and its eight lower-case hexadecimal digits.
std::uint32_t crc32(const base::Data& data);
std::string crc32String(const base::Data& data);

// HMAC algorithm numbers, as the platform numbers them.
enum QVHmacAlgorithm : std::uint32_t {
    kQVHmacAlgSHA1 = 0,
    kQVHmacAlgMD5 = 1,
    kQVHmacAlgSHA256 = 2,
    kQVHmacAlgSHA384 = 3,
    kQVHmacAlgSHA512 = 4,
    kQVHmacAlgSHA224 = 5,
};
// The key text counts up to its first NUL byte. Nothing for a number above 5.
std::optional<std::string> hmacStringUsingAlg(const base::Data& data, std::uint32_t alg, std::string_view key);
// The key bytes count whole. Null for a number above 5.
std::shared_ptr<base::Data> hmacDataUsingAlg(const base::Data& data, std::uint32_t alg, const base::Data& key);
std::string hmacMD5StringWithKey(const base::Data& data, std::string_view key);
std::string hmacSHA1StringWithKey(const base::Data& data, std::string_view key);
std::string hmacSHA224StringWithKey(const base::Data& data, std::string_view key);
std::string hmacSHA256StringWithKey(const base::Data& data, std::string_view key);
std::string hmacSHA384StringWithKey(const base::Data& data, std::string_view key);
std::string hmacSHA512StringWithKey(const base::Data& data, std::string_view key);
std::shared_ptr<base::Data> hmacMD5DataWithKey(const base::Data& data, const base::Data& key);
std::shared_ptr<base::Data> hmacSHA1DataWithKey(const base::Data& data, const base::Data& key);
std::shared_ptr<base::Data> hmacSHA224DataWithKey(const base::Data& data, const base::Data& key);
std::shared_ptr<base::Data> hmacSHA256DataWithKey(const base::Data& data, const base::Data& key);
std::shared_ptr<base::Data> hmacSHA384DataWithKey(const base::Data& data, const base::Data& key);
std::shared_ptr<base::Data> hmacSHA512DataWithKey(const base::Data& data, const base::Data& key);

// AES in CBC mode with PKCS#7 padding; AES-128, -192 or -256 by the key's
// length (16, 24 or 32 bytes). The vector is 16 bytes, or empty for all
// zeros. Null for another key or vector length, or a bad padding on decryption.
std::shared_ptr<base::Data> aes256EncryptWithKey(const base::Data& data, const base::Data& key, const base::Data& iv);
std::shared_ptr<base::Data> aes256DecryptWithkey(const base::Data& data, const base::Data& key, const base::Data& iv);

// The bytes as UTF-8 text; "" for no bytes, nothing for invalid UTF-8.
std::optional<std::string> utf8String(const base::Data& data);
// Two upper-case hexadecimal digits per byte.
std::string hexString(const base::Data& data);
// Spaces removed, then two characters per byte (a pair that is no hex number
// gives the value of its leading hex digits, 0 when there are none; a last
// single character is dropped). Null for a text that is empty without spaces.
std::shared_ptr<base::Data> dataWithHexString(std::string_view hex);
// The array or dictionary of the JSON the bytes hold; null otherwise.
std::shared_ptr<base::Object> jsonValueDecoded(const base::Data& data);

// Empty data comes back as it is from all four; a stream that does not
// decode gives null.
//
// A gzip or zlib stream (told apart by its header).
std::shared_ptr<base::Data> gzipInflate(const base::Data& data);
std::shared_ptr<base::Data> gzipDeflate(const base::Data& data);
// A zlib stream only.
std::shared_ptr<base::Data> zlibInflate(const base::Data& data);
std::shared_ptr<base::Data> zlibDeflate(const base::Data& data);

// The main bundle's resource file of that full name; null when missing.
std::shared_ptr<base::Data> dataNamed(std::string_view name);
