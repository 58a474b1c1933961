#pragma once

#include <memory>

#include "platform/web/WebViewDelegate.h"

// Reports a web view's load progress to a progress delegate.
class WebViewProgressDelegate {
public:
    virtual ~WebViewProgressDelegate() = default;
    virtual void webViewProgressUpdateProgress(double progress) = 0;
};

// Stands between a web view and its screen: every delegate call goes on to the
// screen, and load progress to the progress delegate: 0 at a start, the
// engine's estimate while that load runs, 1 when it finishes, and 0 again when
// it fails or the page's process dies, so no part-filled bar outlives a load.
class WebViewProgressProxy : public ui::WebViewDelegate {
public:
    void setWebViewProxyDelegate(std::weak_ptr<ui::WebViewDelegate> delegate) { screen_ = std::move(delegate); }
    void setProgressDelegate(std::weak_ptr<WebViewProgressDelegate> delegate) { progress_ = std::move(delegate); }
    double progress() const { return value_; }

    bool webViewShouldStartLoad(ui::WebView& view, const ui::WebNavigationAction& action) override;
    void webViewWillShowPage(ui::WebView& view, const std::string& url) override;
    void webViewDidStartLoad(ui::WebView& view) override;
    void webViewDidFinishLoad(ui::WebView& view) override;
    void webViewDidFailLoad(ui::WebView& view, const base::Error& error) override;
    void webViewDidChangeTitle(ui::WebView& view, const std::string& title) override;
    void webViewDidChangeProgress(ui::WebView& view, double value) override;
    void webViewContentProcessDidTerminate(ui::WebView& view) override;

private:
    void report(double value);

    std::weak_ptr<ui::WebViewDelegate> screen_;
    std::weak_ptr<WebViewProgressDelegate> progress_;
    double value_ = 0;
    // Between a start and its end; the engine's estimates count only then.
    bool loading_ = false;
};
