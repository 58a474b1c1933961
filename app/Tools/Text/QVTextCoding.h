#pragma once

#include <optional>
#include <string_view>

#include "platform/base/Object.h"

#include "platform/gfx/Color.h"
#include "platform/gfx/Path.h"

namespace base {
class KeyedArchiver;
class KeyedUnarchiver;
}

// Colours and paths in the kit's archives: a colour as its four components,
// a path as its elements (kind and points).
void QVTextEncodeColor(base::KeyedArchiver& coder, const std::optional<gfx::Color>& color, std::string_view key);
std::optional<gfx::Color> QVTextDecodeColor(base::KeyedUnarchiver& coder, std::string_view key);
void QVTextEncodePath(base::KeyedArchiver& coder, const std::optional<gfx::Path>& path, std::string_view key);
std::optional<gfx::Path> QVTextDecodePath(base::KeyedUnarchiver& coder, std::string_view key);
// A path as the array of numbers the keyed forms store; nothing for anything
// that is not such an array.
base::ObjectPtr QVTextPathObject(const gfx::Path& path);
std::optional<gfx::Path> QVTextPathFromObject(const base::ObjectPtr& object);
