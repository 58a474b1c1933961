#pragma once

// The layout of a keyed archive, shared by the writer, the reader and their
// tests. Little-endian throughout.
//
//   header   "QVKA", u32 version, u64 body length, u32 CRC-32 of the body
//   body     varint symbol count, symbols (varint length, UTF-8 bytes):
//            class names and keys;
//            varint object count, objects (one tag byte, then its payload),
//            each referring only to objects before it, so reading never
//            recurses and a cycle cannot be expressed;
//            varint root reference.
//
// A reference is an object's index + 1; 0 stands for null.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base::detail::keyed_archive {

inline constexpr std::string_view kMagic = "QVKA";
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 4 + 4 + 8 + 4;
inline constexpr std::size_t kBodyLengthOffset = 8;
inline constexpr std::size_t kChecksumOffset = 16;
// Larger archives are taken for damage rather than read.
inline constexpr std::uint64_t kMaxBodyLength = 32u << 20;
// Deepest nesting written or read (each container or instance is a level).
inline constexpr std::size_t kMaxDepth = 512;
// Shared objects make a small archive stand for a huge tree, which hashing,
// comparing and describing walk whole. An object may stand for at most this
// many objects counted with repeats...
inline constexpr std::uint64_t kMaxExpandedSize = 1u << 22;
// ...and the set elements and dictionary keys of one archive together (what
// building them hashes) for at most this many.
inline constexpr std::uint64_t kMaxHashedSize = 1u << 24;

enum class Tag : std::uint8_t {
    Null = 1,
    Number = 2,         // u8 kind (the type code), then the value
    DecimalNumber = 3,  // varint length, text
    String = 4,         // varint length, UTF-8
    MutableString = 5,
    Data = 6,           // varint length, bytes
    MutableData = 7,
    Date = 8,           // f64 seconds since 1970
    URL = 9,            // varint length, text
    Value = 10,         // varint length, type encoding; varint length, bytes
    Array = 11,         // varint count, references
    MutableArray = 12,
    Dictionary = 13,    // varint count, key and value references
    MutableDictionary = 14,
    Set = 15,           // varint count, references
    MutableSet = 16,
    Instance = 17,      // varint class symbol, varint field count, fields
};

// How an instance's field holds its value.
enum class FieldKind : std::uint8_t {
    Reference = 0,      // varint reference
    Number = 1,         // u8 kind, then the value, as in Tag::Number
};

// Rewrites the header's checksum to match the body (for tests that damage
// a body on purpose to reach the reader's own checks).
void resealChecksum(std::string& archive);

void appendVarint(std::string& out, std::uint64_t value);
void appendU32(std::string& out, std::uint32_t value);
void appendU64(std::string& out, std::uint64_t value);

} // namespace base::detail::keyed_archive
