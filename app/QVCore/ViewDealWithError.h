#pragma once

// How a screen shows a failed request: "VERSION_UPGRAD" asks the app for the
// forced-update prompt and shows nothing else; any other error shows its
// title as the 1.2-second text message over the view. No error, nothing.
// (Beside the app object, since it needs both the errors and the app.)

#include <memory>

namespace base {
struct Error;
}
namespace ui {
class View;
}

void dealWithError(const std::shared_ptr<ui::View>& view, const base::Error* error);
