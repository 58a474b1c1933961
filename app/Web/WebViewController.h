#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/BaseUI/BaseViewController.h"
#include "app/Web/WebViewProgressProxy.h"
#include "platform/web/WebViewDelegate.h"

namespace base {
class Dictionary;
}
namespace gfx {
class Image;
}
namespace ui {
class BarButtonItem;
class WebView;
} // namespace ui
namespace webimage {
class ImageLoad;
}
class BaseRequest;
class QVShareObject;
class WebLoadErrorPanel;
class WebViewProgressView;

// One web page inside the app. A page of the platform is opened through the
// sign-in redirect, so it knows the signed-in user; any other page loads
// directly and never sees the token. A platform page talks back through links
// of the app's scheme (share data, the publishers, close, recharge, rooms);
// a page about a user ("qvuid") gets a follow button. Main thread only.
class WebViewController : public BaseViewController, public ui::WebViewDelegate, public WebViewProgressDelegate {
    QV_CLASS(WebViewController, BaseViewController)
public:
    static std::shared_ptr<WebViewController> initWithURLString(std::string_view address);
    // The parameters are not used.
    static std::shared_ptr<WebViewController> initWithURLStringTransformParams(
        std::string_view address, const std::shared_ptr<base::Dictionary>& params);
    WebViewController();
    ~WebViewController() override;

    // ---- Addresses
    // What the web view loads: the redirect wrapping a platform page, or the page itself.
    const std::string& realUrl() const { return realUrl_; }
    void setRealUrl(std::string url) { realUrl_ = std::move(url); }
    const std::string& URL() const { return url_; }
    void setURL(std::string url) { url_ = std::move(url); }
    const std::string& requestUrl() const { return requestUrl_; }
    void setRequestUrl(std::string url) { requestUrl_ = std::move(url); }
    // The page's own address: what is shared, copied and shown (never the redirect).
    const std::string& pageUrl() const { return pageUrl_; }

    // ---- State
    bool ispresented() const { return ispresented_; }
    void setIspresented(bool value) { ispresented_ = value; }
    bool autoReload() const { return autoReload_; }
    void setAutoReload(bool value) { autoReload_ = value; }
    bool firstLoad() const { return firstLoad_; }
    const std::string& currentUid() const { return currentUid_; }
    bool isAttentioned() const { return isAttentioned_; }
    const std::shared_ptr<QVShareObject>& shareObject() const { return shareObject_; }

    // ---- Views (made on first use)
    const std::shared_ptr<ui::WebView>& mainWebView();
    const std::shared_ptr<WebViewProgressView>& progressView();
    const std::shared_ptr<WebViewProgressProxy>& progressProxy();
    const std::shared_ptr<WebLoadErrorPanel>& errorView() const { return errorView_; }
    const std::shared_ptr<ui::BarButtonItem>& closeButtonItem();
    const std::shared_ptr<ui::BarButtonItem>& customBackBarItem();
    // Which right item shows: none, the follow button or the share button.
    enum class RightItem { None, Follow, Share };
    RightItem rightItem() const { return rightItem_; }

    // ---- Actions
    void refreshPage();
    void customBackItemClicked();
    void closeItemClicked();
    void settingClick();
    void shareClick();
    void updateNavigationItems();
    void updateRightBarButton(bool followed);
    void setShareRightBarButton();
    // The address to share for the current page (the page, never the redirect).
    void getShareUrl(std::function<void(std::string)> completion);

    // ---- Life cycle
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;

    // ---- Web view (through the progress proxy)
    // The link bridge: app links act only when every frame the navigation may
    // belong to shows a platform page; others are refused and logged.
    bool webViewShouldStartLoad(ui::WebView& view, const ui::WebNavigationAction& action) override;
    // The follow path: a platform page shown in the main frame with "qvuid".
    void webViewWillShowPage(ui::WebView& view, const std::string& url) override;
    void webViewDidStartLoad(ui::WebView& view) override;
    void webViewDidFinishLoad(ui::WebView& view) override;
    void webViewDidFailLoad(ui::WebView& view, const base::Error& error) override;
    void webViewDidChangeTitle(ui::WebView& view, const std::string& title) override;
    void webViewContentProcessDidTerminate(ui::WebView& view) override;
    void webViewProgressUpdateProgress(double progress) override;

    // The script object every finished page gets.
    static std::string scriptObjectSource();

private:
    std::shared_ptr<WebViewController> self();
    void buildAddresses(std::string_view address);
    void showErrorPanel();
    void hideErrorPanel();
    bool handleShareData(const std::string& url);
    void commonPath(const std::string& url);
    void checkAttention(const std::string& uid);
    void setShareImage(std::shared_ptr<QVShareObject> object, std::shared_ptr<gfx::Image> image);
    void shareTypeChosen(int type);
    void installScriptObject();
    void removeProgressBar();

    std::string realUrl_;
    std::string url_;
    std::string requestUrl_;
    std::string pageUrl_;
    bool ispresented_ = false;
    bool autoReload_ = false;
    bool firstLoad_ = false;
    bool loadingIndicator_ = false;
    std::string currentUid_;
    bool isAttentioned_ = false;
    std::shared_ptr<QVShareObject> shareObject_;
    std::shared_ptr<ui::WebView> mainWebView_;
    std::shared_ptr<WebViewProgressView> progressView_;
    std::shared_ptr<WebViewProgressProxy> progressProxy_;
    std::shared_ptr<WebLoadErrorPanel> errorView_;
    std::shared_ptr<ui::BarButtonItem> closeButtonItem_;
    std::shared_ptr<ui::BarButtonItem> customBackBarItem_;
    RightItem rightItem_ = RightItem::None;
    std::shared_ptr<BaseRequest> attentionCheck_;
    std::shared_ptr<webimage::ImageLoad> shareImageLoad_;
};
