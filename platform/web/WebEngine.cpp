#include "platform/web/WebEngine.h"

#include <webkit2/webkit2.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/base/DeviceSettings.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"
#include "platform/typeset/FontconfigLifetime.h"
#include "platform/web/GLibPump.h"
#include "platform/web/WebView.h"

namespace ui {
namespace {

struct WebEngineState {
    std::optional<base::Result<void>> outcome;
    std::string userAgent;
    std::string engineAgent;
    WebKitWebContext* context = nullptr;
    bool sandbox = false;
};

WebEngineState& webEngineState() {
    static WebEngineState state;
    return state;
}

bool webEngineSandboxWanted() {
    const auto value = base::DeviceSettings::shared().setting(kWebSandboxSetting);
    if (!value) return true;
    return !(*value == "off" || *value == "0" || *value == "false" || *value == "NO");
}

base::Result<void> webEngineStartOnce(WebEngineState& state) {
    if (!base::RunLoop::isMainThread())
        return base::Error(std::string(kWebViewErrorDomain), kWebViewErrorEngineUnavailable,
                           "the web engine starts on the main thread only");
    // GTK draws at the screen's scale, so a page is as sharp as our own views.
    if (!std::getenv("GDK_SCALE")) {
        const double scale = base::DeviceSettings::shared().scale();
        const long whole = std::lround(scale);
        if (whole >= 1 && std::abs(scale - static_cast<double>(whole)) < 1e-6)
            setenv("GDK_SCALE", std::to_string(whole).c_str(), 0);
    }
    // Our windows and offscreen rendering are our own; GTK only needs X, and
    // no accessibility bus (the page processes would each look for one).
    setenv("GDK_BACKEND", "x11", 0);
    setenv("NO_AT_BRIDGE", "1", 0);
    setenv("GTK_A11Y", "none", 0);
    gtk_disable_setlocale();
    if (!gtk_init_check(nullptr, nullptr)) {
        spdlog::error("web engine: no display to start GTK on (DISPLAY is {}); web pages cannot show",
                      std::getenv("DISPLAY") ? "set" : "not set");
        return base::Error(std::string(kWebViewErrorDomain), kWebViewErrorEngineUnavailable,
                           "no display for the web engine");
    }
    GLibPump::install();
    // GTK and the engine keep fontconfig's caches to the end.
    typeset::keepFontconfigUntilExit();

    state.sandbox = webEngineSandboxWanted();
    state.context = webkit_web_context_new();
    webkit_web_context_set_sandbox_enabled(state.context, state.sandbox);
    webkit_web_context_set_cache_model(state.context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    if (!state.sandbox) spdlog::warn("web engine: the page sandbox is off (setting \"{}\")", kWebSandboxSetting);

    // The engine's own agent, as a page reads it from navigator.userAgent.
    WebKitSettings* settings = webkit_settings_new();
    const char* own = webkit_settings_get_user_agent(settings);
    state.engineAgent = own ? own : "";
    g_object_unref(settings);
    state.userAgent = state.engineAgent + std::string(kWebUserAgentSuffix);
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
