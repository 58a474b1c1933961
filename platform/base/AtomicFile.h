#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Result.h"

namespace base {

inline constexpr std::string_view kFileErrorDomain = "base.File";

// Replaces `path` with `bytes` so that a reader (or a crash) sees either the
// old file or the new one whole: a temp file beside it, fsync, rename, then
// fsync of the folder. Leaves no temp file behind on failure.
Result<void> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode = 0600);

// The whole file, or an error (errno as the code) when it cannot be read.
Result<std::string> readWholeFile(const std::filesystem::path& path);

// Moves a file that cannot be used out of the way, to
// "<name>.damaged-<YYYYMMDD-HHMMSS>" beside it (with a counter when that name
// is taken), so that a fresh start does not destroy what may be recovered by
// hand. Returns the new path, or nothing when the rename failed.
std::optional<std::filesystem::path> setAsideDamagedFile(const std::filesystem::path& path);

} // namespace base
