#pragma once

namespace ui {

// Which height a bar's background image is for (navigation bars, toolbars).
enum class BarMetrics { Default = 0, Compact = 1, DefaultPrompt = 101, CompactPrompt = 102 };

}  // namespace ui
