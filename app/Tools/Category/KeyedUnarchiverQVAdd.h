#pragma once

// Unarchiving that reports trouble as a value: nothing plus the reason,
// never a crash. Only the named classes (runtime names) and plain values are
// accepted from the archive.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace base {
class Data;
struct Error;
} // namespace base

// The archive's root object; null when the archive is damaged, holds a class
// not allowed, or is not an archive. When `exception` is given it receives
// the reason.
base::ObjectPtr unarchiveObjectWithData(const base::Data& data, const std::vector<std::string>& allowedClasses,
                                        base::Error* exception = nullptr);

// The same for an archive file. A file that does not exist gives null and
// leaves `exception` untouched; a file that cannot be read or decoded gives
// null and the reason.
base::ObjectPtr unarchiveObjectWithFile(const std::filesystem::path& path,
                                        const std::vector<std::string>& allowedClasses,
                                        base::Error* exception = nullptr);
