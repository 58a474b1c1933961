#pragma once

#include <string>

namespace ui {

// What the main thread knows of a page between the engine's reports.
struct WebPageState {
    std::string uri;        // the main frame's address (its request, once a load began)
    std::string committed;  // the page the main frame shows
    std::string title;
    bool loading = false;
    bool canGoBack = false;
    double progress = 0;
};

} // namespace ui
