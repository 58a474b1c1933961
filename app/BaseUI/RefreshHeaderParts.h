#pragma once

// What the two pull-to-refresh headers share: their labels and spinner, the
// status texts and the last-updated line.

#include <memory>
#include <string>
#include <string_view>

#include "platform/gfx/Color.h"

class VUNRefreshTableHeaderDelegate;
namespace ui {
class ActivityIndicatorView;
class Label;
class View;
}  // namespace ui

namespace refresh_header {

inline constexpr const char* kLastRefreshDefaultsKey = "VUNRefreshTableView_LastRefresh";
inline constexpr const char* kPullingText = "累觉不爱...放手吧";
inline constexpr const char* kNormalText = "继续向下，你懂的";
inline constexpr const char* kLoadingText = "人艰不拆，嫑急";

struct Parts {
    std::shared_ptr<ui::Label> lastUpdatedLabel;
    std::shared_ptr<ui::Label> statusLabel;
    std::shared_ptr<ui::ActivityIndicatorView> activityView;
};

// Adds the last-updated line, the status line and the spinner along the
// header's bottom edge.
Parts addParts(ui::View& header, const gfx::Color& textColor);

// The status text through the main bundle's string table (the text is its own key).
std::string localizedStatus(std::string_view text);

// Shows `format` with the delegate's date (short date and time) and keeps
// the line in the user defaults; clears the label when the delegate has no date.
void refreshLastUpdatedDate(ui::View& header, const std::shared_ptr<VUNRefreshTableHeaderDelegate>& delegate,
                            ui::Label& label, std::string_view format);

// The delegate's answer to whether it loads; no delegate or no answer: not loading.
bool delegateIsLoading(ui::View& header, const std::shared_ptr<VUNRefreshTableHeaderDelegate>& delegate);

}  // namespace refresh_header
