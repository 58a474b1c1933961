// Navigation transitions: 200 animated pushes and pops of a screen holding a
// 20-row table over the demo's 10,000-row list, in a navigation controller
// in the offscreen window (375 × 667 points at scale 2). Each frame while a
// transition runs is timed on the main thread (the clock step that moves the
// slide, layout, and compositing both screens and the bar); the ratio
// compares the 99th percentile with 8 ms, half the 16.7 ms frame budget.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/BenchTiming.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/toolkit/NavDemo.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTransitions = 200;
constexpr int kPushedRows = 20;
constexpr auto kFrame = std::chrono::nanoseconds(16'666'667);

} // namespace

int main() {
    base::ScopedVirtualClock clock;
    gfx::Rect bounds = ui::Screen::main().bounds();
    for (int i = 0; i < demo::kCoverCount; ++i) demo::coverImage(i);

    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create(bounds);
    auto list = std::make_shared<demo::ListController>([](const std::string&) {});
    auto nav = ui::NavigationController::create(list);
    window->setRootViewController(nav);
    host->setWindow(window);
    window->makeKeyAndVisible();
    host->renderFrame();

    std::vector<double> times;
    int frames = 0;
    auto runTransition = [&] {
        // Frames until the slide has ended and nothing is left to draw.
        for (int i = 0; i < 60 && (nav->isInTransition() || i < 2); ++i) {
            auto start = Clock::now();
            clock.advance(kFrame);
            host->renderFrame();
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            ++frames;
        }
    };
    auto pushed = std::make_shared<demo::ShortListController>(kPushedRows);
    pushed->setTitle("短列表");
    for (int i = 0; i < kTransitions / 2; ++i) {
        nav->pushViewController(pushed, true);
        runTransition();
        nav->popViewController(true);
        runTransition();
    }

    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted[sorted.size() / 2];
    double p99 = sorted[std::min(sorted.size() - 1, std::size_t(double(sorted.size()) * 0.99))];
    std::printf("navigation: %d transitions, %d frames, median %.2f ms, p99 %.2f ms, max %.2f ms\n", kTransitions, frames,
                median, p99, sorted.back());
    std::printf("frames drawn: %llu; stack at the end: %zu\n",
                static_cast<unsigned long long>(host->compositor()->framesRendered()), nav->viewControllers().size());
    bench_timing::printP99Spread("navigation", times);
    std::printf("RATIO nav_transition_p99_vs_8ms %.3f\n", p99 / 8.0);
    return 0;
}
