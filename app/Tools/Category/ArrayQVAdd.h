#pragma once

// Helpers on arrays: random and bounds-checked access, JSON text, and queue
// and stack operations at both ends. No locking: one thread at a time (the
// thread-safe containers wrap these under their lock).

#include <cstddef>
#include <optional>
#include <string>

#include "platform/base/Object.h"

namespace base {
class Array;
class MutableArray;
} // namespace base

// A uniformly random element; null for an empty array.
base::ObjectPtr randomObject(const base::Array& array);
// Null when the index is not below the count.
base::ObjectPtr objectOrNilAtIndex(const base::Array& array, std::size_t index);

// Compact or pretty JSON text; nothing when the array is no valid JSON object.
std::optional<std::string> jsonStringEncoded(const base::Array& array);
std::optional<std::string> jsonPrettyStringEncoded(const base::Array& array);

// Nothing happens on an empty array.
void removeFirstObject(base::MutableArray& array);
void removeLastObject(base::MutableArray& array);
// The element taken off; null when the array is empty.
base::ObjectPtr popFirstObject(base::MutableArray& array);
base::ObjectPtr popLastObject(base::MutableArray& array);
// A null element is refused (and logged) by the array.
void appendObject(base::MutableArray& array, base::ObjectPtr object);
void prependObject(base::MutableArray& array, base::ObjectPtr object);
// The elements of `objects` in their order; nothing for null.
void appendObjects(base::MutableArray& array, const base::Array* objects);
void prependObjects(base::MutableArray& array, const base::Array* objects);
// The elements of `objects` in their order at `index`; an index above the
// count is refused (and logged).
void insertObjects(base::MutableArray& array, const base::Array* objects, std::size_t index);
void reverse(base::MutableArray& array);
// Fisher-Yates from the end.
void shuffle(base::MutableArray& array);
// Appends unless the object is null or the Null marker.
void qv_appendObject(base::MutableArray& array, base::ObjectPtr object);
// Appends the elements only when `objects` is an array.
void qv_appendObjects(base::MutableArray& array, const base::ObjectPtr& objects);
