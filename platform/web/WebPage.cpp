#include "platform/web/WebPage.h"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include <spdlog/spdlog.h>

#include "platform/base/RunLoop.h"
#include "platform/gfx/Bitmap.h"
#include "platform/web/WebEngine.h"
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
    return static_cast<WebPage*>(data)->decidePolicy(decision, static_cast<int>(type)) ? TRUE : FALSE;
}

void webPageOnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    static_cast<WebPage*>(data)->loadChanged(static_cast<int>(event));
}

gboolean webPageOnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
    static_cast<WebPage*>(data)->loadFailed(uri ? uri : "", error ? g_quark_to_string(error->domain) : "",
                                            error ? error->code : 0, error && error->message ? error->message : "");
    return TRUE;
}

void webPageOnTitle(GObject*, GParamSpec*, gpointer data) {
    static_cast<WebPage*>(data)->titleChanged();
}

void webPageOnProgress(GObject*, GParamSpec*, gpointer data) {
    static_cast<WebPage*>(data)->progressChanged();
}

void webPageOnTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
    static_cast<WebPage*>(data)->processTerminated();
}

gboolean webPageOnDamage(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<WebPage*>(data)->damaged();
    return FALSE;
}

// Carries a script's completion through GLib's callback; it does nothing once
// the page is gone.
struct WebPageScriptCall {
    std::weak_ptr<bool> alive;
    std::function<void(base::Result<std::optional<std::string>>)> done;
};

void webPageScriptFinished(GObject* object, GAsyncResult* result, gpointer data) {
    std::unique_ptr<WebPageScriptCall> call(static_cast<WebPageScriptCall*>(data));
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(object), result, &error);
    base::Result<std::optional<std::string>> outcome = std::optional<std::string>{};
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

WebPage::WebPage(WebView& owner) : owner_(owner) {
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
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(webPageOnTerminated), this);
    g_signal_connect(window_, "damage-event", G_CALLBACK(webPageOnDamage), this);
    gtk_widget_show_all(window_);
}

WebPage::~WebPage() {
    alive_.reset();
    g_signal_handlers_disconnect_by_data(view_, this);
    g_signal_handlers_disconnect_by_data(window_, this);
    webkit_web_view_stop_loading(view_);
    // The window owns the view.
    gtk_widget_destroy(window_);
}

void WebPage::setSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    gtk_widget_set_size_request(GTK_WIDGET(view_), width, height);
    gtk_window_resize(GTK_WINDOW(window_), width, height);
}

void WebPage::loadURL(std::string_view url) {
    webkit_web_view_load_uri(view_, std::string(url).c_str());
}

void WebPage::loadHTML(std::string_view html, std::string_view baseUrl) {
    const std::string base(baseUrl);
    webkit_web_view_load_html(view_, std::string(html).c_str(), base.empty() ? nullptr : base.c_str());
}

void WebPage::reload() {
    if (webkit_web_view_get_uri(view_)) webkit_web_view_reload(view_);
}

void WebPage::stop() {
    webkit_web_view_stop_loading(view_);
}

bool WebPage::canGoBack() const {
    return webkit_web_view_can_go_back(view_);
}

void WebPage::goBack() {
    webkit_web_view_go_back(view_);
}

std::string WebPage::uri() const {
    const char* uri = webkit_web_view_get_uri(view_);
    return uri ? uri : "";
}

std::string WebPage::title() const {
    const char* title = webkit_web_view_get_title(view_);
    return title ? title : "";
}

bool WebPage::isLoading() const {
    return webkit_web_view_is_loading(view_);
}

double WebPage::progress() const {
    return webkit_web_view_get_estimated_load_progress(view_);
}

void WebPage::evaluate(std::string_view script,
                       std::function<void(base::Result<std::optional<std::string>>)> done) {
    auto call = std::make_unique<WebPageScriptCall>(WebPageScriptCall{alive_, std::move(done)});
    const std::string text(script);
    webkit_web_view_evaluate_javascript(view_, text.c_str(), static_cast<gssize>(text.size()), nullptr, nullptr,
                                        nullptr, webPageScriptFinished, call.release());
}

void WebPage::sendPointer(int type, double x, double y, unsigned button) {
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(view_));
    if (!window) return;
    GdkDisplay* display = gdk_window_get_display(window);
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    GdkEvent* event = gdk_event_new(static_cast<GdkEventType>(type));
    if (type == GDK_MOTION_NOTIFY) {
        event->motion.window = GDK_WINDOW(g_object_ref(window));
        event->motion.x = x;
        event->motion.y = y;
        event->motion.x_root = x;
        event->motion.y_root = y;
        event->motion.time = GDK_CURRENT_TIME;
    } else {
        event->button.window = GDK_WINDOW(g_object_ref(window));
        event->button.x = x;
        event->button.y = y;
        event->button.x_root = x;
        event->button.y_root = y;
        event->button.button = button;
        event->button.time = GDK_CURRENT_TIME;
        if (type == GDK_BUTTON_RELEASE) event->button.state = GDK_BUTTON1_MASK;
    }
    gdk_event_set_device(event, pointer);
    gtk_main_do_event(event);
    gdk_event_free(event);
}

void WebPage::click(double x, double y) {
    sendPointer(GDK_MOTION_NOTIFY, x, y, 0);
    sendPointer(GDK_BUTTON_PRESS, x, y, 1);
    sendPointer(GDK_BUTTON_RELEASE, x, y, 1);
}

void WebPage::scroll(double x, double y, double dx, double dy) {
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(view_));
    if (!window) return;
    GdkDisplay* display = gdk_window_get_display(window);
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    GdkEvent* event = gdk_event_new(GDK_SCROLL);
    event->scroll.window = GDK_WINDOW(g_object_ref(window));
    event->scroll.x = x;
    event->scroll.y = y;
    event->scroll.x_root = x;
    event->scroll.y_root = y;
    event->scroll.direction = GDK_SCROLL_SMOOTH;
    event->scroll.delta_x = dx / kWebPagePixelsPerScrollLine;
    event->scroll.delta_y = dy / kWebPagePixelsPerScrollLine;
    event->scroll.time = GDK_CURRENT_TIME;
    gdk_event_set_device(event, pointer);
    gtk_main_do_event(event);
    gdk_event_free(event);
}

void WebPage::typeText(std::string_view text) {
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
    evaluate(script, {});
}

void WebPage::terminateProcess() {
    webkit_web_view_terminate_web_process(view_);
}

bool WebPage::decidePolicy(void* decisionPointer, int type) {
    auto* decision = static_cast<WebKitPolicyDecision*>(decisionPointer);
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
            const std::weak_ptr<bool> alive = alive_;
            if (auto delegate = owner_.delegate()) delegate->webViewWillShowPage(owner_, url);
            if (alive.expired()) return true;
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
    auto delegate = owner_.delegate();
    const std::weak_ptr<bool> alive = alive_;
    const bool allowed = delegate ? delegate->webViewShouldStartLoad(owner_, navigation) : true;
    if (alive.expired()) return true;
    if (!allowed) {
        webkit_policy_decision_ignore(decision);
        return true;
    }
    if (decisionType == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        // No second window: the page opens in this one.
        webkit_policy_decision_ignore(decision);
        loadURL(navigation.url);
        return true;
    }
    webkit_policy_decision_use(decision);
    return true;
}

void WebPage::loadChanged(int event) {
    auto delegate = owner_.delegate();
    switch (static_cast<WebKitLoadEvent>(event)) {
    case WEBKIT_LOAD_STARTED:
        loadFailed_ = false;
        mainAnswered_ = false;
        if (delegate) delegate->webViewDidStartLoad(owner_);
        break;
    case WEBKIT_LOAD_COMMITTED:
        committed_ = uri();
        ++pageGeneration_;
        childFramePages_.clear();
        childFramesUnknown_ = !mainAnswered_;
        mainAnswered_ = false;
        if (childFramesUnknown_) probeChildFrames();
        break;
    case WEBKIT_LOAD_FINISHED:
        if (!loadFailed_ && delegate) delegate->webViewDidFinishLoad(owner_);
        break;
    default: break;
    }
}

void WebPage::loadFailed(const std::string& uri, const std::string& domain, int code, const std::string& message) {
    loadFailed_ = true;
    spdlog::info("web page: a load failed ({} {}: {})", domain, code, message);
    (void)uri;  // addresses may hold secrets; not logged
    if (auto delegate = owner_.delegate())
        delegate->webViewDidFailLoad(owner_, base::Error(domain, code, message));
}

std::vector<std::string> WebPage::candidateFrameUrls() const {
    std::vector<std::string> pages{committed_};
    pages.insert(pages.end(), childFramePages_.begin(), childFramePages_.end());
    if (childFramesUnknown_) pages.emplace_back();
    return pages;
}

void WebPage::childFramePage(const std::string& url) {
    if (std::find(childFramePages_.begin(), childFramePages_.end(), url) != childFramePages_.end()) return;
    // A page that keeps loading new frames: past a bound they count as unknown.
    if (childFramePages_.size() >= kMaxChildFramePages) {
        childFramesUnknown_ = true;
        return;
    }
    childFramePages_.push_back(url);
}

void WebPage::probeChildFrames() {
    // In a world of its own, so the page's scripts cannot answer for it.
    static constexpr std::string_view kProbe = "window.length";
    const unsigned long generation = pageGeneration_;
    auto call = std::make_unique<WebPageScriptCall>(WebPageScriptCall{
        alive_, [this, generation](base::Result<std::optional<std::string>> result) {
            if (generation != pageGeneration_ || !result.ok() || result.value() != std::optional<std::string>("0"))
                return;
            if (childFramePages_.empty()) childFramesUnknown_ = false;
        }});
    webkit_web_view_evaluate_javascript(view_, kProbe.data(), static_cast<gssize>(kProbe.size()), "qv-frames", nullptr,
                                        nullptr, webPageScriptFinished, call.release());
}

void WebPage::titleChanged() {
    if (auto delegate = owner_.delegate()) delegate->webViewDidChangeTitle(owner_, title());
}

void WebPage::progressChanged() {
    if (auto delegate = owner_.delegate()) delegate->webViewDidChangeProgress(owner_, progress());
}

void WebPage::processTerminated() {
    spdlog::warn("web page: the page's process went away");
    loadFailed_ = true;
    if (auto delegate = owner_.delegate()) delegate->webViewContentProcessDidTerminate(owner_);
}

void WebPage::damaged() {
    if (copyQueued_) return;
    copyQueued_ = true;
    std::weak_ptr<bool> alive = alive_;
    // Once per pass, however many regions changed.
    base::RunLoop::main().post([this, alive] {
        if (alive.expired()) return;
        copyQueued_ = false;
        copyFrame();
    });
}

void WebPage::copyFrame() {
    cairo_surface_t* surface = gtk_offscreen_window_get_surface(GTK_OFFSCREEN_WINDOW(window_));
    if (!surface) return;
    GtkAllocation allocation;
    gtk_widget_get_allocation(window_, &allocation);
    const int scale = std::max(1, gtk_widget_get_scale_factor(window_));
    const int width = allocation.width * scale;
    const int height = allocation.height * scale;
    if (width <= 0 || height <= 0) return;
    std::shared_ptr<gfx::Bitmap> bitmap;
    // Only when we hold the last reference: nobody can take another meanwhile.
    if (spareFrame_ && spareFrame_.use_count() == 1 && spareFrame_->width() == width &&
        spareFrame_->height() == height) {
        bitmap = std::move(spareFrame_);
    } else {
        // The paint below sets every pixel (transparent where the source does not reach).
        bitmap = std::make_shared<gfx::Bitmap>(gfx::Bitmap::forOverwrite(width, height));
        if (bitmap->isEmpty()) return;
    }
    cairo_t* cr = cairo_create(bitmap->cairoSurface());
    // The source's own device scale maps its logical size onto our pixels.
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    bitmap->markDirty();
    spareFrame_ = std::move(shownFrame_);
    shownFrame_ = bitmap;
    owner_.pageDidDraw(std::move(bitmap));
}

} // namespace ui
