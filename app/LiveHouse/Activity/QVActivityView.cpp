#include "app/LiveHouse/Activity/QVActivityView.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "app/Web/QVWebOrigins.h"
#include "platform/base/Application.h"
#include "platform/web/WebNavigationAction.h"
#include "platform/web/WebView.h"

namespace {

bool activityStartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

bool activityIsDecimal(const std::string& text) {
    return !text.empty() && text.size() <= 18 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool activityIsWeb(const std::string& url) { return activityStartsWith(url, "http://") || activityStartsWith(url, "https://"); }

} // namespace

std::shared_ptr<QVActivityView> QVActivityView::initWithFrame(const gfx::Rect& frame) {
    auto view = std::make_shared<QVActivityView>(frame);
    view->build();
    return view;
}

std::shared_ptr<QVActivityView> QVActivityView::initWithFrame(const gfx::Rect& frame, const std::optional<std::string>& url,
                                                              std::function<void(const std::string&)> closeBlock) {
    auto view = initWithFrame(frame);
    view->webUrl_ = url;
    view->closeBlock = std::move(closeBlock);
    return view;
}

QVActivityView::QVActivityView(const gfx::Rect& frame) : ui::View(frame) {}

QVActivityView::~QVActivityView() {
    if (webView_) webView_->setDelegate({});
}

void QVActivityView::build() {
    webView_ = ui::WebView::create({0, 0, bounds().size.width, bounds().size.height});
    webView_->setBackgroundColor(gfx::Color::whiteColor());
    webView_->setScalesPageToFit(true);
    webView_->setDelegate(std::static_pointer_cast<QVActivityView>(shared_from_this()));
    addSubview(webView_);
}

void QVActivityView::loadData() {
    if (webUrl_ && webView_) webView_->loadURL(*webUrl_);
}

bool QVActivityView::shouldStartLoad(const std::string& url, const std::string& currentPage) {
    // The page asking must be the platform's own to drive the app.
    const bool trusted = currentPage.empty() || QVWebOrigins::isPlatformURL(currentPage);
    for (std::string_view prefix : {"quenvar://room/", "qv://room/"}) {
        if (!activityStartsWith(url, prefix)) continue;
        std::string rest = url.substr(prefix.size());
        rest = rest.substr(0, rest.find_first_of("?#/"));
        if (trusted && activityIsDecimal(rest) && closeBlock) closeBlock(rest);
        else spdlog::info("activity page: a room link dropped");
        return false;
    }
    if (activityStartsWith(url, "qv://startLogin")) {
        if (trusted && loginBlock) loginBlock();
        return false;
    }
    if (activityStartsWith(url, "qv://") || activityStartsWith(url, "quenvar://")) return false;
    if (activityIsWeb(url) && !QVWebOrigins::isPlatformURL(url)) {
        // A page of somewhere else leaves the app.
        base::Application::shared().openURL(url);
        return false;
    }
    return true;
}

bool QVActivityView::webViewShouldStartLoad(ui::WebView&, const ui::WebNavigationAction& action) {
    return shouldStartLoad(action.url, action.mainFrameUrl);
}

void QVActivityView::injectBridge(ui::WebView& view) {
    const auto page = view.currentURL();
    if (page.empty() || !QVWebOrigins::isPlatformURL(page)) return;
    view.evaluateJavaScript(kBridgeScript);
}

void QVActivityView::webViewDidStartLoad(ui::WebView& view) { injectBridge(view); }

void QVActivityView::webViewDidFinishLoad(ui::WebView& view) { injectBridge(view); }
