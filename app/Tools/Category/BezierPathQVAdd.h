#pragma once

// The outline of a text as one path, standing upright in top-down
// coordinates with its box moved down by its own height (so a text without
// descenders starts at y = 0).

#include <memory>
#include <optional>
#include <string_view>

#include "platform/gfx/Path.h"

namespace typeset {
class Font;
}

// None when there is no font; an empty path for an empty text.
std::optional<gfx::Path> bezierPathWithText(std::string_view text, const std::shared_ptr<const typeset::Font>& font);
