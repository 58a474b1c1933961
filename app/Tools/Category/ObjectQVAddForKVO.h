#pragma once

// Block-based key-value observing: a block runs after each setting of the
// value at a key path of an object (every runtime write: key-value coding,
// property accessors, the model mapper, or a setter that reports its change),
// with the old and the new value. The Null marker reads as null. A dotted
// key path follows the objects along it, so replacing any of them counts as a
// setting of the value at the end. The blocks live with the observed object;
// its observers are added and removed from one thread at a time.

#include <functional>
#include <string_view>

#include "platform/base/Object.h"

using QVKVOBlock =
    std::function<void(base::Object& object, const base::ObjectPtr& oldValue, const base::ObjectPtr& newValue)>;

// Nothing for an empty key path or block. Blocks for one key path accumulate.
void addObserverBlockForKeyPath(const base::Object& object, std::string_view keyPath, QVKVOBlock block);
// Harmless for a key path that has no blocks.
void removeObserverBlocksForKeyPath(const base::Object& object, std::string_view keyPath);
void removeObserverBlocks(const base::Object& object);
