#pragma once

#include <string_view>

namespace gfx {

enum class ImageFormat { Unknown, Png, Jpeg, Gif, WebP };

std::string_view imageFormatName(ImageFormat format);

} // namespace gfx
