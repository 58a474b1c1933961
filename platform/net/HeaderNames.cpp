#include "platform/net/HeaderNames.h"

#include <algorithm>

namespace net {

// Names are ASCII: no locale's case rules, and no call per byte.
bool sameHeaderName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

} // namespace net
