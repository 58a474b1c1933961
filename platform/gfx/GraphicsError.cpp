#include "platform/gfx/GraphicsError.h"

#include <string>

namespace gfx {

base::Error graphicsError(GraphicsErrorCode code, std::string_view message) {
    return base::Error(std::string(kGraphicsErrorDomain), static_cast<std::int64_t>(code), message);
}

} // namespace gfx
