#include "platform/base/Block.h"

#include <cstdio>

namespace base {

std::string Block::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return std::string("<NSBlock: ") + address + ">";
}

} // namespace base
