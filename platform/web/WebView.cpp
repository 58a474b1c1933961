#include "platform/web/WebView.h"

#include <cmath>

#include "platform/base/RunLoop.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Touch.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebPage.h"

namespace ui {
namespace {

// A finger that moves further than this scrolls instead of tapping.
constexpr double kWebViewTapSlop = 8;

} // namespace

std::shared_ptr<WebView> WebView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<WebView>(frame);
    view->attachCanvas();
    return view;
}

void WebView::attachCanvas() {
    // Not in the constructor: a subview needs its superview owned already.
    if (canvas_->superview().get() != this) addSubview(canvas_);
}

WebView::WebView(const gfx::Rect& frame) : View(frame) {
    setClipsToBounds(true);
    setUserInteractionEnabled(true);
    // The page's picture, below the inset.
    canvas_ = View::create();
    canvas_->setUserInteractionEnabled(false);
    canvas_->setContentMode(ContentMode::ScaleToFill);
    if (WebEngine::start().ok()) {
        page_ = std::make_unique<WebPage>(*this);
        layoutSubviews();
    }
}

WebView::~WebView() {
    alive_.reset();
    page_.reset();
}

bool WebView::engineAvailable() const {
    return page_ != nullptr;
}

void WebView::failWithoutEngine() {
    // As a load would fail, but on a later turn: callers expect it after they return.
    std::weak_ptr<bool> alive = alive_;
    base::RunLoop::main().post([this, alive] {
        if (alive.expired()) return;
        auto delegate = delegate_.lock();
        if (!delegate) return;
        delegate->webViewDidFailLoad(*this, base::Error(std::string(kWebViewErrorDomain),
                                                        kWebViewErrorEngineUnavailable,
                                                        "the web engine is not available"));
    });
}

void WebView::loadURL(std::string_view url) {
    if (!page_) return failWithoutEngine();
    page_->loadURL(url);
}

void WebView::loadHTMLString(std::string_view html, std::string_view baseUrl) {
    if (!page_) return failWithoutEngine();
    page_->loadHTML(html, baseUrl);
}

void WebView::reload() {
    if (!page_) return failWithoutEngine();
    page_->reload();
}

void WebView::stopLoading() {
    if (page_) page_->stop();
}

bool WebView::canGoBack() const {
    return page_ && page_->canGoBack();
}

void WebView::goBack() {
    if (page_) page_->goBack();
}

std::string WebView::currentURL() const {
    return page_ ? page_->uri() : std::string();
}

std::string WebView::committedURL() const {
    return page_ ? page_->committedUri() : std::string();
}

std::string WebView::title() const {
    return page_ ? page_->title() : std::string();
}

bool WebView::isLoading() const {
    return page_ && page_->isLoading();
}

double WebView::estimatedProgress() const {
    return page_ ? page_->progress() : 0;
}

void WebView::evaluateJavaScript(std::string_view script, ScriptCompletion completion) {
    if (!page_) {
        if (completion)
            completion(base::Error(std::string(kWebViewErrorDomain), kWebViewErrorEngineUnavailable,
                                   "the web engine is not available"));
        return;
    }
    page_->evaluate(script, std::move(completion));
}

void WebView::setContentInsetTop(double inset) {
    contentInsetTop_ = std::max(0.0, inset);
    setNeedsLayout();
    layoutSubviews();
}

void WebView::setScalesPageToFit(bool value) {
    // Pages lay out at the view's width already; kept for the callers that ask.
    scalesPageToFit_ = value;
}

void WebView::layoutSubviews() {
    if (!weak_from_this().expired()) attachCanvas();
    const gfx::Size size = bounds().size;
    canvas_->setFrame(gfx::Rect{0, contentInsetTop_, size.width, std::max(0.0, size.height - contentInsetTop_)});
    if (!page_) return;
    page_->setSize(static_cast<int>(std::lround(size.width)),
                   static_cast<int>(std::lround(std::max(0.0, size.height - contentInsetTop_))));
}

void WebView::pageDidDraw(std::shared_ptr<const gfx::Bitmap> frame) {
    frame_ = frame;
    ++framesCopied_;
    const double width = canvas_->bounds().size.width;
    const double scale = frame->width() > 0 && width > 0 ? frame->width() / width : 1;
    // The engine paints every page over its opaque background.
    canvas_->setContents(gfx::Image::withOpaqueBitmap(std::move(frame), scale));
}

void WebView::scrollBy(double dx, double dy) {
    if (!page_) return;
    const gfx::Size size = bounds().size;
    page_->scroll(size.width / 2, std::max(0.0, size.height - contentInsetTop_) / 2, dx, dy);
}

void WebView::clickAt(gfx::Point point) {
    if (!page_) return;
    page_->click(point.x, point.y - contentInsetTop_);
}

void WebView::terminateContentProcessForTesting() {
    if (page_) page_->terminateProcess();
}

void WebView::touchesBegan(const TouchSet& touches, const Event&) {
    if (touches.empty()) return;
    touchStart_ = touchLast_ = (*touches.begin())->locationInView(this);
    touchScrolling_ = false;
    becomeFirstResponder();
}

void WebView::touchesMoved(const TouchSet& touches, const Event&) {
    if (touches.empty()) return;
    const gfx::Point at = (*touches.begin())->locationInView(this);
    if (!touchScrolling_ && std::hypot(at.x - touchStart_.x, at.y - touchStart_.y) > kWebViewTapSlop)
        touchScrolling_ = true;
    if (touchScrolling_) scrollBy(touchLast_.x - at.x, touchLast_.y - at.y);
    touchLast_ = at;
}

void WebView::touchesEnded(const TouchSet& touches, const Event&) {
    if (touches.empty()) return;
    if (!touchScrolling_) clickAt((*touches.begin())->locationInView(this));
    touchScrolling_ = false;
}

void WebView::touchesCancelled(const TouchSet&, const Event&) {
    touchScrolling_ = false;
}

bool WebView::insertText(std::string_view text) {
    if (!page_) return false;
    page_->typeText(text);
    return true;
}

} // namespace ui
