#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.h"

namespace base {

class Date;

// One entry of a zip archive's central directory.
struct ZipEntryInfo {
    std::string name; // as stored: raw bytes, "\" not yet turned into "/"
    std::uint16_t versionMadeBy = 0; // host system in the high byte (3 is Unix)
    std::uint32_t dosDateTime = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;
    std::uint32_t externalAttributes = 0; // Unix hosts: the file mode in the upper 16 bits
    std::uint16_t compressionMethod = 0;  // 0 stored, 8 deflate
    std::uint16_t flags = 0;              // general purpose bits

    bool isEncrypted() const { return flags & 1; }

    // A Unix host's symbolic link (file type bits 1010).
    bool isSymlink() const { return (versionMadeBy >> 8) == 3 && (externalAttributes >> 28) == 0xA; }
    bool isDirectory() const { return !name.empty() && (name.back() == '/' || name.back() == '\\'); }
};

struct ZipArchiveInfo {
    std::uint64_t entryCount = 0;
    std::uint32_t commentLength = 0;
};

// Progress of an extraction, called on the extracting thread. Every method is
// optional.
class ZipExtractObserver {
public:
    virtual ~ZipExtractObserver() = default;
    virtual void willExtractArchive(const std::filesystem::path& /*archive*/, const ZipArchiveInfo&) {}
    // position: compressed bytes of the entries reached so far; total: the archive's size.
    virtual void progress(std::uint64_t /*position*/, std::uint64_t /*total*/) {}
    virtual void willExtractEntry(std::size_t /*index*/, std::size_t /*total*/, const std::filesystem::path& /*archive*/,
                                  const ZipEntryInfo&) {}
    virtual void didExtractEntry(std::size_t /*index*/, std::size_t /*total*/, const std::filesystem::path& /*archive*/,
                                 const ZipEntryInfo&) {}
    virtual void didExtractArchive(const std::filesystem::path& /*archive*/, const ZipArchiveInfo&,
                                   const std::filesystem::path& /*destination*/) {}
};

struct ZipExtractOptions {
    // Off: a file already at an entry's place is kept and the entry skipped.
    bool overwrite = true;
    std::string password; // for protected entries (traditional zip encryption); empty: none
    // Caps on what one archive may unpack. The default is above any resource
    // pack; callers that know what they unpack pass tighter caps.
    std::uint64_t maxTotalBytes = std::uint64_t{64} << 20;
    std::uint64_t maxEntries = 50000;
    // An entry that inflates beyond `ratioFreeBytes` to more than
    // `maxExpansionRatio` times its compressed size is a bomb, not content,
    // and is refused as damaged: checked on its recorded sizes before
    // anything is written, and on the bytes as they stream. 0: no limit.
    std::uint64_t maxExpansionRatio = 200;
    std::uint64_t ratioFreeBytes = std::uint64_t{1} << 20;
    std::shared_ptr<ZipExtractObserver> observer;
};

// Reading and unpacking zip archives (through minizip).
//
// Unpacking is all or nothing: every entry name is checked before anything is
// written (no absolute paths, no ".." steps, no writing through a symbolic
// link, no link pointing outside the destination), entries go into a staging
// folder beside the destination with their CRCs checked, and only when every
// entry succeeded does the staging folder move into place. On failure only the
// staging folder is removed, so what was at the destination stays whole.
// Dates and permissions that cannot be set are logged and skipped.
class ZipArchive {
public:
    static constexpr std::string_view kErrorDomain = "base.zip";
    enum ErrorCode : std::int64_t {
        kOpenFailed = -1,       // not a readable zip archive
        kNoFirstEntry = -2,     // empty, or its first entry is unreadable
        kUnsafeEntry = -3,      // a name or link that would leave the destination
        kDamagedEntry = -4,     // unreadable, truncated, wrong CRC, or expands far beyond its size
        kWriteFailed = -5,      // a folder, file or link could not be made
        kTooLarge = -6,         // past ZipExtractOptions' caps
        kMoveFailed = -7,       // the staging folder could not be moved into place
        kDestinationInvalid = -8,
        kWrongPassword = -9,    // a protected entry and no password, or the wrong one
    };

    static Result<void> extract(const std::filesystem::path& archive, const std::filesystem::path& destination,
                                const ZipExtractOptions& options = {});

    static Result<ZipArchiveInfo> archiveInfo(const std::filesystem::path& archive);
    static Result<std::vector<ZipEntryInfo>> entries(const std::filesystem::path& archive);

    // An MS-DOS date and time as local fields in the clock's time zone, in the
    // Gregorian calendar; fields out of range roll over (month 0 is the
    // December before).
    static std::shared_ptr<Date> dateFromDosDateTime(std::uint32_t dosDateTime);
};

} // namespace base
