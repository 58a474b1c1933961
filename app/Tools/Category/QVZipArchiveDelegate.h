#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/ZipArchive.h"

// Progress of an unzip. Every method is optional: the defaults do nothing.
// Called on the unzipping thread.
class QVZipArchiveDelegate {
public:
    virtual ~QVZipArchiveDelegate() = default;

    virtual void zipArchiveWillUnzipArchiveAtPath(const std::string& /*path*/, const base::ZipArchiveInfo& /*zipInfo*/) {}
    virtual void zipArchiveDidUnzipArchiveAtPath(const std::string& /*path*/, const base::ZipArchiveInfo& /*zipInfo*/,
                                                 const std::string& /*unzippedPath*/) {}
    virtual void zipArchiveWillUnzipFileAtIndex(std::size_t /*fileIndex*/, std::size_t /*totalFiles*/,
                                                const std::string& /*archivePath*/,
                                                const base::ZipEntryInfo& /*fileInfo*/) {}
    virtual void zipArchiveDidUnzipFileAtIndex(std::size_t /*fileIndex*/, std::size_t /*totalFiles*/,
                                               const std::string& /*archivePath*/,
                                               const base::ZipEntryInfo& /*fileInfo*/) {}
    // loaded: compressed bytes of the entries reached so far; total: the archive file's size.
    virtual void zipArchiveProgressEvent(std::uint64_t /*loaded*/, std::uint64_t /*total*/) {}
};
