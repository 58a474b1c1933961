#pragma once

#include <string_view>

#include "platform/base/Ascii.h"

namespace net {

// HTTP header names compare without regard to ASCII case (never the locale's).
inline bool sameHeaderName(std::string_view a, std::string_view b) { return base::equalsIgnoringAsciiCase(a, b); }

} // namespace net
