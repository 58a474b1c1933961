#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/gfx/Point.h"

namespace ui {

class Label;
class View;

// Badges on any view: a red dot or a red pill with a number ("99+" above 99),
// placed with its top-left corner at `origin` (view coordinates; by default
// straddling the top-right corner). One badge per view; showing another
// replaces it.
inline constexpr std::int64_t kBadgeViewTag = 0x42616467;  // "Badg"
inline constexpr double kBadgeDotSize = 8;
inline constexpr double kBadgeHeight = 16;

std::shared_ptr<Label> showBadgeDot(View& view, std::optional<gfx::Point> origin = std::nullopt);
// A number of 0 or less clears the badge (and gives none).
std::shared_ptr<Label> showBadgeNumber(View& view, int number, std::optional<gfx::Point> origin = std::nullopt);
void clearBadge(View& view);
std::shared_ptr<Label> badgeOf(const View& view);

} // namespace ui
