#pragma once

#include <string>

namespace ui {

enum class WebNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// A navigation the page or the user is about to make, for the delegate's
// allow-or-refuse hook.
struct WebNavigationAction {
    std::string url;           // where it goes
    std::string mainFrameUrl;  // the main frame's address at that moment ("" before the first commit)
    WebNavigationType type = WebNavigationType::Other;
    bool userGesture = false;
};

} // namespace ui
