#include "platform/base/ZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <minizip/unzip.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <system_error>

#include "platform/base/Calendar.h"
#include "platform/base/Compression.h"
#include "platform/base/Date.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/ZipCrypto.h"
#include "platform/base/ZipEntryPath.h"

namespace base {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kCopyPiece = 64 * 1024;
constexpr std::size_t kMaxLinkTarget = 4096;

Error zipError(ZipArchive::ErrorCode code, std::string message) {
    return Error(std::string(ZipArchive::kErrorDomain), code, message);
}

std::string errnoText() { return std::strerror(errno); }

// Whether `out` bytes from `in` compressed ones expand further than allowed.
bool expandsTooFar(std::uint64_t out, std::uint64_t in, const ZipExtractOptions& options) {
    if (options.maxExpansionRatio == 0 || out <= options.ratioFreeBytes) return false;
    // out > ratio * in, without the product overflowing
    return (out - 1) / std::max<std::uint64_t>(in, 1) >= options.maxExpansionRatio;
}

Error expandsTooFarError(const std::string& name) {
    return zipError(ZipArchive::kDamagedEntry, "entry " + name + " expands far beyond its compressed size");
}

// Owns minizip's reading handle.
class UnzipFile {
public:
    explicit UnzipFile(const fs::path& path) : file_(unzOpen64(path.c_str())) {}
    ~UnzipFile() {
        if (file_) unzClose(file_);
    }
    UnzipFile(const UnzipFile&) = delete;
    UnzipFile& operator=(const UnzipFile&) = delete;

    unzFile get() const { return file_; }
    explicit operator bool() const { return file_ != nullptr; }

private:
    unzFile file_;
};

std::optional<ZipArchiveInfo> readArchiveInfo(unzFile file) {
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(file, &global) != UNZ_OK) return std::nullopt;
    return ZipArchiveInfo{global.number_entry, static_cast<std::uint32_t>(global.size_comment)};
}

std::optional<ZipEntryInfo> readEntryInfo(unzFile file) {
    unz_file_info64 raw{};
    if (unzGetCurrentFileInfo64(file, &raw, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return std::nullopt;
    ZipEntryInfo info;
    info.name.resize(raw.size_filename);
    if (raw.size_filename > 0 &&
        unzGetCurrentFileInfo64(file, &raw, info.name.data(), static_cast<uLong>(info.name.size()), nullptr, 0, nullptr,
                                0) != UNZ_OK) {
        return std::nullopt;
    }
    info.versionMadeBy = static_cast<std::uint16_t>(raw.version);
    info.dosDateTime = static_cast<std::uint32_t>(raw.dosDate);
    info.crc = static_cast<std::uint32_t>(raw.crc);
    info.compressedSize = raw.compressed_size;
    info.uncompressedSize = raw.uncompressed_size;
    info.externalAttributes = static_cast<std::uint32_t>(raw.external_fa);
    info.compressionMethod = static_cast<std::uint16_t>(raw.compression_method);
    info.flags = static_cast<std::uint16_t>(raw.flag);
    return info;
}

// Protected entries are opened raw and decrypted here: the system's minizip
// has no decryption built in.
int openEntryData(unzFile file, const ZipEntryInfo& info) {
    return info.isEncrypted() ? unzOpenCurrentFile2(file, nullptr, nullptr, 1) : unzOpenCurrentFile(file);
}

// The whole of a protected entry that is open (raw), decrypted and inflated.
Result<std::vector<std::uint8_t>> readProtectedEntry(unzFile file, const ZipEntryInfo& info, const std::string& password,
                                                     std::uint64_t maxBytes) {
    if (password.empty()) return zipError(ZipArchive::kWrongPassword, "entry " + info.name + " needs a password");
    if (info.compressedSize > maxBytes + zip::ZipCryptoDecoder::kHeaderSize) {
        return zipError(ZipArchive::kTooLarge, "entries are larger than allowed");
    }
    std::vector<std::uint8_t> bytes(info.compressedSize);
    std::size_t got = 0;
    while (got < bytes.size()) {
        const auto want = static_cast<unsigned>(std::min<std::size_t>(bytes.size() - got, kCopyPiece));
        const int read = unzReadCurrentFile(file, bytes.data() + got, want);
        if (read <= 0) break;
        got += static_cast<std::size_t>(read);
    }
    if (got != bytes.size()) return zipError(ZipArchive::kDamagedEntry, "entry " + info.name + " is damaged");
    // With a data descriptor the check byte is the time's high byte, else the CRC's.
    const auto checkByte = static_cast<std::uint8_t>((info.flags & 8) ? (info.dosDateTime >> 8) : (info.crc >> 24));
    if (!zip::ZipCryptoDecoder(password).decrypt(bytes, checkByte)) {
        return zipError(ZipArchive::kWrongPassword, "wrong password for entry " + info.name);
    }
    std::span<const std::uint8_t> data = std::span(bytes).subspan(zip::ZipCryptoDecoder::kHeaderSize);
    Result<std::vector<std::uint8_t>> plain = std::vector<std::uint8_t>(data.begin(), data.end());
    if (info.compressionMethod == Z_DEFLATED) {
        plain = decompress(data, CompressionFormat::raw, InflateLimits{static_cast<std::size_t>(info.uncompressedSize)});
    } else if (info.compressionMethod != 0) {
        return zipError(ZipArchive::kDamagedEntry, "entry " + info.name + " uses an unknown compression method");
    }
    if (!plain || plain->size() != info.uncompressedSize || crc32(*plain) != info.crc) {
        return zipError(ZipArchive::kDamagedEntry, "entry " + info.name + " fails its CRC check");
    }
    return plain;
}

// One entry as the first pass found it, with its checked place.
struct PlannedEntry {
    zip::EntryPath path;
    bool symlink = false;
    std::string linkTarget;
};

struct FileStatus {
    bool exists = false;
    bool directory = false; // a real folder, not a link to one
    bool symlink = false;
};

FileStatus statusOf(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    return {true, S_ISDIR(st.st_mode), S_ISLNK(st.st_mode)};
}

timespec toTimespec(const Date& date) {
    const double seconds = date.timeIntervalSince1970();
    const double whole = std::floor(seconds);
    return {static_cast<time_t>(whole), static_cast<long>((seconds - whole) * 1e9)};
}

void setModificationDate(const fs::path& path, const Date& date) {
    const timespec times[2] = {{0, UTIME_OMIT}, toTimespec(date)};
    if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
        spdlog::info("zip: could not date {}: {}", path.string(), errnoText());
    }
}

// Reads the whole entry that is open (a link's target text), up to `limit` bytes.
std::optional<std::string> readSmallEntry(unzFile file, std::size_t limit) {
    std::string out;
    char piece[1024];
    for (;;) {
        const int read = unzReadCurrentFile(file, piece, sizeof piece);
        if (read < 0) return std::nullopt;
        if (read == 0) break;
        out.append(piece, static_cast<std::size_t>(read));
        if (out.size() > limit) return std::nullopt;
    }
    return out;
}

// The first pass: every entry's name and link checked, sizes capped, before
// anything is written.
class Planner {
public:
    Planner(unzFile file, const fs::path& destination, const ZipExtractOptions& options)
        : file_(file), destination_(destination), options_(options) {}

    Result<std::vector<PlannedEntry>> plan() {
        std::vector<PlannedEntry> entries;
        std::uint64_t totalBytes = 0;
        for (int status = unzGoToFirstFile(file_); status == UNZ_OK; status = unzGoToNextFile(file_)) {
            if (entries.size() >= options_.maxEntries) return zipError(ZipArchive::kTooLarge, "too many entries");
            auto info = readEntryInfo(file_);
            if (!info) return zipError(ZipArchive::kDamagedEntry, "unreadable entry record");
            if (info->uncompressedSize > options_.maxTotalBytes - totalBytes) {
                return zipError(ZipArchive::kTooLarge, "entries are larger than allowed");
            }
            totalBytes += info->uncompressedSize;
            if (expandsTooFar(info->uncompressedSize, info->compressedSize, options_)) return expandsTooFarError(info->name);
            auto path = zip::safeEntryPath(info->name);
            if (!path) return path.error();
            const bool symlink = info->isSymlink() && !path->directory;
            PlannedEntry entry{std::move(*path), symlink, {}};
            if (entry.symlink) {
                if (entry.path.parts.empty()) return zipError(ZipArchive::kUnsafeEntry, "link without a name");
                auto target = readLinkTarget(*info);
                if (!target) return target.error();
                entry.linkTarget = std::move(*target);
                links_.insert(entry.path.relative());
            }
            entries.push_back(std::move(entry));
        }
        for (const PlannedEntry& entry : entries) {
            if (auto error = check(entry)) return *error;
        }
        return entries;
    }

private:
    Result<std::string> readLinkTarget(const ZipEntryInfo& info) {
        if (info.uncompressedSize > kMaxLinkTarget) return zipError(ZipArchive::kUnsafeEntry, "link target too long");
        if (openEntryData(file_, info) != UNZ_OK) {
            return zipError(ZipArchive::kDamagedEntry, "cannot open link entry " + info.name);
        }
        if (info.isEncrypted()) {
            auto plain = readProtectedEntry(file_, info, options_.password, kMaxLinkTarget);
            unzCloseCurrentFile(file_);
            if (!plain) return plain.error();
            return std::string(plain->begin(), plain->end());
        }
        auto target = readSmallEntry(file_, kMaxLinkTarget);
        const bool intact = unzCloseCurrentFile(file_) == UNZ_OK;
        if (!target || !intact || target->size() != info.uncompressedSize) {
            return zipError(ZipArchive::kDamagedEntry, "damaged link entry " + info.name);
        }
        return std::move(*target);
    }

    std::optional<Error> check(const PlannedEntry& entry) const {
        const std::string relative = entry.path.relative();
        // Never write through a link, the archive's own or one already in
        // the destination: where it points is not ours to choose.
        for (const std::string& parent : entry.path.parents()) {
            if (links_.count(parent)) return unsafe(relative, "below a link of the archive");
            const FileStatus existing = statusOf(destination_ / parent);
            if (existing.symlink) return unsafe(relative, "below a link in the destination");
            if (existing.exists && !existing.directory) {
                return zipError(ZipArchive::kWriteFailed, "\"" + parent + "\" is a file in the destination");
            }
        }
        if (!entry.path.parts.empty()) {
            const FileStatus existing = statusOf(destination_ / relative);
            if (entry.path.directory && existing.exists && !existing.directory) {
                if (existing.symlink) return unsafe(relative, "a link in the destination");
                return zipError(ZipArchive::kWriteFailed, "\"" + relative + "\" is a file in the destination");
            }
            if (!entry.path.directory && existing.directory && options_.overwrite) {
                return zipError(ZipArchive::kWriteFailed, "\"" + relative + "\" is a folder in the destination");
            }
        }
        if (entry.symlink) {
            auto isLink = [&](const std::string& path) {
                return links_.count(path) > 0 || statusOf(destination_ / path).symlink;
            };
            if (!zip::linkTargetStaysInside(entry.path, entry.linkTarget, isLink)) {
                return unsafe(relative, "link points outside the destination");
            }
        }
        return std::nullopt;
    }

    static Error unsafe(const std::string& relative, std::string_view why) {
        return zipError(ZipArchive::kUnsafeEntry, "unsafe entry \"" + relative + "\": " + std::string(why));
    }

    unzFile file_;
    const fs::path& destination_;
    const ZipExtractOptions& options_;
    std::set<std::string> links_;
};

// Moves what was unpacked into the destination: a fresh destination takes the
// staging folder whole; an existing one gets each item, folder by folder.
Result<void> moveIntoPlace(const fs::path& staging, const fs::path& destination) {
    if (!statusOf(destination).exists) {
        if (::rename(staging.c_str(), destination.c_str()) != 0) {
            return zipError(ZipArchive::kMoveFailed, "cannot move into place: " + errnoText());
        }
        return {};
    }
    std::error_code error;
    for (const fs::directory_entry& item : fs::directory_iterator(staging, error)) {
        const fs::path target = destination / item.path().filename();
        const FileStatus from = statusOf(item.path());
        const FileStatus to = statusOf(target);
        if (from.directory && to.directory) {
            if (auto merged = moveIntoPlace(item.path(), target); !merged) return merged;
            continue;
        }
        if (to.directory || (from.directory && to.exists)) {
            return zipError(ZipArchive::kMoveFailed, "\"" + target.string() + "\" changed while unpacking");
        }
        // rename() replaces a file or link at the target in one step.
        if (::rename(item.path().c_str(), target.c_str()) != 0) {
            return zipError(ZipArchive::kMoveFailed, "cannot move " + target.string() + ": " + errnoText());
        }
    }
    if (error) return zipError(ZipArchive::kMoveFailed, "cannot list the staging folder: " + error.message());
    return {};
}

// The second pass: entries written into the staging folder, in archive order.
class Unpacker {
public:
    Unpacker(unzFile file, const fs::path& archive, const fs::path& staging, const fs::path& destination,
             const ZipExtractOptions& options)
        : file_(file), archive_(archive), staging_(staging), destination_(destination), options_(options) {}

    Result<void> unpack(const std::vector<PlannedEntry>& plan, std::uint64_t archiveSize) {
        std::size_t index = 0;
        std::uint64_t position = 0;
        std::size_t planned = 0;
        for (int status = unzGoToFirstFile(file_); status == UNZ_OK && planned < plan.size();
             status = unzGoToNextFile(file_), ++planned) {
            const PlannedEntry& entry = plan[planned];
            auto info = readEntryInfo(file_);
            if (!info) return zipError(ZipArchive::kDamagedEntry, "unreadable entry record");
            if (openEntryData(file_, *info) != UNZ_OK) {
                return zipError(ZipArchive::kDamagedEntry, "cannot open entry " + entry.path.relative());
            }
            position += info->compressedSize;
            if (auto& observer = options_.observer) {
                observer->willExtractEntry(index, plan.size(), archive_, *info);
                observer->progress(position, archiveSize);
            }
            auto written = unpackEntry(entry, *info);
            if (!written) return written.error();
            if (!*written) continue; // kept an existing file: no report, same index for the next
            if (auto& observer = options_.observer) observer->didExtractEntry(index, plan.size(), archive_, *info);
            ++index;
        }
        return {};
    }

    // Dates of what was written, set last since writing a file re-dates its folder.
    const std::vector<std::pair<std::string, std::shared_ptr<Date>>>& dates() const { return dates_; }

private:
    // False when the entry was skipped to keep an existing file.
    Result<bool> unpackEntry(const PlannedEntry& entry, const ZipEntryInfo& info) {
        const std::string relative = entry.path.relative();
        const fs::path target = staging_ / relative;
        const auto date = ZipArchive::dateFromDosDateTime(info.dosDateTime);

        const auto& folders = entry.path.directory ? allFolders(entry.path) : entry.path.parents();
        for (const std::string& folder : folders) {
            if (auto made = makeFolder(folder, *date); !made) {
                unzCloseCurrentFile(file_);
                return made.error();
            }
        }
        if (entry.path.directory) {
            unzCloseCurrentFile(file_);
            if (!entry.path.parts.empty()) dates_.emplace_back(relative, date);
            return true;
        }
        if (!options_.overwrite && (statusOf(destination_ / relative).exists || statusOf(target).exists)) {
            unzCloseCurrentFile(file_);
            return false;
        }
        if (auto cleared = clearPlace(target); !cleared) {
            unzCloseCurrentFile(file_);
            return cleared.error();
        }
        if (entry.symlink) {
            unzCloseCurrentFile(file_);
            if (::symlink(entry.linkTarget.c_str(), target.c_str()) != 0) {
                return zipError(ZipArchive::kWriteFailed, "cannot make link " + relative + ": " + errnoText());
            }
            return true;
        }
        if (auto copied = writeFile(target, relative, info, *date); !copied) return copied.error();
        dates_.emplace_back(relative, date);
        return true;
    }

    static std::vector<std::string> allFolders(const zip::EntryPath& path) {
        auto folders = path.parents();
        if (!path.parts.empty()) folders.push_back(path.relative());
        return folders;
    }

    // A folder in the staging folder; new ones take the entry's date.
    Result<void> makeFolder(const std::string& relative, const Date& date) {
        const fs::path folder = staging_ / relative;
        if (::mkdir(folder.c_str(), 0777) == 0) {
            setModificationDate(folder, date);
            return {};
        }
        if (errno == EEXIST && statusOf(folder).directory) return {};
        return zipError(ZipArchive::kWriteFailed, "cannot make folder " + relative + ": " + errnoText());
    }

    // An earlier entry of the same name is replaced, as unpacking in place would.
    Result<void> clearPlace(const fs::path& target) {
        const FileStatus existing = statusOf(target);
        if (!existing.exists) return {};
        if (existing.directory || ::unlink(target.c_str()) != 0) {
            return zipError(ZipArchive::kWriteFailed, "cannot replace " + target.filename().string());
        }
        return {};
    }

    Result<void> writeFile(const fs::path& target, const std::string& relative, const ZipEntryInfo& info, const Date& date) {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            unzCloseCurrentFile(file_);
            return zipError(ZipArchive::kWriteFailed, "cannot write " + relative + ": " + errnoText());
        }
        auto copied = info.isEncrypted() ? copyProtectedEntry(fd, relative, info) : copyEntryData(fd, relative);
        const int closeStatus = unzCloseCurrentFile(file_); // checks the CRC once all was read
        if (copied && closeStatus != UNZ_OK) {
            copied = zipError(ZipArchive::kDamagedEntry, "entry " + relative + " fails its CRC check");
        }
        if (copied && *copied != info.uncompressedSize) {
            copied = zipError(ZipArchive::kDamagedEntry, "entry " + relative + " is shorter than recorded");
        }
        if (copied) applyAttributes(fd, relative, info, date);
        if (::close(fd) != 0 && copied) return zipError(ZipArchive::kWriteFailed, "cannot write " + relative);
        if (!copied) return copied.error();
        return {};
    }

    Result<std::uint64_t> copyProtectedEntry(int fd, const std::string& relative, const ZipEntryInfo& info) {
        auto plain = readProtectedEntry(file_, info, options_.password, options_.maxTotalBytes - written_);
        if (!plain) return plain.error();
        written_ += plain->size();
        if (!writeAll(fd, plain->data(), plain->size())) {
            return zipError(ZipArchive::kWriteFailed, "cannot write " + relative + ": " + errnoText());
        }
        return plain->size();
    }

    static bool writeAll(int fd, const void* bytes, std::size_t length) {
        for (std::size_t done = 0; done < length;) {
            const ssize_t n = ::write(fd, static_cast<const char*>(bytes) + done, length - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    Result<std::uint64_t> copyEntryData(int fd, const std::string& relative) {
        std::vector<char> piece(kCopyPiece);
        std::uint64_t total = 0;
        // Where the entry's compressed bytes start: what minizip has read
        // past it is what the entry has really used so far, whatever its
        // record claims.
        const std::uint64_t start = unzGetCurrentFileZStreamPos64(file_);
        for (;;) {
            const int read = unzReadCurrentFile(file_, piece.data(), static_cast<unsigned>(piece.size()));
            if (read < 0) return zipError(ZipArchive::kDamagedEntry, "entry " + relative + " is damaged");
            if (read == 0) return total;
            total += static_cast<std::uint64_t>(read);
            written_ += static_cast<std::uint64_t>(read);
            if (written_ > options_.maxTotalBytes) return zipError(ZipArchive::kTooLarge, "entries are larger than allowed");
            if (expandsTooFar(total, unzGetCurrentFileZStreamPos64(file_) - start, options_))
                return expandsTooFarError(relative);
            if (!writeAll(fd, piece.data(), static_cast<std::size_t>(read))) {
                return zipError(ZipArchive::kWriteFailed, "cannot write " + relative + ": " + errnoText());
            }
        }
    }

    // Date and permissions as the archive has them; failures only logged.
    static void applyAttributes(int fd, const std::string& relative, const ZipEntryInfo& info, const Date& date) {
        if (info.dosDateTime != 0) {
            const timespec times[2] = {{0, UTIME_OMIT}, toTimespec(date)};
            if (::futimens(fd, times) != 0) spdlog::info("zip: could not date {}: {}", relative, errnoText());
        }
        // Only the permission bits: no set-user-id or set-group-id from a download.
        if (const mode_t mode = static_cast<mode_t>(info.externalAttributes >> 16) & 0777; (info.externalAttributes >> 16) != 0) {
            if (::fchmod(fd, mode) != 0) spdlog::info("zip: could not set permissions of {}: {}", relative, errnoText());
        }
    }

    unzFile file_;
    const fs::path& archive_;
    const fs::path& staging_;
    const fs::path& destination_;
    const ZipExtractOptions& options_;
    std::uint64_t written_ = 0;
    std::vector<std::pair<std::string, std::shared_ptr<Date>>> dates_;
};

// The destination as an absolute path without a trailing separator, with any
// link in it resolved, so the staging folder sits on the same file system.
std::optional<fs::path> resolveDestination(const fs::path& destination) {
    if (destination.empty()) return std::nullopt;
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(fs::absolute(destination, error), error);
    if (error) return std::nullopt;
    while (!resolved.has_filename() && resolved.has_relative_path()) resolved = resolved.parent_path();
    if (!resolved.has_relative_path()) return std::nullopt; // "/" itself
    return resolved;
}

std::optional<fs::path> makeStagingFolder(const fs::path& destination) {
    std::error_code error;
    fs::create_directories(destination.parent_path(), error);
    std::string pattern = (destination.parent_path() / ("." + destination.filename().string() + ".unzip-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    return fs::path(pattern);
}

} // namespace

Result<void> ZipArchive::extract(const fs::path& archive, const fs::path& destinationPath,
                                 const ZipExtractOptions& options) {
    UnzipFile file(archive);
    if (!file) return zipError(kOpenFailed, "failed to open zip file");
    std::error_code sizeError;
    const std::uint64_t archiveSize = fs::file_size(archive, sizeError);
    auto info = readArchiveInfo(file.get());
    if (!info || unzGoToFirstFile(file.get()) != UNZ_OK) {
        return zipError(kNoFirstEntry, "failed to open first file in zip file");
    }
    if (info->entryCount > options.maxEntries) return zipError(kTooLarge, "too many entries");

    const auto destination = resolveDestination(destinationPath);
    if (!destination) return zipError(kDestinationInvalid, "no usable destination folder");
    if (const FileStatus existing = statusOf(*destination); existing.exists && !existing.directory) {
        return zipError(kDestinationInvalid, "the destination is not a folder");
    }
    auto plan = Planner(file.get(), *destination, options).plan();
    if (!plan) return plan.error();

    const auto staging = makeStagingFolder(*destination);
    if (!staging) return zipError(kWriteFailed, "cannot make a staging folder: " + errnoText());

    if (options.observer) {
        options.observer->willExtractArchive(archive, *info);
        options.observer->progress(0, archiveSize);
    }
    Unpacker unpacker(file.get(), archive, *staging, *destination, options);
    Result<void> result = unpacker.unpack(*plan, archiveSize);
    if (result) result = moveIntoPlace(*staging, *destination);
    std::error_code removeError;
    fs::remove_all(*staging, removeError);
    if (result) {
        for (const auto& [relative, date] : unpacker.dates()) setModificationDate(*destination / relative, *date);
        if (options.observer) options.observer->didExtractArchive(archive, *info, destinationPath);
    } else {
        spdlog::warn("zip: {} not unpacked: {}", archive.string(), result.error().description());
    }
    if (options.observer) options.observer->progress(archiveSize, archiveSize);
    return result;
}

Result<ZipArchiveInfo> ZipArchive::archiveInfo(const fs::path& archive) {
    UnzipFile file(archive);
    if (!file) return zipError(kOpenFailed, "failed to open zip file");
    auto info = readArchiveInfo(file.get());
    if (!info) return zipError(kOpenFailed, "failed to read the zip file's directory");
    return *info;
}

Result<std::vector<ZipEntryInfo>> ZipArchive::entries(const fs::path& archive) {
    UnzipFile file(archive);
    if (!file) return zipError(kOpenFailed, "failed to open zip file");
    std::vector<ZipEntryInfo> out;
    int status = unzGoToFirstFile(file.get());
    for (; status == UNZ_OK; status = unzGoToNextFile(file.get())) {
        auto info = readEntryInfo(file.get());
        if (!info) return zipError(kDamagedEntry, "unreadable entry record");
        out.push_back(std::move(*info));
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) return zipError(kDamagedEntry, "damaged central directory");
    return out;
}

std::shared_ptr<Date> ZipArchive::dateFromDosDateTime(std::uint32_t dos) {
    // One calendar for the process; it follows the clock's time zone.
    static NoDestructor<Calendar> calendar;
    CalendarComponents fields;
    fields.year = static_cast<std::int64_t>(dos >> 25) + 1980;
    fields.month = (dos >> 21) & 0x0f;
    fields.day = (dos >> 16) & 0x1f;
    fields.hour = (dos >> 11) & 0x1f;
    fields.minute = (dos >> 5) & 0x3f;
    fields.second = static_cast<std::int64_t>(dos & 0x1f) * 2;
    auto date = calendar->dateFromComponents(fields);
    return date ? date : Date::make(0);
}

} // namespace base
