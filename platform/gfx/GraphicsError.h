#pragma once

#include <string_view>

#include "platform/base/Error.h"

namespace gfx {

inline constexpr std::string_view kGraphicsErrorDomain = "gfx.GraphicsErrorDomain";

enum class GraphicsErrorCode {
    ReadFailed = 1,
    WriteFailed = 2,
    EmptyBitmap = 3,
    UnknownFormat = 4,   // the bytes are no image format we read
    DecodeFailed = 5,    // damaged or truncated image bytes
    EncodeFailed = 6,
    TooLarge = 7,        // dimensions beyond what we agree to allocate
};

base::Error graphicsError(GraphicsErrorCode code, std::string_view message);

} // namespace gfx
