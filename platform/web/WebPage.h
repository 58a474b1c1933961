#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;

namespace gfx {
class Bitmap;
}

namespace ui {

class WebView;

// The engine side of a WebView: a WebKitGTK view in an offscreen GTK window.
// It forwards the engine's signals to the WebView and copies each drawn frame.
class WebPage {
public:
    explicit WebPage(WebView& owner);
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    void setSize(int width, int height);
    void loadURL(std::string_view url);
    void loadHTML(std::string_view html, std::string_view baseUrl);
    void reload();
    void stop();
    bool canGoBack() const;
    void goBack();
    std::string uri() const;
    const std::string& committedUri() const { return committed_; }
    std::string title() const;
    bool isLoading() const;
    double progress() const;
    void evaluate(std::string_view script, std::function<void(base::Result<std::optional<std::string>>)> done);
    void click(double x, double y);
    void scroll(double x, double y, double dx, double dy);
    void typeText(std::string_view text);
    void terminateProcess();

    // Signal handlers (static trampolines call these).
    bool decidePolicy(void* decision, int type);
    void loadChanged(int event);
    void loadFailed(const std::string& uri, const std::string& domain, int code, const std::string& message);
    void titleChanged();
    void progressChanged();
    void processTerminated();
    void damaged();

    // The pages a navigation may come from (see WebNavigationAction::frameUrls).
    std::vector<std::string> candidateFrameUrls() const;

private:
    static constexpr std::size_t kMaxChildFramePages = 64;

    void copyFrame();
    void childFramePage(const std::string& url);
    void probeChildFrames();
    void sendPointer(int type, double x, double y, unsigned button);

    WebView& owner_;
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    std::string committed_;
    // Pages loaded into child frames since the main frame's page was committed.
    std::vector<std::string> childFramePages_;
    // The committed page came without an answer we saw (the history cache):
    // its child frames are unknown until it shows it has none.
    bool childFramesUnknown_ = false;
    // The main frame had the answer for the page it is loading.
    bool mainAnswered_ = false;
    // Counts commits, so a probe of an older page is not applied.
    unsigned long pageGeneration_ = 0;
    bool loadFailed_ = false;
    bool copyQueued_ = false;
    // The frame last handed over and the one before it: once nobody else
    // holds the older one it takes the next copy, so scrolling does not map,
    // fault in and clear megabytes of fresh pixels for every frame.
    std::shared_ptr<gfx::Bitmap> shownFrame_;
    std::shared_ptr<gfx::Bitmap> spareFrame_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace ui
