#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Result.h"

namespace webimage {

// Downloaded bytes by key, one file per key named by the key's digest. Files
// are written under a temporary name and renamed, so a reader sees a whole
// file or none. Trimming drops files past the age limit, then the least
// recently written until the folder is under half the size cap. Thread-safe.
class DiskCache {
public:
    explicit DiskCache(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path pathForKey(const std::string& key) const;

    bool contains(const std::string& key) const;
    // The stored bytes; nothing when missing or larger than `maxBytes`.
    std::optional<std::vector<std::uint8_t>> data(const std::string& key, std::uint64_t maxBytes) const;
    base::Result<void> store(const std::string& key, std::span<const std::uint8_t> bytes);
    void remove(const std::string& key);
    void removeAll();

    // Age limit (7 days) and size cap (256 MiB; 0: none).
    std::chrono::seconds maxAge() const;
    void setMaxAge(std::chrono::seconds age);
    std::uint64_t maxSize() const;
    void setMaxSize(std::uint64_t bytes);

    void trim();
    std::uint64_t totalSize() const;
    std::size_t fileCount() const;

private:
    struct Stored {
        std::filesystem::path path;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written;
    };
    std::vector<Stored> storedFiles() const;

    std::filesystem::path folder_;
    mutable std::mutex mutex_;  // the settings; files need no lock (rename is atomic)
    std::chrono::seconds maxAge_{7 * 24 * 3600};
    std::uint64_t maxSize_ = 256ull << 20;
};

} // namespace webimage
