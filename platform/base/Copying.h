#pragma once

#include "platform/base/Object.h"

namespace base {

// Immutable copy all the way down: arrays, dictionaries and sets are rebuilt
// with deep copies of their contents; other objects go through copy().
ObjectPtr deepCopy(const ObjectPtr& object);

// Like deepCopy, but every array, dictionary and set becomes its mutable
// form; with `mutableLeaves`, strings and data become mutable too.
ObjectPtr deepMutableCopy(const ObjectPtr& object, bool mutableLeaves = false);

} // namespace base
