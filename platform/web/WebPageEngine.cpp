#include "platform/web/WebPageEngine.h"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include <spdlog/spdlog.h>

#include "platform/gfx/Bitmap.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebNavigationAction.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebView.h"

namespace ui {
namespace {

// GTK's smooth scroll deltas are in lines; WebKit moves this many pixels per line.
constexpr double kWebPagePixelsPerScrollLine = 40;

WebNavigationType webPageNavigationType(WebKitNavigationType type) {
    switch (type) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED: return WebNavigationType::LinkClicked;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED: return WebNavigationType::FormSubmitted;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD: return WebNavigationType::BackForward;
    case WEBKIT_NAVIGATION_TYPE_RELOAD: return WebNavigationType::Reload;
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED: return WebNavigationType::FormResubmitted;
    default: return WebNavigationType::Other;
    }
}

gboolean webPageOnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                               gpointer data) {
    return static_cast<WebPageEngine*>(data)->decidePolicy(decision, static_cast<int>(type)) ? TRUE : FALSE;
}

void webPageOnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    static_cast<WebPageEngine*>(data)->loadChanged(static_cast<int>(event));
}

gboolean webPageOnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data) {
    // Addresses may hold secrets: the failed one is not passed on.
    static_cast<WebPageEngine*>(data)->loadFailed(error ? g_quark_to_string(error->domain) : "", error ? error->code : 0,
                                                  error && error->message ? error->message : "");
    return TRUE;
}

void webPageOnTitle(GObject*, GParamSpec*, gpointer data) {
    static_cast<WebPageEngine*>(data)->titleChanged();
}

void webPageOnProgress(GObject*, GParamSpec*, gpointer data) {
    static_cast<WebPageEngine*>(data)->progressChanged();
}

void webPageOnStateChanged(GObject*, GParamSpec*, gpointer data) {
    static_cast<WebPageEngine*>(data)->stateChanged();
}

void webPageOnHistoryChanged(WebKitBackForwardList*, WebKitBackForwardListItem*, gpointer, gpointer data) {
    static_cast<WebPageEngine*>(data)->stateChanged();
}

void webPageOnTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
    static_cast<WebPageEngine*>(data)->processTerminated();
}

gboolean webPageOnDamage(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<WebPageEngine*>(data)->damaged();
    return FALSE;
}

// Carries a script's outcome through GLib's callback; it does nothing once
// the view is closed.
struct WebPageScriptCall {
    std::weak_ptr<bool> alive;
    std::function<void(WebPageEngine::ScriptOutcome)> done;
};

void webPageScriptFinished(GObject* object, GAsyncResult* result, gpointer data) {
    std::unique_ptr<WebPageScriptCall> call(static_cast<WebPageScriptCall*>(data));
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(object), result, &error);
    WebPageEngine::ScriptOutcome outcome = std::optional<std::string>{};
    if (!value) {
        outcome = base::Error(std::string(kWebViewErrorDomain), kWebViewErrorScript,
                              error && error->message ? error->message : "the script failed");
    } else {
        if (jsc_value_is_string(value)) {
            gchar* text = jsc_value_to_string(value);
            outcome = std::optional<std::string>(text ? text : "");
            g_free(text);
        } else if (!jsc_value_is_undefined(value) && !jsc_value_is_null(value)) {
            gchar* json = jsc_value_to_json(value, 0);
            outcome = std::optional<std::string>(json ? json : "");
            g_free(json);
        }
        g_object_unref(value);
    }
    if (error) g_error_free(error);
    if (call->alive.expired() || !call->done) return;
    call->done(std::move(outcome));
}

} // namespace

WebPageEngine::WebPageEngine(Report report, std::shared_ptr<WebPageFrameSlot> frames)
    : report_(std::move(report)), frames_(std::move(frames)) {}

WebPageEngine::~WebPageEngine() = default;

void WebPageEngine::open() {
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_user_agent(settings, WebEngine::userAgent().c_str());
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    // Frames are copied from GTK's offscreen surface: the engine paints in software.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    G_GNUC_END_IGNORE_DEPRECATIONS
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", WebEngine::context(), "settings",
                                         settings, nullptr));
    g_object_unref(settings);
    window_ = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    g_signal_connect(view_, "decide-policy", G_CALLBACK(webPageOnDecidePolicy), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(webPageOnLoadChanged), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(webPageOnLoadFailed), this);
    g_signal_connect(view_, "notify::title", G_CALLBACK(webPageOnTitle), this);
    g_signal_connect(view_, "notify::estimated-load-progress", G_CALLBACK(webPageOnProgress), this);
    g_signal_connect(view_, "notify::uri", G_CALLBACK(webPageOnStateChanged), this);
    g_signal_connect(view_, "notify::is-loading", G_CALLBACK(webPageOnStateChanged), this);
    g_signal_connect(webkit_web_view_get_back_forward_list(view_), "changed", G_CALLBACK(webPageOnHistoryChanged),
                     this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(webPageOnTerminated), this);
    g_signal_connect(window_, "damage-event", G_CALLBACK(webPageOnDamage), this);
    gtk_widget_show_all(window_);
    if (width_ > 0) setSize(width_, height_);
}

void WebPageEngine::close() {
    if (!view_) return;
    alive_.reset();
    for (auto& [id, pending] : navigations_) {
        webkit_policy_decision_ignore(pending.decision);
        g_object_unref(pending.decision);
    }
    navigations_.clear();
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_back_forward_list(view_), this);
    g_signal_handlers_disconnect_by_data(view_, this);
    g_signal_handlers_disconnect_by_data(window_, this);
    webkit_web_view_stop_loading(view_);
    // The window owns the view.
    gtk_widget_destroy(window_);
    view_ = nullptr;
    window_ = nullptr;
}

WebPageState WebPageEngine::state() const {
    WebPageState state;
    if (!view_) return state;
    const char* uri = webkit_web_view_get_uri(view_);
    state.uri = uri ? uri : "";
    state.committed = committed_;
    const char* title = webkit_web_view_get_title(view_);
    state.title = title ? title : "";
    state.loading = webkit_web_view_is_loading(view_);
    state.canGoBack = webkit_web_view_can_go_back(view_);
    state.progress = webkit_web_view_get_estimated_load_progress(view_);
    return state;
}

void WebPageEngine::report(std::function<void(WebPage&)> call) {
    report_([state = state(), call = std::move(call)](WebPage& page) {
        page.applyState(state);
        if (call) call(page);
    });
}

void WebPageEngine::setSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    if (!view_) return;
    gtk_widget_set_size_request(GTK_WIDGET(view_), width_, height_);
    gtk_window_resize(GTK_WINDOW(window_), width_, height_);
}

void WebPageEngine::loadURL(const std::string& url) {
    if (view_) webkit_web_view_load_uri(view_, url.c_str());
}

void WebPageEngine::loadHTML(const std::string& html, const std::string& baseUrl) {
    if (view_) webkit_web_view_load_html(view_, html.c_str(), baseUrl.empty() ? nullptr : baseUrl.c_str());
}

void WebPageEngine::reload() {
    if (view_ && webkit_web_view_get_uri(view_)) webkit_web_view_reload(view_);
}

void WebPageEngine::stop() {
    if (view_) webkit_web_view_stop_loading(view_);
}

void WebPageEngine::goBack() {
    if (view_) webkit_web_view_go_back(view_);
}

void WebPageEngine::evaluate(const std::string& script, std::uint64_t id) {
    if (!view_) return;
    std::function<void(ScriptOutcome)> done;
    if (id != 0) done = [this, id](ScriptOutcome outcome) { scriptFinished(id, std::move(outcome)); };
    auto call = std::make_unique<WebPageScriptCall>(WebPageScriptCall{alive_, std::move(done)});
    webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, webPageScriptFinished, call.release());
}

void WebPageEngine::scriptFinished(std::uint64_t id, ScriptOutcome outcome) {
    report([id, outcome = std::move(outcome)](WebPage& page) mutable { page.scriptFinished(id, std::move(outcome)); });
}

// Motion, button and scroll events share these fields under their own names.
template <typename PointerEvent>
void webPagePlacePointer(PointerEvent& event, GdkWindow* window, double x, double y) {
    event.window = GDK_WINDOW(g_object_ref(window));
    event.x = x;
    event.y = y;
    event.x_root = x;
    event.y_root = y;
    event.time = GDK_CURRENT_TIME;
}

// Hands a made-up event to GTK as if it came from the pointer over the view.
void WebPageEngine::dispatchPointerEvent(GdkEvent* event) {
    GdkWindow* window = view_ ? gtk_widget_get_window(GTK_WIDGET(view_)) : nullptr;
    if (window) {
        GdkDisplay* display = gdk_window_get_display(window);
        gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(display)));
        gtk_main_do_event(event);
    }
    gdk_event_free(event);
}

void WebPageEngine::sendPointer(int type, double x, double y, unsigned button) {
    GdkWindow* window = view_ ? gtk_widget_get_window(GTK_WIDGET(view_)) : nullptr;
    if (!window) return;
    GdkEvent* event = gdk_event_new(static_cast<GdkEventType>(type));
    if (type == GDK_MOTION_NOTIFY) {
        webPagePlacePointer(event->motion, window, x, y);
    } else {
        webPagePlacePointer(event->button, window, x, y);
        event->button.button = button;
        if (type == GDK_BUTTON_RELEASE) event->button.state = GDK_BUTTON1_MASK;
    }
    dispatchPointerEvent(event);
}

void WebPageEngine::click(double x, double y) {
    sendPointer(GDK_MOTION_NOTIFY, x, y, 0);
    sendPointer(GDK_BUTTON_PRESS, x, y, 1);
    sendPointer(GDK_BUTTON_RELEASE, x, y, 1);
}

void WebPageEngine::scroll(double x, double y, double dx, double dy) {
    GdkWindow* window = view_ ? gtk_widget_get_window(GTK_WIDGET(view_)) : nullptr;
    if (!window) return;
    GdkEvent* event = gdk_event_new(GDK_SCROLL);
    webPagePlacePointer(event->scroll, window, x, y);
    event->scroll.direction = GDK_SCROLL_SMOOTH;
    event->scroll.delta_x = dx / kWebPagePixelsPerScrollLine;
    event->scroll.delta_y = dy / kWebPagePixelsPerScrollLine;
    dispatchPointerEvent(event);
}

void WebPageEngine::typeText(const std::string& text) {
    // Into whatever has focus in the page, as typing would.
    std::string script = "document.execCommand('insertText', false, ";
    GString* quoted = g_string_new(nullptr);
    g_string_append_c(quoted, '"');
    for (char c : text) {
        if (c == '"' || c == '\\') g_string_append_c(quoted, '\\');
        if (c == '\n') {
            g_string_append(quoted, "\\n");
            continue;
        }
        g_string_append_c(quoted, c);
    }
    g_string_append_c(quoted, '"');
    script += quoted->str;
    script += ");";
    g_string_free(quoted, TRUE);
    evaluate(script, 0);
}

void WebPageEngine::terminateProcess() {
    if (view_) webkit_web_view_terminate_web_process(view_);
}

bool WebPageEngine::decidePolicy(WebKitPolicyDecision* decision, int type) {
    const auto decisionType = static_cast<WebKitPolicyDecisionType>(type);
    if (decisionType == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        WebKitURIResponse* answer = webkit_response_policy_decision_get_response(response);
        const char* answerUri = answer ? webkit_uri_response_get_uri(answer) : nullptr;
        const std::string url = answerUri ? answerUri : "";
        const bool mainFrame = webkit_response_policy_decision_is_main_frame_main_resource(response);
        // Answers are the one place the engine tells frames apart.
        if (!mainFrame) childFramePage(url);
        // What the engine cannot show (downloads) is never fetched.
        if (!webkit_response_policy_decision_is_mime_type_supported(response)) {
            webkit_policy_decision_ignore(decision);
            return true;
        }
        if (mainFrame) {
            mainAnswered_ = true;
            report([url](WebPage& page) { page.willShowPage(url); });
        }
        return false;
    }
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    WebNavigationAction navigation;
    const char* uri = webkit_uri_request_get_uri(request);
    navigation.url = uri ? uri : "";
    navigation.mainFrameUrl = committed_;
    navigation.frameUrls = candidateFrameUrls();
    navigation.type = webPageNavigationType(webkit_navigation_action_get_navigation_type(action));
    navigation.userGesture = webkit_navigation_action_is_user_gesture(action);
    // The engine waits for the answer, which the main thread gives.
    const std::uint64_t id = ++nextNavigation_;
    navigations_[id] = PendingNavigation{WEBKIT_POLICY_DECISION(g_object_ref(decision)),
                                         decisionType == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION,
                                         navigation.url};
    report([id, navigation = std::move(navigation)](WebPage& page) { page.shouldStartLoad(navigation, id); });
    return true;
}

void WebPageEngine::answerNavigation(std::uint64_t id, bool allowed) {
    const auto found = navigations_.find(id);
    if (found == navigations_.end()) return;
    PendingNavigation pending = std::move(found->second);
    navigations_.erase(found);
    if (!allowed) {
        webkit_policy_decision_ignore(pending.decision);
    } else if (pending.newWindow) {
        // No second window: the page opens in this one.
        webkit_policy_decision_ignore(pending.decision);
        loadURL(pending.url);
    } else {
        webkit_policy_decision_use(pending.decision);
    }
    g_object_unref(pending.decision);
}

void WebPageEngine::loadChanged(int event) {
    switch (static_cast<WebKitLoadEvent>(event)) {
    case WEBKIT_LOAD_STARTED:
        loadFailed_ = false;
        mainAnswered_ = false;
        report([](WebPage& page) { page.didStartLoad(); });
        break;
    case WEBKIT_LOAD_COMMITTED: {
        const char* uri = webkit_web_view_get_uri(view_);
        committed_ = uri ? uri : "";
        ++pageGeneration_;
        childFramePages_.clear();
        childFramesUnknown_ = !mainAnswered_;
        mainAnswered_ = false;
        if (childFramesUnknown_) probeChildFrames();
        report({});
        break;
    }
    case WEBKIT_LOAD_FINISHED:
        if (!loadFailed_) report([](WebPage& page) { page.didFinishLoad(); });
        else report({});
        break;
    default: report({}); break;
    }
}

void WebPageEngine::loadFailed(const std::string& domain, int code, const std::string& message) {
    loadFailed_ = true;
    spdlog::info("web page: a load failed ({} {}: {})", domain, code, message);
    report([error = base::Error(domain, code, message)](WebPage& page) { page.didFailLoad(error); });
}

std::vector<std::string> WebPageEngine::candidateFrameUrls() const {
    std::vector<std::string> pages{committed_};
    pages.insert(pages.end(), childFramePages_.begin(), childFramePages_.end());
    if (childFramesUnknown_) pages.emplace_back();
    return pages;
}

void WebPageEngine::childFramePage(const std::string& url) {
    if (std::find(childFramePages_.begin(), childFramePages_.end(), url) != childFramePages_.end()) return;
    // A page that keeps loading new frames: past a bound they count as unknown.
    if (childFramePages_.size() >= kMaxChildFramePages) {
        childFramesUnknown_ = true;
        return;
    }
    childFramePages_.push_back(url);
}

void WebPageEngine::probeChildFrames() {
    // In a world of its own, so the page's scripts cannot answer for it.
    static constexpr std::string_view kProbe = "window.length";
    const unsigned long generation = pageGeneration_;
    auto call = std::make_unique<WebPageScriptCall>(
        WebPageScriptCall{alive_, [this, generation](ScriptOutcome result) {
                              if (generation != pageGeneration_ || !result.ok() ||
                                  result.value() != std::optional<std::string>("0"))
                                  return;
                              if (childFramePages_.empty()) childFramesUnknown_ = false;
                          }});
    webkit_web_view_evaluate_javascript(view_, kProbe.data(), static_cast<gssize>(kProbe.size()), "qv-frames", nullptr,
                                        nullptr, webPageScriptFinished, call.release());
}

void WebPageEngine::titleChanged() {
    report([](WebPage& page) { page.didChangeTitle(); });
}

void WebPageEngine::progressChanged() {
    report([](WebPage& page) { page.didChangeProgress(); });
}

void WebPageEngine::stateChanged() {
    report({});
}

void WebPageEngine::processTerminated() {
    spdlog::warn("web page: the page's process went away");
    loadFailed_ = true;
    report([](WebPage& page) { page.processTerminated(); });
}

void WebPageEngine::damaged() {
    if (copyQueued_) return;
    copyQueued_ = true;
    std::weak_ptr<bool> alive = alive_;
    // Once per pass, however many regions changed.
    WebEngine::post([this, alive] {
        if (alive.expired()) return;
        copyQueued_ = false;
        copyFrame();
    });
}

std::shared_ptr<gfx::Bitmap> WebPageEngine::takeFrame(int width, int height) {
    // The frame shown and the one before it are all a page ever needs back.
    static constexpr std::size_t kKeptFrames = 2;
    std::unique_ptr<gfx::Bitmap> bitmap;
    {
        std::lock_guard<std::mutex> hold(pool_->lock);
        while (!bitmap && !pool_->free.empty()) {
            std::unique_ptr<gfx::Bitmap> kept = std::move(pool_->free.back());
            pool_->free.pop_back();
            if (kept->width() == width && kept->height() == height) bitmap = std::move(kept);
        }
    }
    if (!bitmap) {
        // The paint sets every pixel (transparent where the source does not reach).
        bitmap = std::make_unique<gfx::Bitmap>(gfx::Bitmap::forOverwrite(width, height));
        if (bitmap->isEmpty()) return nullptr;
    }
    std::weak_ptr<WebPageFramePool> pool = pool_;
    return std::shared_ptr<gfx::Bitmap>(bitmap.release(), [pool](gfx::Bitmap* released) {
        std::unique_ptr<gfx::Bitmap> frame(released);
        auto into = pool.lock();
        if (!into) return;
        std::lock_guard<std::mutex> hold(into->lock);
        if (into->free.size() < kKeptFrames) into->free.push_back(std::move(frame));
    });
}

void WebPageEngine::copyFrame() {
    cairo_surface_t* surface = gtk_offscreen_window_get_surface(GTK_OFFSCREEN_WINDOW(window_));
    if (!surface) return;
    GtkAllocation allocation;
    gtk_widget_get_allocation(window_, &allocation);
    const int scale = std::max(1, gtk_widget_get_scale_factor(window_));
    const int width = allocation.width * scale;
    const int height = allocation.height * scale;
    if (width <= 0 || height <= 0) return;
    std::shared_ptr<gfx::Bitmap> bitmap = takeFrame(width, height);
    if (!bitmap) return;
    cairo_t* cr = cairo_create(bitmap->cairoSurface());
    // The source's own device scale maps its logical size onto our pixels.
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    bitmap->markDirty();
    bool announce = false;
    {
        std::lock_guard<std::mutex> hold(frames_->lock);
        frames_->frame = std::move(bitmap);
        announce = !frames_->announced;
        frames_->announced = true;
    }
    if (announce) report([](WebPage& page) { page.frameReady(); });
}

} // namespace ui
