#pragma once

#include <memory>
#include <string_view>

#include "platform/base/String.h"

namespace base {

// One String per short text for the whole process, never freed. The pointer
// handed out carries no use count: copying or dropping it touches no shared
// counter, so a tree built on one thread and freed on another does not make
// both fight over one cache line per key. Null when the text is longer than
// kInternedStringMaxBytes or the table already holds kInternedStringMaxCount
// texts (what outside input can make it keep is bounded).
inline constexpr std::size_t kInternedStringMaxBytes = 32;
inline constexpr std::size_t kInternedStringMaxCount = 4096;
std::shared_ptr<String> internedString(std::string_view text);

// The interned String when the table takes the text, else a counted one of
// its own.
std::shared_ptr<String> internedOrNewString(std::string_view text);

// The same for an object that already lives for the whole process: a pointer
// to it without a use count (`owner` must never be freed).
template <class T>
std::shared_ptr<T> uncountedPointer(const std::shared_ptr<T>& owner) {
    return std::shared_ptr<T>(std::shared_ptr<T>(), owner.get());
}

} // namespace base
