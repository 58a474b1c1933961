#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"

namespace base {
class Data;
class Date;
class ZipWriter;
struct Error;
struct ZipExtractOptions;
} // namespace base

class QVZipArchiveDelegate;

// Unpacks downloaded resource packs (level badges, gift frame effects) and
// writes new archives.
//
// Unpacking is safe and all or nothing: entry names that would leave the
// destination (absolute paths, ".." steps, links pointing out) are refused
// before anything is written, CRCs are checked, and the entries move into the
// destination only when every one of them unpacked; otherwise the
// destination stays as it was. Failures give an error of kErrorDomain:
// -1 the archive cannot be opened, -2 its first entry cannot be reached, and
// base::ZipArchive's codes (-3 unsafe entry, -4 damaged entry, ...) for the rest.
class QVZipArchive : public base::Object {
public:
    static constexpr std::string_view kErrorDomain = "RVZipArchiveErrorDomain";

    // Overwriting, no password.
    static bool unzipFileAtPath(const std::string& path, const std::string& destination);
    static bool unzipFileAtPath(const std::string& path, const std::string& destination,
                                const std::weak_ptr<QVZipArchiveDelegate>& delegate);
    // `error` (may be null) receives the failure.
    static bool unzipFileAtPath(const std::string& path, const std::string& destination, bool overwrite,
                                const std::string& password, base::Error* error);
    static bool unzipFileAtPath(const std::string& path, const std::string& destination, bool overwrite,
                                const std::string& password, base::Error* error,
                                const std::weak_ptr<QVZipArchiveDelegate>& delegate);

    // What the app's packs may unpack to, whole. Level badge packs hold one
    // small image per level; gift frame-effect packs a few hundred frames.
    // A pack past its cap, or an entry that inflates more than 200-fold
    // beyond its first MiB, is refused (-6 too large, -4 damaged). The forms
    // above use base::ZipArchive's default cap (64 MiB).
    static constexpr std::uint64_t kLevelPackMaxBytes = std::uint64_t{16} << 20;
    static constexpr std::uint64_t kGiftEffectPackMaxBytes = std::uint64_t{96} << 20;
    // Overwriting, no password, at most `maxTotalBytes` unpacked.
    static bool unzipFileAtPath(const std::string& path, const std::string& destination, std::uint64_t maxTotalBytes,
                                base::Error* error);

    // An MS-DOS date and time read as local time in the clock's time zone;
    // out-of-range fields roll over (date 0 is 30 November 1979).
    static std::shared_ptr<base::Date> _dateWithMSDOSFormat(std::uint32_t msdosFormat);

    // Each readable file under its own name; returns what close() returns.
    static bool createZipFileAtPathWithFilesAtPaths(const std::string& path, const std::vector<std::string>& paths);
    // Every file below the folder under its relative path; folders get no entries.
    static bool createZipFileAtPathWithContentsOfDirectory(const std::string& path, const std::string& directoryPath);

    // initWithPath:
    static std::shared_ptr<QVZipArchive> create(std::string path);
    explicit QVZipArchive(std::string path);
    ~QVZipArchive() override;

    const std::string& path() const { return path_; }

    // Creates the archive file, replacing any file there.
    bool open();
    // The file under its own name.
    bool writeFile(const std::string& path);
    // The file under `fileName` (its own name when none), with its date and
    // permissions. False when the archive is not open or the file unreadable.
    bool writeFileAtPath(const std::string& path, const std::optional<std::string>& fileName);
    // Dated now. False for null data or when the archive is not open.
    bool writeData(const std::shared_ptr<const base::Data>& data, const std::string& filename);
    // Writes the archive's directory; writing afterwards fails. Always true.
    bool close();

private:
    static bool unzip(const std::string& path, const std::string& destination, const base::ZipExtractOptions& options,
                      base::Error* error);

    std::string path_;
    std::unique_ptr<base::ZipWriter> zip_;
};
