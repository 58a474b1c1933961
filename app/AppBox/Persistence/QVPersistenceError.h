#pragma once

#include <cstdint>
#include <string_view>

#include "platform/base/Error.h"

// Failures of the object store. Statement failures keep the database
// layer's own errors (domain db::kErrorDomain); these are the store's.
inline constexpr std::string_view QVPersistenceErrorDomain = "com.korvu.quenvar.persistence";

enum class QVPersistenceErrorCode : std::int64_t {
    NotOpen = 1,       // the context's database file could not be opened
    NotStorable = 2,   // the class cannot be mapped to a table
    RowNotFound = 3,   // an update found no row with the object's key
    NoUser = 4,        // no user is signed in, or the user id is not usable
};

// Logs the failure and returns it as a value.
base::Error QVPersistenceError(QVPersistenceErrorCode code, std::string_view message);
bool isQVPersistenceError(const base::Error& error, QVPersistenceErrorCode code);
