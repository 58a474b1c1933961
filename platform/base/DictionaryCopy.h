#pragma once

#include <cstddef>
#include <memory>

namespace base {

class Dictionary;
class MutableDictionary;

// A mutable copy of `dictionary` with room for `extra` more entries: adding
// them grows nothing.
std::shared_ptr<MutableDictionary> mutableCopyWithRoom(const Dictionary& dictionary, std::size_t extra);

} // namespace base
