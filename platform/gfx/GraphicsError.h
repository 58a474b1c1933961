#pragma once

#include <string_view>

#include "platform/base/Error.h"

namespace gfx {

inline constexpr std::string_view kGraphicsErrorDomain = "gfx.GraphicsErrorDomain";

enum class GraphicsErrorCode {
    ReadFailed = 1,
    WriteFailed = 2,
    EmptyBitmap = 3,
};

base::Error graphicsError(GraphicsErrorCode code, std::string_view message);

} // namespace gfx
