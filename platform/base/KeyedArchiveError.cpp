#include "platform/base/KeyedArchiveError.h"

#include "platform/base/Error.h"

namespace base {

bool isKeyedArchiveError(const Error& error, KeyedArchiveError code) {
    return error.domain == kKeyedArchiveErrorDomain && error.code == static_cast<std::int64_t>(code);
}

} // namespace base
