#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.h"

namespace base::zip {

// An entry's place below the destination, as path components with no "",
// "." or ".." among them.
struct EntryPath {
    std::vector<std::string> parts; // empty: the destination itself (a "./" entry)
    bool directory = false;

    // "a/b/c.png"
    std::string relative() const;
    // The relative paths of the folders above it: "a", "a/b".
    std::vector<std::string> parents() const;
};

// The stored name made safe, or kUnsafeEntry when it is empty, holds a NUL, is
// not UTF-8, is absolute ("/x", "C:x", "\\x") or has a ".." step. "\" counts
// as "/", as archives made on Windows write it.
Result<EntryPath> safeEntryPath(std::string_view storedName);

// Whether a symbolic link at `link` whose text is `target` resolves inside the
// destination: a relative target whose ".." steps never climb above the top,
// and that passes through no other link on the way (`isLink` tells, by
// relative path), so that resolving it never depends on where another link
// points. Its last step may be a link: that one is checked on its own.
bool linkTargetStaysInside(const EntryPath& link, std::string_view target,
                           const std::function<bool(const std::string&)>& isLink);

} // namespace base::zip
