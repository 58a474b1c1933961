#include "app/Web/WebViewProgressProxy.h"

#include "platform/web/WebView.h"

bool WebViewProgressProxy::webViewShouldStartLoad(ui::WebView& view, const ui::WebNavigationAction& action) {
    auto screen = screen_.lock();
    return screen ? screen->webViewShouldStartLoad(view, action) : true;
}

void WebViewProgressProxy::webViewWillShowPage(ui::WebView& view, const std::string& url) {
    if (auto screen = screen_.lock()) screen->webViewWillShowPage(view, url);
}

void WebViewProgressProxy::webViewDidStartLoad(ui::WebView& view) {
    loading_ = true;
    report(0);
    if (auto screen = screen_.lock()) screen->webViewDidStartLoad(view);
}

void WebViewProgressProxy::webViewDidFinishLoad(ui::WebView& view) {
    loading_ = false;
    if (auto screen = screen_.lock()) screen->webViewDidFinishLoad(view);
    report(1);
}

void WebViewProgressProxy::webViewDidFailLoad(ui::WebView& view, const base::Error& error) {
    loading_ = false;
    if (auto screen = screen_.lock()) screen->webViewDidFailLoad(view, error);
    report(0);
}

void WebViewProgressProxy::webViewDidChangeTitle(ui::WebView& view, const std::string& title) {
    if (auto screen = screen_.lock()) screen->webViewDidChangeTitle(view, title);
}

void WebViewProgressProxy::webViewDidChangeProgress(ui::WebView& view, double value) {
    if (auto screen = screen_.lock()) screen->webViewDidChangeProgress(view, value);
    if (loading_ && view.isLoading()) report(value);
}

void WebViewProgressProxy::webViewContentProcessDidTerminate(ui::WebView& view) {
    loading_ = false;
    if (auto screen = screen_.lock()) screen->webViewContentProcessDidTerminate(view);
    report(0);
}

void WebViewProgressProxy::report(double value) {
    value_ = value;
    if (auto delegate = progress_.lock()) delegate->webViewProgressUpdateProgress(value);
}
