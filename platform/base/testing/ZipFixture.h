#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/Compression.h"

namespace base::testing {

// Builds zip archives byte by byte, so tests can make the ones no honest
// tool would: names with ".." or a leading "/", links pointing anywhere,
// wrong CRCs. Entries are stored (not compressed).
struct ZipFixtureEntry {
    std::string name;
    std::string data;
    std::uint32_t unixMode = 0; // with the type bits (0100644, 0120777); 0: an MS-DOS host entry
    std::uint32_t dosDateTime = (36u << 25) | (5u << 21) | (4u << 16) | (13u << 11) | (22u << 5) | 29u;
    bool wrongCrc = false;
};

inline ZipFixtureEntry zipLink(std::string name, std::string target) {
    return {std::move(name), std::move(target), 0120777};
}

inline std::string buildZip(const std::vector<ZipFixtureEntry>& entries) {
    std::string out, directory;
    auto put = [](std::string& to, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) to.push_back(static_cast<char>(value >> (8 * i)));
    };
    for (const ZipFixtureEntry& e : entries) {
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = crc32(e.data) ^ (e.wrongCrc ? 0x5a5a5a5au : 0u);
        const auto size = static_cast<std::uint32_t>(e.data.size());
        auto common = [&](std::string& to) {
            put(to, 10, 2);      // version needed
            put(to, 0x800, 2);   // names are UTF-8
            put(to, 0, 2);       // stored
            put(to, e.dosDateTime & 0xffff, 2);
            put(to, e.dosDateTime >> 16, 2);
            put(to, crc, 4);
            put(to, size, 4);
            put(to, size, 4);
            put(to, static_cast<std::uint32_t>(e.name.size()), 2);
            put(to, 0, 2);       // extra field length
        };
        put(out, 0x04034b50, 4);
        common(out);
        out += e.name;
        out += e.data;

        put(directory, 0x02014b50, 4);
        put(directory, e.unixMode ? (3u << 8) | 30 : 20, 2); // version made by
        common(directory);
        put(directory, 0, 2); // comment length
        put(directory, 0, 2); // disk
        put(directory, 0, 2); // internal attributes
        put(directory, e.unixMode << 16, 4);
        put(directory, offset, 4);
        directory += e.name;
    }
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    put(out, 0x06054b50, 4);
    put(out, 0, 2);
    put(out, 0, 2);
    put(out, static_cast<std::uint32_t>(entries.size()), 2);
    put(out, static_cast<std::uint32_t>(entries.size()), 2);
    put(out, static_cast<std::uint32_t>(directory.size()), 4);
    put(out, directoryOffset, 4);
    put(out, 0, 2);
    return out;
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every path below `root` (links not followed) with its content, or its link
// target marked "->", for comparing whole trees.
inline std::vector<std::pair<std::string, std::string>> snapshotTree(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, std::string>> out;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(root, error))) return out;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        const std::string relative = it->path().lexically_relative(root).generic_string();
        if (it->is_symlink()) {
            out.emplace_back(relative, "-> " + fs::read_symlink(it->path()).string());
        } else if (it->is_directory()) {
            out.emplace_back(relative + "/", "");
        } else {
            out.emplace_back(relative, readBytes(it->path()));
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace base::testing
