#pragma once

// The room's activity page in a web view. Only a page of the platform's own
// origins talks to the app: it gets the script object qvJsObj (its
// startLogin asks for sign-in through "qv://startLogin") and its room links
// ("quenvar://room/<id>", "qv://room/<id>", decimal ids only) reach the
// close block. Other app links are refused; a link to a page outside the
// platform opens outside the app. Main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/View.h"
#include "platform/web/WebViewDelegate.h"

namespace ui {
class WebView;
}

class QVActivityView : public ui::View, public ui::WebViewDelegate {
public:
    static constexpr const char* kBridgeScript =
        "var qvJsObj = {};qvJsObj.startLogin = function() {    window.location.href = 'qv://startLogin';}";

    static std::shared_ptr<QVActivityView> initWithFrame(const gfx::Rect& frame);
    static std::shared_ptr<QVActivityView> initWithFrame(const gfx::Rect& frame, const std::optional<std::string>& url,
                                                         std::function<void(const std::string&)> closeBlock);
    explicit QVActivityView(const gfx::Rect& frame);
    ~QVActivityView() override;

    const std::optional<std::string>& webUrl() const { return webUrl_; }
    void setWebUrl(std::optional<std::string> url) { webUrl_ = std::move(url); }
    void loadData();
    void reloadData() { loadData(); }
    std::function<void(const std::string&)> closeBlock;
    std::function<void()> loginBlock;
    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }

    // What a navigation does: whether it loads (links acted on load nothing).
    bool shouldStartLoad(const std::string& url, const std::string& currentPage);

    // ui::WebViewDelegate
    bool webViewShouldStartLoad(ui::WebView& view, const ui::WebNavigationAction& action) override;
    void webViewDidStartLoad(ui::WebView& view) override;
    void webViewDidFinishLoad(ui::WebView& view) override;

    std::string dumpClassName() const override { return "QVActivityView"; }

private:
    void build();
    void injectBridge(ui::WebView& view);

    std::shared_ptr<ui::WebView> webView_;
    std::optional<std::string> webUrl_;
};
