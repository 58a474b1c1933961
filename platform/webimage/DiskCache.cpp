#include "platform/webimage/DiskCache.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <unistd.h>

#include "platform/base/Digest.h"

namespace webimage {
namespace {

constexpr std::string_view kDiskCacheTempPrefix = ".tmp-";

bool isTemporaryName(const std::filesystem::path& path) {
    return path.filename().string().starts_with(kDiskCacheTempPrefix);
}

} // namespace

DiskCache::DiskCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path DiskCache::pathForKey(const std::string& key) const { return folder_ / base::md5(key).hex(); }

bool DiskCache::contains(const std::string& key) const {
    std::error_code error;
    return std::filesystem::is_regular_file(pathForKey(key), error);
}

std::optional<std::vector<std::uint8_t>> DiskCache::data(const std::string& key, std::uint64_t maxBytes) const {
    std::ifstream in(pathForKey(key), std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    auto size = static_cast<std::streamoff>(in.tellg());
    if (size < 0 || std::uint64_t(size) > maxBytes) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return bytes;
}

base::Result<void> DiskCache::store(const std::string& key, std::span<const std::uint8_t> bytes) {
    static std::atomic<std::uint64_t> serial{0};
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    auto target = pathForKey(key);
    auto temporary = folder_ / (std::string(kDiskCacheTempPrefix) + target.filename().string() + "-" +
                                std::to_string(getpid()) + "-" + std::to_string(++serial));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, error);
            return base::Error("NSPOSIXErrorDomain", 5, "cannot write the image cache file");
        }
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return base::Error("NSPOSIXErrorDomain", error.value(), "cannot move the image cache file in place");
    }
    return {};
}

void DiskCache::remove(const std::string& key) {
    std::error_code error;
    std::filesystem::remove(pathForKey(key), error);
}

void DiskCache::removeAll() {
    for (const Stored& file : storedFiles()) {
        std::error_code error;
        std::filesystem::remove(file.path, error);
    }
}

std::chrono::seconds DiskCache::maxAge() const {
    std::lock_guard lock(mutex_);
    return maxAge_;
}

void DiskCache::setMaxAge(std::chrono::seconds age) {
    std::lock_guard lock(mutex_);
    maxAge_ = age;
}

std::uint64_t DiskCache::maxSize() const {
    std::lock_guard lock(mutex_);
    return maxSize_;
}

void DiskCache::setMaxSize(std::uint64_t bytes) {
    std::lock_guard lock(mutex_);
    maxSize_ = bytes;
}

std::vector<DiskCache::Stored> DiskCache::storedFiles() const {
    std::vector<Stored> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError)) continue;
        Stored stored{it->path(), it->file_size(entryError), it->last_write_time(entryError)};
        if (!entryError) files.push_back(std::move(stored));
    }
    return files;
}

void DiskCache::trim() {
    auto age = maxAge();
    auto cap = maxSize();
    auto now = std::filesystem::file_time_type::clock::now();
    std::vector<Stored> kept;
    for (Stored& file : storedFiles()) {
        std::error_code error;
        // Leftovers of a write that never finished are dropped after a minute.
        bool stale = isTemporaryName(file.path) ? now - file.written > std::chrono::minutes(1) : now - file.written > age;
        if (stale)
            std::filesystem::remove(file.path, error);
        else if (!isTemporaryName(file.path))
            kept.push_back(std::move(file));
    }
    if (cap == 0) return;
    std::uint64_t total = 0;
    for (const Stored& file : kept) total += file.size;
    if (total <= cap) return;
    std::sort(kept.begin(), kept.end(), [](const Stored& a, const Stored& b) { return a.written < b.written; });
    for (const Stored& file : kept) {
        if (total <= cap / 2) break;
        std::error_code error;
        if (std::filesystem::remove(file.path, error)) total -= file.size;
    }
}

std::uint64_t DiskCache::totalSize() const {
    std::uint64_t total = 0;
    for (const Stored& file : storedFiles())
        if (!isTemporaryName(file.path)) total += file.size;
    return total;
}

std::size_t DiskCache::fileCount() const {
    auto files = storedFiles();
    return std::count_if(files.begin(), files.end(), [](const Stored& file) { return !isTemporaryName(file.path); });
}

} // namespace webimage
