#include "platform/web/WebEngine.h"

#include <webkit2/webkit2.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <spdlog/spdlog.h>

#include "platform/base/DeviceSettings.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/ProcessEnvironment.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"
#include "platform/typeset/FontconfigLifetime.h"
#include "platform/web/WebView.h"
#include "platform/web/X11WindowScale.h"

namespace ui {
namespace {

struct WebEngineState {
    std::optional<base::Result<void>> outcome;
    std::string userAgent;
    std::string engineAgent;
    WebKitWebContext* context = nullptr;
    bool sandbox = false;
    std::thread thread;
    GMainLoop* loop = nullptr;
};

// No accessibility bus: GTK on the engine's thread and each page process
// would look for one. Set before main, while no other thread runs: the request
// thread reads the environment for each connection.
[[maybe_unused]] const bool webEngineEnvironmentSet = [] {
    base::setEnvironmentForLibraries("NO_AT_BRIDGE", "1");
    base::setEnvironmentForLibraries("GTK_A11Y", "none");
    return true;
}();

WebEngineState& webEngineState() {
    static base::NoDestructor<WebEngineState> state;
    return *state;
}

bool webEngineSandboxWanted() {
    const auto value = base::DeviceSettings::shared().setting(kWebSandboxSetting);
    if (!value) return true;
    return !(*value == "off" || *value == "0" || *value == "false" || *value == "NO");
}

gboolean webEngineRunTask(gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_REMOVE;
}

void webEngineDropTask(gpointer data) {
    std::unique_ptr<std::function<void()>> task(static_cast<std::function<void()>*>(data));
}

// GTK and the engine live on this thread, around GLib's default context: the
// engine's own work on each update (taking in the page's pixels, painting)
// never holds up our main thread's frames.
void webEngineThreadMain(WebEngineState& state, bool sandbox, int windowScale, std::promise<bool> started) {
    gtk_disable_setlocale();
    // Our windows and offscreen rendering are our own; GTK only needs X.
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr)) {
        started.set_value(false);
        return;
    }
    if (!g_getenv("GDK_SCALE")) detail::setX11WindowScale(gdk_display_get_default(), windowScale);
    state.sandbox = sandbox;
    state.context = webkit_web_context_new();
    webkit_web_context_set_sandbox_enabled(state.context, state.sandbox);
    webkit_web_context_set_cache_model(state.context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    // The engine's own agent, as a page reads it from navigator.userAgent.
    WebKitSettings* settings = webkit_settings_new();
    const char* own = webkit_settings_get_user_agent(settings);
    state.engineAgent = own ? own : "";
    g_object_unref(settings);
    state.userAgent = state.engineAgent + std::string(kWebUserAgentSuffix);
    state.loop = g_main_loop_new(g_main_context_default(), FALSE);
    started.set_value(true);
    g_main_loop_run(state.loop);
}

// At exit the thread is stopped before the process's statics go, so nothing
// on it runs into a freed one.
void webEngineStopAtExit() {
    WebEngineState& state = webEngineState();
    if (!state.thread.joinable()) return;
    if (state.loop) g_main_loop_quit(state.loop);
    state.thread.join();
}

base::Result<void> webEngineStartOnce(WebEngineState& state) {
    if (!base::RunLoop::isMainThread())
        return base::Error(std::string(kWebViewErrorDomain), kWebViewErrorEngineUnavailable,
                           "the web engine starts on the main thread only");
    // GTK draws at the screen's scale, so a page is as sharp as our own views.
    int windowScale = 0;
    const double scale = base::DeviceSettings::shared().scale();
    const long whole = std::lround(scale);
    if (whole >= 1 && std::abs(scale - static_cast<double>(whole)) < 1e-6) windowScale = static_cast<int>(whole);
    const bool sandbox = webEngineSandboxWanted();
    // GTK and the engine keep fontconfig's caches to the end.
    typeset::keepFontconfigUntilExit();

    std::promise<bool> started;
    std::future<bool> running = started.get_future();
    state.thread = std::thread(webEngineThreadMain, std::ref(state), sandbox, windowScale, std::move(started));
    // Once per process: about as long as GTK's start took here when it ran on this thread.
    if (!running.get()) {
        state.thread.join();
        spdlog::error("web engine: no display to start GTK on (DISPLAY is {}); web pages cannot show",
                      std::getenv("DISPLAY") ? "set" : "not set");
        return base::Error(std::string(kWebViewErrorDomain), kWebViewErrorEngineUnavailable,
                           "no display for the web engine");
    }
    std::atexit(webEngineStopAtExit);
    if (!state.sandbox) spdlog::warn("web engine: the page sandbox is off (setting \"{}\")", kWebSandboxSetting);
    base::UserDefaults::standard().setString(state.userAgent, kWebUserAgentDefaultsKey);
    return {};
}

} // namespace

base::Result<void> WebEngine::start() {
    WebEngineState& state = webEngineState();
    if (!state.outcome) state.outcome = webEngineStartOnce(state);
    return *state.outcome;
}

bool WebEngine::isRunning() {
    const WebEngineState& state = webEngineState();
    return state.outcome && state.outcome->ok();
}

void WebEngine::post(std::function<void()> task) {
    // An idle source of its own for each task: never run on the calling
    // thread, and run in the order posted.
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    auto owned = std::make_unique<std::function<void()>>(std::move(task));
    // GLib owns the task from here; webEngineDropTask frees it.
    g_source_set_callback(source, webEngineRunTask, owned.release(), webEngineDropTask);
    g_source_attach(source, g_main_context_default());
    g_source_unref(source);
}

const std::string& WebEngine::userAgent() {
    return webEngineState().userAgent;
}

const std::string& WebEngine::engineUserAgent() {
    return webEngineState().engineAgent;
}

WebKitWebContext* WebEngine::context() {
    return webEngineState().context;
}

bool WebEngine::sandboxEnabled() {
    return webEngineState().sandbox;
}

} // namespace ui
