#pragma once

#include <string_view>

namespace net {

// HTTP header names compare without regard to ASCII case.
bool sameHeaderName(std::string_view a, std::string_view b);

} // namespace net
