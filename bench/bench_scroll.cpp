// Scrolling a long table: 10,000 rows 80 points high, each a 60 × 60 cover
// (500 distinct, decoded before the run) and two labels (15 and 12 points,
// Chinese and digits), flung and dragged for 3,000 frames at 60 Hz in the
// offscreen window (375 × 667 points at scale 2). Each frame's main-thread
// time (touch handling, the scroll physics, layout and cell reuse, text and
// compositing) is measured against the 16.7 ms frame budget; the ratios
// compare the median with 4 ms and the 99th percentile with 8 ms.
// A second scene scrolls the same way through a list whose covers are web
// image views loading 500 distinct covers from the stand-in (started here):
// each frame also runs the main queue's work (completions, applying pictures);
// its 99th percentile is compared with 8 ms.
#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <tuple>
#include <functional>
#include <optional>
#include <vector>

#include "bench/BenchTiming.h"
#include "platform/base/AppFolders.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/VirtualClock.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/webimage/ImageManager.h"
#include "tests/support/StandIn.h"
#include "tests/toolkit/DemoList.h"
#include "tests/toolkit/WebCoverList.h"
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 3000;
constexpr auto kFrame = std::chrono::nanoseconds(16'666'667);

// A repeating gesture: a slow drag, a flick that decelerates, and now and then a flick back.
struct Gesture {
    int frame;  // within the cycle
    ui::PointerEvent::Kind kind;
    double y;
};

struct ScrollTimes {
    std::vector<double> frames;  // ms of main-thread time
    double median = 0;
    double p99 = 0;
    std::vector<double> cpuFrames;  // ms of the main thread's CPU time
    double cpuMedian = 0;
    double cpuP99 = 0;
};

using bench_timing::mainThreadCpuMs;

std::pair<double, double> medianAndP99(std::vector<double> sorted) {
    std::sort(sorted.begin(), sorted.end());
    return {sorted[sorted.size() / 2], sorted[std::min(sorted.size() - 1, std::size_t(double(sorted.size()) * 0.99))]};
}

// The gesture cycle over `frames` frames; `perFrame` runs before each frame is drawn.
ScrollTimes scrollFrames(base::ScopedVirtualClock& clock, ui::Window& window, ui::OffscreenHost& host,
                         const std::function<void()>& perFrame, double flickScale = 1) {
    auto send = [&](ui::PointerEvent::Kind kind, double y) {
        ui::PointerEvent event;
        event.kind = kind;
        event.location = {180, y};
        event.timestamp = base::Clock::now();
        window.handlePointerEvent(event);
    };
    ScrollTimes result;
    result.frames.reserve(kFrames);
    const int cycle = 240;
    for (int frame = 0; frame < kFrames; ++frame) {
        auto start = Clock::now();
        double cpuStart = mainThreadCpuMs();
        clock.advance(kFrame);
        int at = frame % cycle;
        bool back = (frame / cycle) % 4 == 3;  // every fourth cycle goes back up
        double from = back ? 150 : 600;
        double step = back ? 12 : -12;
        if (at == 0) send(ui::PointerEvent::Kind::Down, from);
        if (at > 0 && at <= 40) send(ui::PointerEvent::Kind::Move, from + step * at * 0.25);  // a slow drag
        if (at > 40 && at <= 44) send(ui::PointerEvent::Kind::Move, from + step * (10 + (at - 40) * 2.5 * flickScale));  // a flick
        if (at == 44) send(ui::PointerEvent::Kind::Up, from + step * (10 + 10 * flickScale));
        if (perFrame) perFrame();
        host.renderFrame();
        result.frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        result.cpuFrames.push_back(mainThreadCpuMs() - cpuStart);
    }
    std::tie(result.median, result.p99) = medianAndP99(result.frames);
    std::tie(result.cpuMedian, result.cpuP99) = medianAndP99(result.cpuFrames);
    return result;
}

// The web scene; nothing when the stand-in does not start.
std::optional<ScrollTimes> webScrollScene(base::ScopedVirtualClock& clock, const gfx::Rect& bounds) {
    testing_support::StandIn standIn;
    if (!standIn.ok()) {
        std::printf("web scene: not run (%s)\n", standIn.failure().c_str());
        return std::nullopt;
    }
    auto home = std::filesystem::temp_directory_path() / ("qv-bench-scroll-" + std::to_string(getpid()));
    base::AppFolders::setDataRoot(home);
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create(bounds);
    auto source = std::make_shared<demo::WebCoverList>(standIn.baseUrl());
    auto table = demo::makeWebCoverTable(bounds, source);
    window->setRootView(table);
    host->setWindow(window);
    window->makeKeyAndVisible();
    host->renderFrame();
    auto& manager = webimage::ImageManager::shared();
    std::size_t applied = 0;
    // Harder flicks than the first scene's, so the list passes all 500 covers.
    auto times = scrollFrames(clock, *window, *host, [&] { applied += base::RunLoop::main().runPending(); }, 6);
    std::printf("web scene: wall median %.2f ms, p99 %.2f ms, max %.2f ms; main-thread CPU median %.2f ms, p99 %.2f ms; "
                "%zu main-queue tasks; %zu covers in memory; final offset %.0f\n",
                times.median, times.p99, *std::max_element(times.frames.begin(), times.frames.end()), times.cpuMedian,
                times.cpuP99, applied, manager.memoryCache().count(), table->contentOffset().y);
    standIn.stop();
    std::error_code error;
    std::filesystem::remove_all(home, error);
    return times;
}

} // namespace

int main() {
    base::ScopedVirtualClock clock;
    auto& screen = ui::Screen::main();
    gfx::Rect bounds = screen.bounds();
    for (int i = 0; i < demo::kCoverCount; ++i) demo::coverImage(i);

    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create(bounds);
    auto source = std::make_shared<demo::CoverList>();
    auto table = demo::makeCoverTable(bounds, source);
    int cellsCreated = 0;
    table->registerClass(
        [&cellsCreated](const std::string& id) {
            ++cellsCreated;
            return std::make_shared<demo::CoverCell>(ui::TableViewCellStyle::Default, id);
        },
        demo::CoverCell::kReuseIdentifier);
    window->setRootView(table);
    host->setWindow(window);
    window->makeKeyAndVisible();
    host->renderFrame();

    auto scroll = scrollFrames(clock, *window, *host, nullptr);
    const std::vector<double>& times = scroll.frames;
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    double median = scroll.median;
    double p99 = scroll.p99;
    double total = 0;
    for (double t : times) total += t;
    int over = int(std::count_if(times.begin(), times.end(), [](double t) { return t > 1000.0 / 60; }));
    std::printf("table scroll: %d frames, median %.2f ms, p99 %.2f ms, max %.2f ms, mean %.2f ms\n", kFrames, median, p99,
                sorted.back(), total / double(kFrames));
    std::printf("frames over the 16.7 ms budget: %d\n", over);
    std::printf("cells created: %d (rows visible at once: %d)\n", cellsCreated,
                int(std::ceil(bounds.height() / demo::kListRowHeight)) + 1);
    std::printf("frames drawn: %llu; final offset: %.0f of %.0f\n",
                static_cast<unsigned long long>(host->compositor()->framesRendered()), table->contentOffset().y,
                table->contentSize().height);
    auto web = webScrollScene(clock, bounds);
    bench_timing::printP99Spread("table scroll", times);
    if (web) bench_timing::printP99Spread("web scene, main-thread CPU", web->cpuFrames);
    std::printf("RATIO table_scroll_median_vs_4ms %.3f\n", median / 4.0);
    std::printf("RATIO table_scroll_p99_vs_8ms %.3f\n", p99 / 8.0);
    if (web) {
        std::printf("RATIO table_scroll_web_p99_vs_8ms %.3f\n", web->p99 / 8.0);
        // The main thread's own CPU time: what the frame costs us, without time other processes take.
        std::printf("RATIO table_scroll_web_cpu_p99_vs_8ms %.3f\n", web->cpuP99 / 8.0);
    }
    return 0;
}
