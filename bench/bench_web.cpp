// The in-app web screen against a bare WebKitGTK view, in one run, offscreen
// (Xvfb when no display is set), against stand-in pages (started here).
//
// First frame: from pushing a WebViewController for a stand-in page (through
// the sign-in redirect, as the app opens platform pages) to the first frame on
// our screen that shows the page's yellow header, against a bare WebKitGTK
// view in a GtkOffscreenWindow loading the same page on the engine's thread,
// GLib's loop running there, until its offscreen surface shows the header.
// Median of 7 runs each, alternating. RATIO webscreen_first_frame_vs_bare_engine.
//
// Scrolling: a 400-row page scrolled 2 s at 60 Hz (120 steps of 8 points);
// per frame our main thread's CPU time (taking each frame the engine's thread
// copied, compositing the window) is measured; the median against 4 ms:
// RATIO web_scroll_frame_vs_4ms. The engine thread's own CPU time per frame
// is printed beside it.
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "app/Web/WebViewController.h"
#include "platform/base/AppFolders.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Window.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebView.h"
#include "platform/web/testing/XvfbDisplay.h"
#include "tests/support/StandIn.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr int kFirstFrameRuns = 7;
constexpr int kScrollFrames = 120;
constexpr double kScrollStep = 8;

double benchWebMs(SteadyClock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double benchWebThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double benchWebMedian(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The page's header is #ffd855.
bool benchWebIsHeader(std::uint32_t argb) {
    const int r = static_cast<int>((argb >> 16) & 0xff), g = static_cast<int>((argb >> 8) & 0xff),
              b = static_cast<int>(argb & 0xff);
    return std::abs(r - 0xff) < 4 && std::abs(g - 0xd8) < 4 && std::abs(b - 0x55) < 4;
}

struct BenchBareView {
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    bool shown = false;
};

gboolean benchWebBareDamage(GtkWidget* widget, GdkEvent*, gpointer data) {
    auto* bare = static_cast<BenchBareView*>(data);
    cairo_surface_t* surface = gtk_offscreen_window_get_surface(GTK_OFFSCREEN_WINDOW(widget));
    if (!surface) return FALSE;
    gfx::Bitmap probe(1, 1);
    cairo_t* cr = cairo_create(probe.cairoSurface());
    cairo_set_source_surface(cr, surface, -10, -10);
    cairo_paint(cr);
    cairo_destroy(cr);
    probe.markDirty();
    if (benchWebIsHeader(probe.rawPixel(0, 0))) bare->shown = true;
    return FALSE;
}

double bareFirstFrameOnEngineThread(const std::string& url) {
    BenchBareView bare;
    const auto start = SteadyClock::now();
    WebKitSettings* settings = webkit_settings_new();
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    G_GNUC_END_IGNORE_DEPRECATIONS
    bare.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", ui::WebEngine::context(), "settings",
                                             settings, nullptr));
    g_object_unref(settings);
    bare.window = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(bare.window), GTK_WIDGET(bare.view));
    gtk_widget_set_size_request(GTK_WIDGET(bare.view), 375, 603);
    g_signal_connect(bare.window, "damage-event", G_CALLBACK(benchWebBareDamage), &bare);
    gtk_widget_show_all(bare.window);
    webkit_web_view_load_uri(bare.view, url.c_str());
    const auto limit = start + std::chrono::seconds(20);
    while (!bare.shown && SteadyClock::now() < limit) g_main_context_iteration(nullptr, TRUE);
    const double ms = benchWebMs(SteadyClock::now() - start);
    g_signal_handlers_disconnect_by_data(bare.window, &bare);
    gtk_widget_destroy(bare.window);
    return bare.shown ? ms : -1;
}

// GTK and the engine belong to the engine's thread: the bare view runs there.
template <typename Result>
Result onEngineThread(std::function<Result()> work) {
    std::promise<Result> done;
    auto result = done.get_future();
    ui::WebEngine::post([&] { done.set_value(work()); });
    return result.get();
}

double bareFirstFrameMs(const std::string& url) {
    return onEngineThread<double>([&] { return bareFirstFrameOnEngineThread(url); });
}

double engineThreadCpuMs() {
    return onEngineThread<double>(benchWebThreadCpuMs);
}

double ourFirstFrameMs(ui::Window& window, ui::OffscreenHost& host, const std::string& url) {
    auto root = std::make_shared<ui::ViewController>();
    auto nav = ui::NavigationController::create(root);
    window.setRootViewController(nav);
    window.layoutTree();
    host.renderFrame();
    const auto start = SteadyClock::now();
    auto screen = WebViewController::initWithURLString(url);
    nav->pushViewController(screen, false);
    window.layoutTree();
    bool shown = false;
    const auto limit = start + std::chrono::seconds(20);
    while (!shown && SteadyClock::now() < limit) {
        base::RunLoop::main().runMode(base::RunLoopMode::Default, std::chrono::milliseconds(2), true);
        if (screen->mainWebView()->framesCopied() == 0) continue;
        host.renderFrame();
        // Our screen: the page's header, just below the 64-point inset (scale 2).
        if (benchWebIsHeader(host.compositor()->bitmap().rawPixel(20, 2 * 64 + 20))) shown = true;
    }
    const double ms = benchWebMs(SteadyClock::now() - start);
    if (!shown)
        std::printf("web screen: no header seen (%ld frames copied)\n", screen->mainWebView()->framesCopied());
    window.setRootViewController(nullptr);
    return shown ? ms : -1;
}

double scrollFrameMedianMs(ui::Window& window, ui::OffscreenHost& host, const std::string& url) {
    auto root = std::make_shared<ui::ViewController>();
    auto nav = ui::NavigationController::create(root);
    window.setRootViewController(nav);
    auto screen = WebViewController::initWithURLString(url);
    nav->pushViewController(screen, false);
    window.layoutTree();
    base::RunLoop::main().runUntil([&] { return !screen->firstLoad(); }, std::chrono::seconds(20));
    base::RunLoop::main().runUntil([&] { return screen->mainWebView()->framesCopied() > 0; }, std::chrono::seconds(5));
    host.renderFrame();
    std::vector<double> frames;
    const long before = screen->mainWebView()->framesCopied();
    const double engineBefore = engineThreadCpuMs();
    for (int i = 0; i < kScrollFrames; ++i) {
        const auto due = SteadyClock::now() + std::chrono::nanoseconds(16'666'667);
        const double cpu = benchWebThreadCpuMs();
        screen->mainWebView()->scrollBy(0, kScrollStep);
        // The frame's work on our side: GLib dispatch and the copy as they come, then compositing.
        while (SteadyClock::now() < due)
            base::RunLoop::main().runMode(base::RunLoopMode::Default, due - SteadyClock::now(), true);
        host.renderFrame();
        frames.push_back(benchWebThreadCpuMs() - cpu);
    }
    const long copied = screen->mainWebView()->framesCopied() - before;
    const double engineMs = engineThreadCpuMs() - engineBefore;
    std::printf("scroll: %d steps, %ld frames copied, main-thread CPU per frame median %.2f ms, max %.2f ms; "
                "engine thread CPU per frame copied %.2f ms\n",
                kScrollFrames, copied, benchWebMedian(frames), *std::max_element(frames.begin(), frames.end()),
                copied > 0 ? engineMs / static_cast<double>(copied) : 0.0);
    window.setRootViewController(nullptr);
    return benchWebMedian(frames);
}

} // namespace

int main() {
    std::string why;
    if (!web_testing::ensureXDisplay(&why)) {
        std::printf("bench_web: no display (%s)\n", why.c_str());
        return 1;
    }
    testing_support::StandIn standIn;
    if (!standIn.ok()) {
        std::printf("bench_web: the stand-in did not start (%s)\n", standIn.failure().c_str());
        return 1;
    }
    base::AppFolders::setDataRoot(std::filesystem::temp_directory_path() / ("qv-bench-web-" + std::to_string(getpid())));
    AppConfig::setApiUrlOverride(standIn.baseUrl());
    if (!ui::WebEngine::start().ok()) {
        std::printf("bench_web: the web engine did not start\n");
        return 1;
    }
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create(gfx::Rect{0, 0, 375, 667});
    host->setWindow(window);
    window->makeKeyAndVisible();

    const std::string page = standIn.baseUrl() + "h5/user";
    // One of each first: the web process and the caches warm up.
    bareFirstFrameMs(page);
    ourFirstFrameMs(*window, *host, page);
    std::vector<double> ours, bare;
    for (int i = 0; i < kFirstFrameRuns; ++i) {
        bare.push_back(bareFirstFrameMs(page));
        ours.push_back(ourFirstFrameMs(*window, *host, page));
    }
    const double ourMedian = benchWebMedian(ours), bareMedian = benchWebMedian(bare);
    std::printf("first frame: web screen median %.1f ms, bare engine median %.1f ms\n", ourMedian, bareMedian);
    const double scroll = scrollFrameMedianMs(*window, *host, standIn.baseUrl() + "h5/long");
    if (ourMedian > 0 && bareMedian > 0) std::printf("RATIO webscreen_first_frame_vs_bare_engine %.3f\n", ourMedian / bareMedian);
    std::printf("RATIO web_scroll_frame_vs_4ms %.3f\n", scroll / 4.0);
    standIn.stop();
    return 0;
}
