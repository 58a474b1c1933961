#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/base/Result.h"

typedef struct _WebKitWebContext WebKitWebContext;

namespace ui {

// The web engine of the process (WebKitGTK), started with the first web view
// on a thread of its own that runs GLib's default context: GTK after
// gtk_disable_setlocale (the process keeps its own locale), one web context
// with the sandbox on unless the device setting "webSandbox" is "off", and the
// user agent: the engine's own plus kWebUserAgentSuffix, stored in the user
// defaults under "UserAgent". Every GTK and engine call is made on that thread
// (post); start() on the main thread only.
class WebEngine {
public:
    // Starts the engine once; later calls give the first outcome. Fails
    // without a display (logged once).
    static base::Result<void> start();
    static bool isRunning();
    // Runs `task` on the engine's thread, in the order posted; thread-safe.
    // Tasks posted after the process began to exit may never run.
    static void post(std::function<void()> task);
    // The agent every web view sends ("" before the engine started).
    static const std::string& userAgent();
    // The engine's own agent, without the app's suffix.
    static const std::string& engineUserAgent();
    // The engine's thread only.
    static WebKitWebContext* context();
    static bool sandboxEnabled();
};

inline constexpr std::string_view kWebUserAgentSuffix = "quenvar_ios";
inline constexpr std::string_view kWebUserAgentDefaultsKey = "UserAgent";
inline constexpr std::string_view kWebSandboxSetting = "webSandbox";

} // namespace ui
