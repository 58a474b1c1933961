#pragma once

#include <string>
#include <string_view>

namespace db {

// A table, column or index name as it may stand in a statement: plain names
// stay as they are, and names SQLite would misread (keywords such as "when"
// or "order", or anything but lower-case letters, digits and "_") are quoted.
std::string identifier(std::string_view name);

} // namespace db
