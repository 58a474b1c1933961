#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/base/TimePoint.h"

namespace base {

// Writes a new zip archive of deflated entries at the default level.
class ZipWriter {
public:
    explicit ZipWriter(std::filesystem::path path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    const std::filesystem::path& path() const { return path_; }
    bool isOpen() const { return zip_ != nullptr; }

    // Creates the archive file, replacing any file there.
    bool open();
    // The source's bytes under `entryName` (its file name when empty), with its
    // modification date and permissions. False when the writer is not open,
    // the source cannot be read, or a read fails part way.
    bool addFile(const std::filesystem::path& source, std::string_view entryName = {});
    // Dated `modified`, or now by the clock.
    bool addData(std::span<const std::uint8_t> bytes, std::string_view entryName,
                 std::optional<WallTime> modified = std::nullopt);
    // Writes the central directory. Writing after close fails; closing twice is harmless.
    bool close();

    // Each readable file under its own name; unreadable ones are left out.
    static bool createWithFiles(const std::filesystem::path& archive, const std::vector<std::filesystem::path>& files);
    // Every file below `folder` under its path relative to it ("a/b.png");
    // folders get no entries of their own.
    static bool createWithDirectory(const std::filesystem::path& archive, const std::filesystem::path& folder);

private:
    bool openEntry(std::string_view entryName, WallTime modified, std::uint32_t externalAttributes, bool large);

    std::filesystem::path path_;
    void* zip_ = nullptr; // minizip's handle, open between open() and close()
};

} // namespace base
