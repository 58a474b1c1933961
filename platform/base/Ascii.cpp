#include "platform/base/Ascii.h"

namespace base {

std::string asciiLowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = asciiLower(c);
    return lowered;
}

} // namespace base
