#include "platform/base/KeyedArchiveFormat.h"

#include "platform/base/Compression.h"

namespace base::detail::keyed_archive {

// zlib's CRC-32 (the same polynomial), a word at a time: every lookup of a
// stored object checks its whole body, and a byte-table loop was a fifth of it.
std::uint32_t crc32(std::string_view bytes) { return base::crc32(bytes); }

void resealChecksum(std::string& archive) {
    if (archive.size() < kHeaderSize) return;
    const std::uint32_t sum = crc32(std::string_view(archive).substr(kHeaderSize));
    for (int i = 0; i < 4; ++i) archive[kChecksumOffset + i] = static_cast<char>((sum >> (8 * i)) & 0xFF);
}

void appendVarint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

void appendU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void appendU64(std::string& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace base::detail::keyed_archive
