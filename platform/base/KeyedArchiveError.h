#pragma once

#include <cstdint>
#include <string_view>

namespace base {

struct Error;

inline constexpr std::string_view kKeyedArchiveErrorDomain = "base.KeyedArchive";

// Codes of errors in kKeyedArchiveErrorDomain. Reading a file can also fail
// with kFileErrorDomain (AtomicFile.h), for example when it does not exist.
enum class KeyedArchiveError : std::int64_t {
    NotCodable = 1,      // an object that is neither a value nor Coding
    Cycle = 2,           // the graph refers back to an object being written
    TooDeep = 3,         // nesting beyond what a reader accepts
    Damaged = 4,         // not an archive, truncated, garbled or oversized
    UnsupportedVersion = 5,
    ClassNotAllowed = 6, // a class missing from the reader's allow-list
    UnknownClass = 7,    // a class name the runtime does not know or cannot create
    WrongType = 8,       // a value of another class than the reader asked for
    Refused = 9,         // a class's initWithCoder rejected what it read
    TooLarge = 10,       // more than a reader accepts (size, or repeats of shared objects)
};

bool isKeyedArchiveError(const Error& error, KeyedArchiveError code);

} // namespace base
