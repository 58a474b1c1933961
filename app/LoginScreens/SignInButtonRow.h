#pragma once

#include <memory>
#include <vector>

namespace ui {
class Button;
}

namespace SignInButtonRow {

inline constexpr double kButtonWidth = 40;
inline constexpr double kButtonGap = 30;

// Centres the shown buttons in a row `width` wide, 30 points apart; only
// their horizontal positions change.
void layout(const std::vector<std::shared_ptr<ui::Button>>& shown, double width);

}  // namespace SignInButtonRow
