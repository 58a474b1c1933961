#pragma once

#include <memory>

namespace ui {
class ProgressHUD;
class View;
}

// The spinner HUD both base screens show over a band of their view (a
// y-offset and a height), after taking down the HUDs already there.
std::shared_ptr<ui::ProgressHUD> showBaseScreenSpinnerHUD(const std::shared_ptr<ui::View>& root, bool animated,
                                                          double yOffset, double height);
