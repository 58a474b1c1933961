#include "app/Web/WebViewController.h"

#include <algorithm>
#include <array>

#include <spdlog/spdlog.h>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringURLString.h"
#include "app/Web/QVShareObject.h"
#include "app/Web/QVWebOrigins.h"
#include "app/Web/QVWebSharePresenter.h"
#include "app/Web/WebLinkRouter.h"
#include "app/Web/WebLoadErrorPanel.h"
#include "app/Web/WebViewProgressView.h"
#include "platform/base/Ascii.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StatusBar.h"
#include "platform/web/WebView.h"
#include "platform/webimage/ImageLoad.h"
#include "platform/webimage/ImageManager.h"

QV_REGISTER_CLASS(WebViewController);

namespace {

constexpr double kWebScreenTopInset = 64;
constexpr double kWebScreenCloseSpace = 20;
constexpr double kWebScreenCopiedSeconds = 1;
constexpr double kWebSharePanelHideSeconds = 0.05;
constexpr std::string_view kWebRedirectPath = "v1/cross/redirect";
// Outside links pass through the platform's transfer page; a shared address drops it.
constexpr std::string_view kWebOutsideTransferAddress = "http://go.quenvar.example";
constexpr std::array<const char*, 5> kWebShareSnsNames = {"sina", "qq", "qzone", "wxtimeline", "wxsession"};

bool webScreenStartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string webScreenQuery(std::string_view url) {
    const auto mark = url.find('?');
    if (mark == std::string_view::npos) return {};
    auto query = url.substr(mark + 1);
    if (const auto hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
    return std::string(query);
}

// A query item's decoded value ("" when absent); items split at "&" or ";".
std::string webScreenQueryItem(std::string_view query, std::string_view name) {
    std::string found;
    std::size_t start = 0;
    while (start <= query.size()) {
        auto end = query.find_first_of("&;", start);
        if (end == std::string_view::npos) end = query.size();
        const auto item = query.substr(start, end - start);
        const auto eq = item.find('=');
        const auto key = item.substr(0, eq);
        if (key == name) {
            const auto raw = eq == std::string_view::npos ? std::string_view{} : item.substr(eq + 1);
            found = urlDecode(raw).value_or(std::string(raw));
        }
        start = end + 1;
    }
    return found;
}

std::shared_ptr<ui::BarButtonItem> webScreenImageItem(std::string_view imageKey, std::function<void()> action) {
    auto image = ImageResource::imageForKey(imageKey);
    const gfx::Size size = image ? image->size() : gfx::Size{44, 44};
    auto button = ui::Button::create(ui::ButtonType::Custom, gfx::Rect{0, 0, std::max(size.width, 30.0), std::max(size.height, 30.0)});
    button->setImage(image);
    button->addHandler(ui::ControlEvent::TouchUpInside, [action = std::move(action)](ui::Control&) { action(); });
    return ui::BarButtonItem::withCustomView(button);
}

} // namespace

std::shared_ptr<WebViewController> WebViewController::initWithURLString(std::string_view address) {
    return initWithURLStringTransformParams(address, nullptr);
}

std::shared_ptr<WebViewController> WebViewController::initWithURLStringTransformParams(
    std::string_view address, const std::shared_ptr<base::Dictionary>&) {
    auto controller = std::make_shared<WebViewController>();
    controller->buildAddresses(address);
    return controller;
}

WebViewController::WebViewController() = default;

WebViewController::~WebViewController() {
    if (progressView_) progressView_->removeFromSuperview();
    if (mainWebView_) {
        mainWebView_->setDelegate({});
        mainWebView_->stopLoading();
    }
    if (loadingIndicator_) ui::StatusBar::shared().setNetworkActivityIndicatorVisible(false);
    if (attentionCheck_) attentionCheck_->cancel();
    if (shareImageLoad_) shareImageLoad_->cancel();
}

std::shared_ptr<WebViewController> WebViewController::self() {
    return std::static_pointer_cast<WebViewController>(shared_from_this());
}

void WebViewController::buildAddresses(std::string_view address) {
    std::string page(address);
    const std::string lower = base::asciiLowered(page);
    if (!webScreenStartsWith(lower, "http://") && !webScreenStartsWith(lower, "https://") &&
        !webScreenStartsWith(lower, "file://"))
        page = "http://" + page;
    pageUrl_ = page;
    if (!QVWebOrigins::isPlatformURL(page)) {
        // Not the platform's: loaded as it is, without the sign-in.
        realUrl_ = page;
        url_ = realUrl_;
        return;
    }
    std::optional<std::string> token;
    auto user = QVApp::sharedApp().currentUser();
    if (user && user->isLogined()) {
        if (auto text = user->token(); text && !text->utf8().empty()) token = text->utf8();
    }
    realUrl_ = QVWebOrigins::redirectBase() + std::string(kWebRedirectPath) + "?";
    // Signed out, "id" is left out altogether.
    if (token) realUrl_ += "id=" + urlEncode2(*token).value_or("") + "&";
    realUrl_ += "returnUrl=" + urlEncode2(page).value_or("");
    url_ = realUrl_;
}

// ---- Views

const std::shared_ptr<ui::WebView>& WebViewController::mainWebView() {
    if (!mainWebView_) {
        const double width = ui::Screen::main().bounds().size.width;
        mainWebView_ = ui::WebView::create(gfx::Rect{0, 0, width, view()->bounds().size.height});
        mainWebView_->setBackgroundColor(gfx::Color::clearColor());
        mainWebView_->setOpaque(false);
        mainWebView_->setContentInsetTop(kWebScreenTopInset);
        mainWebView_->setScalesPageToFit(true);
        mainWebView_->setDelegate(progressProxy());
    }
    return mainWebView_;
}

const std::shared_ptr<WebViewProgressProxy>& WebViewController::progressProxy() {
    if (!progressProxy_) {
        progressProxy_ = std::make_shared<WebViewProgressProxy>();
        auto me = self();
        progressProxy_->setWebViewProxyDelegate(std::weak_ptr<ui::WebViewDelegate>(
            std::static_pointer_cast<ui::WebViewDelegate>(me)));
        progressProxy_->setProgressDelegate(std::weak_ptr<WebViewProgressDelegate>(
            std::static_pointer_cast<WebViewProgressDelegate>(me)));
    }
    return progressProxy_;
}

const std::shared_ptr<WebViewProgressView>& WebViewController::progressView() {
    if (!progressView_) {
        const double width = ui::Screen::main().bounds().size.width;
        progressView_ = WebViewProgressView::create(gfx::Rect{0, 0, width, WebViewProgressView::kHeight});
    }
    return progressView_;
}

const std::shared_ptr<ui::BarButtonItem>& WebViewController::closeButtonItem() {
    if (!closeButtonItem_) {
        auto button = ui::Button::create();
        button->setTitle("关闭");
        button->setTitleColor(gfx::Color(66.0 / 255, 68.0 / 255, 72.0 / 255));
        button->titleLabel()->setFont(typeset::Font::systemFont(17));
        button->sizeToFit();
        std::weak_ptr<WebViewController> weak = self();
        button->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto me = weak.lock()) me->closeItemClicked();
        });
        closeButtonItem_ = ui::BarButtonItem::withCustomView(button);
    }
    return closeButtonItem_;
}

const std::shared_ptr<ui::BarButtonItem>& WebViewController::customBackBarItem() {
    if (!customBackBarItem_) {
        std::weak_ptr<WebViewController> weak = self();
        customBackBarItem_ = webScreenImageItem("titlebar_back", [weak] {
            if (auto me = weak.lock()) me->customBackItemClicked();
        });
    }
    return customBackBarItem_;
}

// ---- Life cycle

void WebViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color(241.0 / 255, 241.0 / 255, 241.0 / 255));
    std::string source = realUrl_;
    if (source.empty()) source = url_;
    if (source.empty()) source = requestUrl_;
    const std::string reload = webScreenQueryItem(webScreenQuery(source), "auto_reload");
    if (!reload.empty() && std::atoll(reload.c_str()) != 0) autoReload_ = true;
    if (!url_.empty()) mainWebView()->loadURL(url_);
    view()->addSubview(mainWebView());
    navigationItem()->setLeftBarButtonItems({customBackBarItem()});
    firstLoad_ = true;
}

void WebViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (auto nav = navigationController()) {
        const auto& bar = nav->navigationBar();
        const gfx::Rect barBounds = bar->bounds();
        progressView()->setFrame(gfx::Rect{0, barBounds.size.height - WebViewProgressView::kHeight,
                                           barBounds.size.width, WebViewProgressView::kHeight});
        bar->addSubview(progressView());
    }
    if (autoReload_) refreshPage();
}

void WebViewController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    // The page follows the screen's height (the view is sized after it loads).
    if (mainWebView_) {
        const double width = ui::Screen::main().bounds().size.width;
        mainWebView_->setFrame(gfx::Rect{0, 0, width, view()->bounds().size.height});
    }
    if (errorView_) errorView_->setFrame(view()->bounds());
}

void WebViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    removeProgressBar();
}

void WebViewController::removeProgressBar() {
    if (progressView_) progressView_->removeFromSuperview();
}

// ---- Actions

void WebViewController::refreshPage() {
    const auto& web = mainWebView();
    // Before a page ever showed (or once its process died) there is nothing to reload.
    if (firstLoad_ || web->committedURL().empty()) {
        if (!url_.empty()) web->loadURL(url_);
        return;
    }
    web->reload();
}

void WebViewController::customBackItemClicked() {
    if (mainWebView_ && mainWebView_->canGoBack()) {
        mainWebView_->goBack();
        return;
    }
    closeItemClicked();
}

void WebViewController::closeItemClicked() {
    if (ispresented_)
        customGoBack();
    else
        goBack();
}

void WebViewController::updateNavigationItems() {
    if (mainWebView_ && mainWebView_->canGoBack()) {
        navigationItem()->setLeftBarButtonItems(
            {customBackBarItem(), ui::BarButtonItem::fixedSpace(kWebScreenCloseSpace), closeButtonItem()});
    } else {
        navigationItem()->setLeftBarButtonItems({customBackBarItem()});
    }
}

void WebViewController::updateRightBarButton(bool followed) {
    std::weak_ptr<WebViewController> weak = self();
    navigationItem()->setRightBarButtonItem(
        webScreenImageItem(followed ? "btn_alive2_followed" : "btn_alive2_follow", [weak] {
            if (auto me = weak.lock()) me->settingClick();
        }));
    rightItem_ = RightItem::Follow;
}

void WebViewController::setShareRightBarButton() {
    std::weak_ptr<WebViewController> weak = self();
    navigationItem()->setRightBarButtonItem(webScreenImageItem("btn_share", [weak] {
        if (auto me = weak.lock()) me->shareClick();
    }));
    rightItem_ = RightItem::Share;
}

void WebViewController::settingClick() {
    if (currentUid_.empty()) return;
    showChrysanthemumHUD(true);
    std::weak_ptr<WebViewController> weak = self();
    const std::string uid = currentUid_;
    auto failed = [weak](const base::Error& error) {
        auto me = weak.lock();
        if (!me) return;
        me->removeAllHUDViews(true);
        me->dealWithError(&error);
    };
    if (isAttentioned_) {
        LiveHouseRequestManager::sendCancelAttention(uid, [weak] {
            auto me = weak.lock();
            if (!me) return;
            me->removeAllHUDViews(true);
            me->showTimedHUD(true, "已取消关注");
            me->isAttentioned_ = false;
            me->updateRightBarButton(false);
        }, failed);
    } else {
        LiveHouseRequestManager::sendAttention(uid, [weak] {
            auto me = weak.lock();
            if (!me) return;
            me->isAttentioned_ = true;
            me->removeAllHUDViews(true);
            me->showTimedHUD(true, "已关注");
            me->updateRightBarButton(true);
        }, failed);
    }
}

void WebViewController::shareClick() {
    if (!shareObject_) return;
    std::weak_ptr<WebViewController> weak = self();
    QVWebSharePresenter::shared()->showSharePanel(self(), [weak](int type) {
        if (auto me = weak.lock()) me->shareTypeChosen(type);
    });
}

void WebViewController::shareTypeChosen(int type) {
    auto presenter = QVWebSharePresenter::shared();
    if (type == 6) {
        presenter->dismissSharePanelAnimated();
        return;
    }
    presenter->dismissSharePanel(kWebSharePanelHideSeconds);
    if (type == 5) {
        // The page's own address: the redirect would carry the token.
        ui::Pasteboard::general().setString(pageUrl_);
        showTimedHUD(true, "复制链接成功", kWebScreenCopiedSeconds);
        return;
    }
    if (type < 0 || type > 4 || !shareObject_) return;
    presenter->share(self(), *shareObject_, kWebShareSnsNames[static_cast<std::size_t>(type)], pageUrl_, false);
}

void WebViewController::getShareUrl(std::function<void(std::string)> completion) {
    if (!completion) return;
    const std::string current = mainWebView_ ? mainWebView_->currentURL() : std::string();
    if (webScreenStartsWith(current, "file:") || current.empty() ||
        webScreenStartsWith(current, QVWebOrigins::redirectBase() + std::string(kWebRedirectPath))) {
        completion(pageUrl_);
        return;
    }
    std::weak_ptr<WebViewController> weak = self();
    mainWebView_->evaluateJavaScript("document.title", [weak, current, completion](auto result) {
        auto me = weak.lock();
        if (!me) return;
        if (!result.ok() || !result.value() || *result.value() == "quenvar-failed") {
            completion(me->pageUrl_);
            return;
        }
        std::string address = current;
        const std::string transfer = std::string(kWebOutsideTransferAddress) + "/?src=";
        if (webScreenStartsWith(address, transfer)) address = address.substr(transfer.size());
        // Split into scheme, host, path and query, and write the query again, sorted.
        std::string scheme, host, path, query;
        std::string rest = address;
        if (const auto at = rest.find("://"); at != std::string::npos) {
            scheme = rest.substr(0, at);
            rest = rest.substr(at + 3);
        }
        if (const auto q = rest.find('?'); q != std::string::npos) {
            query = rest.substr(q + 1);
            rest = rest.substr(0, q);
        }
        if (const auto slash = rest.find('/'); slash != std::string::npos) {
            host = rest.substr(0, slash);
            path = rest.substr(slash + 1);
        } else {
            host = rest;
        }
        std::string encodedQuery;
        if (!query.empty()) {
            std::map<std::string, std::string> items;
            std::size_t start = 0;
            while (start <= query.size()) {
                auto end = query.find('&', start);
                if (end == std::string::npos) end = query.size();
                const std::string item = query.substr(start, end - start);
                const auto eq = item.find('=');
                std::string key = item.substr(0, eq);
                std::string value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
                if (auto decoded = urlDecode(value); decoded && !decoded->empty()) value = *decoded;
                if (!key.empty()) items[key] = value;
                start = end + 1;
            }
            for (const auto& [key, value] : items) encodedQuery += "&" + key + "=" + urlEncode2(value).value_or("");
            if (!encodedQuery.empty()) encodedQuery.erase(0, 1);
        }
        std::string shared = scheme + "://" + host;
        if (!path.empty()) shared += "/" + path;
        if (!encodedQuery.empty()) shared += "?" + encodedQuery;
        completion(shared);
    });
}

// ---- The page and its links

bool WebViewController::webViewShouldStartLoad(ui::WebView&, const ui::WebNavigationAction& action) {
    const std::string& url = action.url;
    static constexpr std::array<std::string_view, 6> kBridgeLinks = {
        "qv://js", "qv://dynamicJs", "qv://publishJs", "quenvar://room/", "qv://closeIdentifyJs", "qv://jumpToRechargeJs"};
    const bool bridge = std::any_of(kBridgeLinks.begin(), kBridgeLinks.end(),
                                    [&](std::string_view prefix) { return webScreenStartsWith(url, prefix); });
    // The engine cannot say which frame navigates: every frame it may be has
    // to show a platform page, so an outside page in a child frame cannot act.
    const bool fromPlatform =
        !action.frameUrls.empty() && std::all_of(action.frameUrls.begin(), action.frameUrls.end(),
                                                 [](const std::string& page) { return QVWebOrigins::isPlatformURL(page); });
    if (bridge && !fromPlatform) {
        spdlog::warn("web screen: an app link from a frame that may show a page outside the platform; refused");
        return false;
    }
    auto navigator = QVApp::sharedApp().navigator();
    if (webScreenStartsWith(url, "qv://js")) {
        handleShareData(url);
        return false;
    }
    if (webScreenStartsWith(url, "qv://dynamicJs")) {
        if (navigator) navigator->navToPublisher(true);
    } else if (webScreenStartsWith(url, "qv://publishJs")) {
        if (navigator) navigator->navToPublisher(false);
    } else if (webScreenStartsWith(url, "quenvar://room/")) {
        WebLinkRouter::open(url);
        return false;
    } else if (webScreenStartsWith(url, "qv://closeIdentifyJs")) {
        closeItemClicked();
    } else if (webScreenStartsWith(url, "qv://jumpToRechargeJs")) {
        if (navigator) navigator->jumpToRecharge();
    }
    // The common path.
    if (url_.empty() && requestUrl_.empty()) {
        url_.clear();
        requestUrl_.clear();
        updateNavigationItems();
        return false;
    }
    updateNavigationItems();
    // The engine cannot load the app's own links; letting one through would
    // only end in a failed load (and could hold up the page's next link).
    return !webScreenStartsWith(url, "qv://") && !webScreenStartsWith(url, "quenvar://");
}

void WebViewController::webViewWillShowPage(ui::WebView&, const std::string& url) {
    // Only the main frame's page, and only the platform's, names the user to follow.
    if (!QVWebOrigins::isPlatformURL(url)) return;
    const std::string uid = webScreenQueryItem(webScreenQuery(url), "qvuid");
    if (uid.empty()) return;
    currentUid_ = uid;
    checkAttention(uid);
}

bool WebViewController::handleShareData(const std::string& url) {
    const std::string query = webScreenQuery(url);
    if (!webScreenStartsWith(query, "json=")) return false;
    const auto text = urlDecode(std::string_view(query).substr(5));
    if (!text) return false;
    auto parsed = base::Json::parse(*text);
    if (!parsed) return false;
    auto dictionary = std::dynamic_pointer_cast<base::Dictionary>(parsed.value());
    if (!dictionary) return false;
    const auto textFor = [&](std::string_view key) {
        auto value = std::dynamic_pointer_cast<base::String>(dictionary->objectForKey(key));
        return value ? value->utf8() : std::string();
    };
    const std::string image = textFor("image");
    if (image.empty()) return false;
    auto object = std::make_shared<QVShareObject>();
    object->title = textFor("title");
    object->content = textFor("content");
    shareObject_ = object;
    auto& images = webimage::ImageManager::shared();
    const std::string key = images.cacheKey(image);
    if (images.diskImageExists(key)) {
        if (auto stored = images.imageFromDiskCache(key)) {
            setShareImage(object, stored);
            return true;
        }
    }
    std::weak_ptr<WebViewController> weak = self();
    shareImageLoad_ = images.loadImage(image, webimage::ImageManager::RetryFailed,
                                       [weak, object](std::shared_ptr<gfx::Image> loaded, std::optional<base::Error>, auto&&...) {
                                           auto me = weak.lock();
                                           if (!me || !loaded) return;
                                           me->setShareImage(object, loaded);
                                       });
    return true;
}

void WebViewController::setShareImage(std::shared_ptr<QVShareObject> object, std::shared_ptr<gfx::Image> image) {
    object->image = std::move(image);
    setShareRightBarButton();
}

void WebViewController::checkAttention(const std::string& uid) {
    std::weak_ptr<WebViewController> weak = self();
    if (attentionCheck_) attentionCheck_->cancel();
    attentionCheck_ = HomeRequestManager::getAttentionCheck(
        uid,
        [weak](bool followed) {
            auto me = weak.lock();
            if (!me) return;
            me->isAttentioned_ = followed;
            if (followed) QVAnalytics::shared().logEvent("attention_from_program_h5");
            me->updateRightBarButton(followed);
        },
        [](auto&&...) {});
}

void WebViewController::webViewDidStartLoad(ui::WebView&) {
    loadingIndicator_ = true;
    ui::StatusBar::shared().setNetworkActivityIndicatorVisible(true);
}

void WebViewController::webViewDidFinishLoad(ui::WebView& view) {
    firstLoad_ = false;
    loadingIndicator_ = false;
    ui::StatusBar::shared().setNetworkActivityIndicatorVisible(false);
    hideErrorPanel();
    updateNavigationItems();
    // The title from the change signal can come late; ask the page too.
    std::weak_ptr<WebViewController> weak = self();
    view.evaluateJavaScript("document.title", [weak](auto result) {
        auto me = weak.lock();
        if (me && result.ok() && result.value() && !result.value()->empty()) me->setTitle(*result.value());
    });
    installScriptObject();
}

void WebViewController::installScriptObject() {
    // Only the platform's own pages get the app's script object.
    if (!mainWebView_ || !QVWebOrigins::isPlatformURL(mainWebView_->committedURL())) return;
    mainWebView_->evaluateJavaScript("document.documentElement.style.webkitTouchCallout = 'none';");
    mainWebView_->evaluateJavaScript(scriptObjectSource());
}

std::string WebViewController::scriptObjectSource() {
    const std::array<std::array<std::string_view, 4>, 5> scripts = {{
        {"var qvJsObj = {};", "qvJsObj.setShareData = function(data) {",
         "    var json = encodeURIComponent(data.toString());", "    window.location.href = 'qv://js?json=' + json;"},
        {"qvJsObj.goFanswall = function() {", "    window.location.href = 'qv://dynamicJs';", "", ""},
        {"qvJsObj.goToShow = function() {", "    window.location.href = 'qv://publishJs';", "", ""},
        {"qvJsObj.webViewClose = function() {", "    window.location.href = 'qv://closeIdentifyJs';", "", ""},
        {"qvJsObj.jumpToRecharge = function() {", "    window.location.href = 'qv://jumpToRechargeJs';", "", ""},
    }};
    std::string source;
    for (const auto& lines : scripts) {
        for (std::string_view line : lines) source += line;
        source += "}";
        // One program: a separator between what were five scripts.
        source += ";";
    }
    return source;
}

void WebViewController::webViewDidFailLoad(ui::WebView&, const base::Error&) {
    loadingIndicator_ = false;
    ui::StatusBar::shared().setNetworkActivityIndicatorVisible(false);
    if (firstLoad_) showErrorPanel();
}

void WebViewController::webViewContentProcessDidTerminate(ui::WebView&) {
    loadingIndicator_ = false;
    ui::StatusBar::shared().setNetworkActivityIndicatorVisible(false);
    // The page is gone whatever loaded before.
    firstLoad_ = true;
    showErrorPanel();
}

void WebViewController::webViewDidChangeTitle(ui::WebView&, const std::string& title) {
    if (!title.empty()) setTitle(title);
}

void WebViewController::webViewProgressUpdateProgress(double progress) {
    progressView()->setProgress(progress, true);
    if (mainWebView_) {
        const std::string title = mainWebView_->title();
        if (!title.empty()) setTitle(title);
    }
}

void WebViewController::showErrorPanel() {
    if (!errorView_) {
        std::weak_ptr<WebViewController> weak = self();
        errorView_ = WebLoadErrorPanel::create(view()->bounds(), [weak] {
            if (auto me = weak.lock()) me->refreshPage();
        });
    }
    errorView_->setFrame(view()->bounds());
    view()->addSubview(errorView_);
}

void WebViewController::hideErrorPanel() {
    if (errorView_) errorView_->removeFromSuperview();
}
