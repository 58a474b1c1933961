#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.h"
#include "platform/web/WebPageState.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitPolicyDecision WebKitPolicyDecision;
typedef union _GdkEvent GdkEvent;

namespace gfx {
class Bitmap;
}

namespace ui {

class WebPage;

// Frames nobody holds any more come back here, from whichever thread let go
// of them last, to take a later copy: scrolling then does not map, fault in
// and clear megabytes of fresh pixels for every frame.
struct WebPageFramePool {
    std::mutex lock;
    std::vector<std::unique_ptr<gfx::Bitmap>> free;
};

// The latest frame the engine drew, waiting for the main thread to take it.
// Frames drawn meanwhile replace it: the main thread sees only the newest.
struct WebPageFrameSlot {
    std::mutex lock;
    std::shared_ptr<const gfx::Bitmap> frame;
    bool announced = false;
};

// The engine side of a WebPage: a WebKitGTK view in an offscreen GTK window,
// living on the web engine's thread (every call is made there). It reports
// signals, navigations to decide and drawn frames to its page on the main
// thread, each with the page's state as it was then.
class WebPageEngine : public std::enable_shared_from_this<WebPageEngine> {
public:
    // Runs a call on the page, on the main thread, unless the page is gone.
    using Report = std::function<void(std::function<void(WebPage&)>)>;
    using ScriptOutcome = base::Result<std::optional<std::string>>;

    WebPageEngine(Report report, std::shared_ptr<WebPageFrameSlot> frames);
    ~WebPageEngine();
    WebPageEngine(const WebPageEngine&) = delete;
    WebPageEngine& operator=(const WebPageEngine&) = delete;

    void open();
    // Refuses what is still waiting for an answer and lets the view go.
    void close();

    void setSize(int width, int height);
    void loadURL(const std::string& url);
    void loadHTML(const std::string& html, const std::string& baseUrl);
    void reload();
    void stop();
    void goBack();
    // `id` 0: nobody waits for the outcome.
    void evaluate(const std::string& script, std::uint64_t id);
    void click(double x, double y);
    void scroll(double x, double y, double dx, double dy);
    void typeText(const std::string& text);
    void terminateProcess();
    // The main thread's answer to a navigation it was asked about.
    void answerNavigation(std::uint64_t id, bool allowed);

    // Signal handlers (static trampolines call these).
    bool decidePolicy(WebKitPolicyDecision* decision, int type);
    void loadChanged(int event);
    void loadFailed(const std::string& domain, int code, const std::string& message);
    void titleChanged();
    void progressChanged();
    void stateChanged();
    void processTerminated();
    void damaged();
    void scriptFinished(std::uint64_t id, ScriptOutcome outcome);

private:
    static constexpr std::size_t kMaxChildFramePages = 64;

    struct PendingNavigation {
        WebKitPolicyDecision* decision = nullptr;
        bool newWindow = false;
        std::string url;
    };

    WebPageState state() const;
    void report(std::function<void(WebPage&)> call);
    std::vector<std::string> candidateFrameUrls() const;
    void copyFrame();
    // A frame of this size that nobody else holds; null when none can be made.
    std::shared_ptr<gfx::Bitmap> takeFrame(int width, int height);
    void childFramePage(const std::string& url);
    void probeChildFrames();
    void sendPointer(int type, double x, double y, unsigned button);
    void dispatchPointerEvent(GdkEvent* event);

    Report report_;
    std::shared_ptr<WebPageFrameSlot> frames_;
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    int width_ = 0;
    int height_ = 0;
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
    std::uint64_t nextNavigation_ = 0;
    std::map<std::uint64_t, PendingNavigation> navigations_;
    std::shared_ptr<WebPageFramePool> pool_ = std::make_shared<WebPageFramePool>();
    // Script completions and queued copies do nothing once the view is closed.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace ui
