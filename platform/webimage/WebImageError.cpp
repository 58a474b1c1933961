#include "platform/webimage/WebImageError.h"

#include <string>

namespace webimage {

base::Error webImageError(std::int64_t code, std::string_view message) {
    return base::Error(std::string(kWebImageErrorDomain), code, message);
}

} // namespace webimage
