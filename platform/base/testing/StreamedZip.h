#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace base::testing {

// Writes deflated zip archives of any size piece by piece, never holding an
// entry in memory: bombs of zeros, packs of large images. An entry's
// recorded compressed size can be made larger than its real stream (padding
// follows the stream), as a bomb would claim to slip past a size check.
struct StreamedZipEntry {
    std::string name;
    std::uint64_t size = 0;
    // Fills `piece` with the entry's bytes from `offset` on.
    std::function<void(std::uint64_t offset, std::span<unsigned char> piece)> fill;
    std::uint64_t paddingAfterStream = 0;
};

// False when the file cannot be written or zlib fails. Entries and the
// archive must stay below 4 GiB (no zip64 records).
inline bool writeStreamedZip(const std::filesystem::path& path, const std::vector<StreamedZipEntry>& entries) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string directory;
    auto put = [](std::string& to, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) to.push_back(static_cast<char>(value >> (8 * i)));
    };
    constexpr std::uint32_t kDosDate = (36u << 25) | (5u << 21) | (4u << 16) | (13u << 11);
    std::vector<unsigned char> input(1 << 20), output(1 << 18);
    for (const StreamedZipEntry& entry : entries) {
        const auto offset = static_cast<std::uint32_t>(out.tellp());
        auto header = [&](std::string& to, std::uint32_t crc, std::uint32_t compressed) {
            put(to, 20, 2);    // version needed
            put(to, 0x800, 2); // UTF-8 names
            put(to, 8, 2);     // deflated
            put(to, kDosDate & 0xffff, 2);
            put(to, kDosDate >> 16, 2);
            put(to, crc, 4);
            put(to, compressed, 4);
            put(to, static_cast<std::uint32_t>(entry.size), 4);
            put(to, static_cast<std::uint32_t>(entry.name.size()), 2);
            put(to, 0, 2);
        };
        // A local header with sizes to come, rewritten once they are known.
        std::string local;
        put(local, 0x04034b50, 4);
        header(local, 0, 0);
        local += entry.name;
        out.write(local.data(), static_cast<std::streamsize>(local.size()));

        z_stream stream{};
        // Run-length matches only: quick enough for half a GiB, and zeros
        // still shrink as far as deflate can take them (about 1000:1).
        if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_RLE) != Z_OK)
            return false;
        uLong crc = ::crc32(0, nullptr, 0);
        std::uint64_t compressed = 0;
        for (std::uint64_t done = 0;;) {
            const std::uint64_t want = std::min<std::uint64_t>(input.size(), entry.size - done);
            if (want) entry.fill(done, std::span(input.data(), static_cast<std::size_t>(want)));
            crc = ::crc32(crc, input.data(), static_cast<uInt>(want));
            done += want;
            const int flush = done == entry.size ? Z_FINISH : Z_NO_FLUSH;
            stream.next_in = input.data();
            stream.avail_in = static_cast<uInt>(want);
            int status;
            do {
                stream.next_out = output.data();
                stream.avail_out = static_cast<uInt>(output.size());
                status = deflate(&stream, flush);
                const std::size_t made = output.size() - stream.avail_out;
                out.write(reinterpret_cast<const char*>(output.data()), static_cast<std::streamsize>(made));
                compressed += made;
            } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
            if (flush == Z_FINISH) break;
        }
        deflateEnd(&stream);
        const std::string padding(static_cast<std::size_t>(entry.paddingAfterStream), '\0');
        out.write(padding.data(), static_cast<std::streamsize>(padding.size()));
        compressed += entry.paddingAfterStream;

        const auto end = out.tellp();
        local.clear();
        put(local, 0x04034b50, 4);
        header(local, static_cast<std::uint32_t>(crc), static_cast<std::uint32_t>(compressed));
        out.seekp(offset);
        out.write(local.data(), static_cast<std::streamsize>(local.size()));
        out.seekp(end);

        put(directory, 0x02014b50, 4);
        put(directory, (3u << 8) | 30, 2); // made on Unix
        header(directory, static_cast<std::uint32_t>(crc), static_cast<std::uint32_t>(compressed));
        put(directory, 0, 2); // comment length
        put(directory, 0, 2); // disk
        put(directory, 0, 2); // internal attributes
        put(directory, 0100644u << 16, 4);
        put(directory, offset, 4);
        directory += entry.name;
    }
    const auto directoryOffset = static_cast<std::uint32_t>(out.tellp());
    const auto directorySize = static_cast<std::uint32_t>(directory.size());
    put(directory, 0x06054b50, 4);
    put(directory, 0, 2);
    put(directory, 0, 2);
    put(directory, static_cast<std::uint32_t>(entries.size()), 2);
    put(directory, static_cast<std::uint32_t>(entries.size()), 2);
    put(directory, directorySize, 4);
    put(directory, directoryOffset, 4);
    put(directory, 0, 2);
    out.write(directory.data(), static_cast<std::streamsize>(directory.size()));
    return static_cast<bool>(out);
}

} // namespace base::testing
