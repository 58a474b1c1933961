#pragma once

#include <string>

#include "platform/base/Object.h"

namespace base::detail {

// Readable, nested form of a value for description(): arrays as "( ... )",
// dictionaries as "{ key = value; }", sets as "{( ... )}", strings quoted when
// they hold anything beyond letters, digits and a few safe marks.
void describeInto(std::string& out, const Object* object, int depth);

} // namespace base::detail
