#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/Object.h"
#include "platform/base/Result.h"

namespace base {

// XML property lists: dict, array, string, integer (64-bit exact, and
// unsigned 64-bit), real, true/false, date (ISO 8601, UTC, whole seconds) and
// data (base64). Reading gives Dictionary, Array, String, Number, Date and
// Data; writing refuses anything else (Null, Set, non-string keys).
class PropertyList {
public:
    static constexpr std::string_view kErrorDomain = "base.plist";
    enum ErrorCode : std::int64_t {
        kMalformed = 1,     // not well-formed XML or not a property list
        kInvalidObject = 3, // writing: an object a property list cannot hold
    };
    // Reading or writing a file that fails reports the file error itself
    // (domain base::kFileErrorDomain, errno as the code).

    // Entities are expanded only for the five XML built-ins and character
    // references; no external entity or DTD is ever loaded.
    static Result<ObjectPtr> readXml(std::string_view bytes, bool mutableContainers = false);
    static Result<ObjectPtr> readFile(const std::filesystem::path& path, bool mutableContainers = false);

    static Result<std::string> writeXml(const ObjectPtr& object);
    // Atomic: written to a temporary file in the same folder, synced, then
    // renamed over the target.
    static Result<void> writeFile(const ObjectPtr& object, const std::filesystem::path& path);

    // True when writeXml would accept the object.
    static bool isValidPropertyList(const ObjectPtr& object);
};

} // namespace base
