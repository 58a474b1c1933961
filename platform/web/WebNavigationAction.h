#pragma once

#include <string>
#include <vector>

namespace ui {

enum class WebNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// A navigation the page or the user is about to make, for the delegate's
// allow-or-refuse hook.
struct WebNavigationAction {
    std::string url;           // where it goes
    std::string mainFrameUrl;  // the main frame's address at that moment ("" before the first commit)
    // The pages of the frames this navigation may belong to. The engine does
    // not say which frame navigates: while the page holds no child frame the
    // main frame's page stands alone; otherwise the pages loaded into its child
    // frames follow it, and "" stands for frames whose pages are not known
    // (a page brought back from the history cache until it shows it has none).
    std::vector<std::string> frameUrls;
    WebNavigationType type = WebNavigationType::Other;
    bool userGesture = false;
};

} // namespace ui
