#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Error.h"
#include "platform/base/Result.h"
#include "platform/ui/View.h"
#include "platform/web/WebViewDelegate.h"

namespace gfx {
class Bitmap;
}

namespace ui {

class WebPage;

// Errors a web view reports itself (loads that fail carry the engine's own).
inline constexpr std::string_view kWebViewErrorDomain = "ui.WebView";
enum WebViewErrorCode : int {
    kWebViewErrorEngineUnavailable = 1,  // no display, the engine did not start
    kWebViewErrorProcessTerminated = 2,  // the page's process went away
    kWebViewErrorScript = 3,             // a script threw or gave nothing usable
};

// A web page shown as a view. The engine draws offscreen; each changed frame is
// copied in as the view's contents, and touches, scrolls and typed text go back
// to it. Loads, navigation decisions, titles and progress reach the delegate.
// Main thread only.
class WebView : public View {
public:
    static std::shared_ptr<WebView> create(const gfx::Rect& frame = {});
    explicit WebView(const gfx::Rect& frame = {});
    ~WebView() override;

    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }

    // Whether the engine runs; when it cannot start, every load fails at once
    // with kWebViewErrorEngineUnavailable (after a log line).
    bool engineAvailable() const;

    void loadURL(std::string_view url);
    void loadHTMLString(std::string_view html, std::string_view baseUrl);
    void reload();
    void stopLoading();
    bool canGoBack() const;
    void goBack();

    // The main frame's address (its request, once a load began); "" before any.
    std::string currentURL() const;
    // The address of the page the main frame shows (committed); "" before any.
    std::string committedURL() const;
    std::string title() const;
    bool isLoading() const;
    double estimatedProgress() const;

    // Runs `script` in the main frame. The result: a string value as it is,
    // any other value as its JSON text, nullopt for null and undefined.
    using ScriptCompletion = std::function<void(base::Result<std::optional<std::string>>)>;
    void evaluateJavaScript(std::string_view script, ScriptCompletion completion = {});

    // Space at the top the page starts below (under a navigation bar).
    double contentInsetTop() const { return contentInsetTop_; }
    void setContentInsetTop(double inset);
    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool value);

    // The latest frame copied from the engine, and how many were copied.
    const std::shared_ptr<const gfx::Bitmap>& currentFrame() const { return frame_; }
    long framesCopied() const { return framesCopied_; }
    // Scrolls the page by `dy` points (positive: further down), as a wheel would.
    void scrollBy(double dx, double dy);
    // Clicks at a point of this view.
    void clickAt(gfx::Point point);

    // Kills the page's process (tests of what a crash leaves).
    void terminateContentProcessForTesting();

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    bool canBecomeFirstResponder() const override { return true; }
    bool insertText(std::string_view text) override;
    void layoutSubviews() override;

private:
    friend class WebPage;
    void pageDidDraw(std::shared_ptr<const gfx::Bitmap> frame);
    void failWithoutEngine();
    void attachCanvas();

    std::weak_ptr<WebViewDelegate> delegate_;
    std::unique_ptr<WebPage> page_;
    std::shared_ptr<View> canvas_;
    std::shared_ptr<const gfx::Bitmap> frame_;
    long framesCopied_ = 0;
    double contentInsetTop_ = 0;
    bool scalesPageToFit_ = false;
    gfx::Point touchStart_;
    gfx::Point touchLast_;
    bool touchScrolling_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace ui
