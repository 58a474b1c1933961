#pragma once

#include <string>

#include "platform/base/Error.h"
#include "platform/web/WebNavigationAction.h"

namespace ui {

class WebView;

// What a web view reports to its owner. Every call comes on the main thread.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Allow (true) or refuse a navigation of the main frame.
    virtual bool webViewShouldStartLoad(WebView&, const WebNavigationAction&) { return true; }
    // The main frame has the answer for the page it is about to show: `url` is
    // that page's address, after any redirect. Child frames' pages are not told.
    virtual void webViewWillShowPage(WebView&, const std::string& /*url*/) {}
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void webViewDidFailLoad(WebView&, const base::Error&) {}
    virtual void webViewDidChangeTitle(WebView&, const std::string&) {}
    // 0 to 1.
    virtual void webViewDidChangeProgress(WebView&, double) {}
    // The page's process went away (crash, killed); the page is gone.
    virtual void webViewContentProcessDidTerminate(WebView&) {}
};

} // namespace ui
