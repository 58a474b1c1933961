#pragma once

#include <cstdint>
#include <string_view>

namespace db {

// Errors of the database layer. Positive codes are SQLite's own (extended)
// result codes; the negative ones are this layer's refusals.
inline constexpr std::string_view kErrorDomain = "com.quenvar.db";

enum class ErrorCode : std::int64_t {
    ReEntry = -1,           // a call from inside the same queue would deadlock
    ArgumentCount = -2,     // bound arguments do not match the statement's placeholders
};

} // namespace db
