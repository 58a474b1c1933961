#include "platform/base/KeyedArchiveFormat.h"

#include "platform/base/Compression.h"

namespace base::detail::keyed_archive {

void resealChecksum(std::string& archive) {
    if (archive.size() < kHeaderSize) return;
    const std::uint32_t sum = base::crc32(std::string_view(archive).substr(kHeaderSize));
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
