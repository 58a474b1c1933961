#pragma once

namespace ui {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

} // namespace ui
