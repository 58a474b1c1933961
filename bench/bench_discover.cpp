// Discover against the stand-in over loopback, offscreen (375 × 667 points at
// scale 2). First: from creating QVDiscoverViewController to the first
// composited frame that shows the banner's picture and the first row's
// covers, with the image caches emptied before each of 20 cold loads; the
// median against 300 ms. Then a page of 200 rows (400 anchors, loaded before)
// flung from end to end at 60 Hz on the virtual clock while its covers
// download and decode: main-thread time per frame (the queue's completions,
// layout and compositing), the 99th percentile against 8 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include <unistd.h>

#include "app/BaseUI/QVTableView.h"
#include "app/Discover/DCAnchorCardView.h"
#include "app/Discover/DCAnchorRowCell.h"
#include "app/Discover/DCBannerPageView.h"
#include "app/Discover/DCCategoryPageView.h"
#include "app/Discover/DCCycleBannerView.h"
#include "app/Discover/QVDiscoverViewController.h"
#include "app/Tools/QVWebImageView.h"
#include "bench/BenchTiming.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Window.h"
#include "platform/webimage/DiskCache.h"
#include "platform/webimage/ImageManager.h"
#include "platform/webimage/MemoryCache.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kColdLoads = 20;
constexpr double kFirstRowsBudgetMs = 300;
constexpr double kFrameBudgetMs = 8;
constexpr auto kFrame = std::chrono::microseconds(16667);

void emptyImageCaches() {
    auto& images = webimage::ImageManager::shared();
    images.memoryCache().removeAll();
    images.diskCache().removeAll();
    images.clearFailedURLs();
}

bool coversShown(const QVDiscoverViewController& discover) {
    if (discover.pages().empty() || !discover.bannerView()) return false;
    const auto& banners = discover.bannerView()->pageViews();
    if (banners.size() < 2 || !banners[1]->imageView()->image()) return false;
    const auto& table = discover.pages().front()->tableView();
    for (const auto& cell : table->visibleCells()) {
        auto row = std::dynamic_pointer_cast<DCAnchorRowCell>(cell);
        if (row && row->leftCard()->viewModel()) return row->leftCard()->coverView()->image() && row->rightCard()->coverView()->image();
    }
    return false;
}

using bench_timing::percentile;

}  // namespace

int main() {
    testing_support::StandIn standIn;
    if (!standIn.ok()) {
        std::printf("stand-in did not start: %s\n", standIn.failure().c_str());
        return 1;
    }
    testing_support::StandInSession session(standIn);
    session.signInAs("10101");
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create({0, 0, 375, 667});
    host->setWindow(window);
    window->makeKeyAndVisible();

    // ---- cold loads
    std::vector<double> loads;
    for (int i = 0; i < kColdLoads; ++i) {
        emptyImageCaches();
        const auto start = Clock::now();
        auto discover = std::make_shared<QVDiscoverViewController>();
        window->setRootViewController(ui::NavigationController::create(discover));
        bool shown = false;
        while (!shown && Clock::now() - start < std::chrono::seconds(10)) {
            base::RunLoop::main().runMode(base::RunLoopMode::Default, std::chrono::milliseconds(2), true);
            shown = coversShown(*discover);
            host->renderFrame();
        }
        if (!shown) {
            std::printf("cold load %d: the covers never showed\n", i);
            return 1;
        }
        loads.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        window->setRootViewController(nullptr);
        base::RunLoop::main().runPending();
    }
    const double median = percentile(loads, 0.5);
    std::printf("first rows with covers: median %.1f ms over %d cold loads (min %.1f, max %.1f)\n", median,
                kColdLoads, *std::min_element(loads.begin(), loads.end()), *std::max_element(loads.begin(), loads.end()));

    // ---- 200 rows flung end to end
    base::ScopedVirtualClock clock;
    emptyImageCaches();
    DCCategoryPageView::Handlers none;
    auto page = DCCategoryPageView::create({0, 0, 375, 667}, "bench-400", none);
    window->setRootView(page);
    page->refreshAction();
    const auto loadStart = Clock::now();
    while (page->hasNext() || page->viewModels().empty()) {
        if (Clock::now() - loadStart > std::chrono::seconds(30)) {
            std::printf("the long page never loaded\n");
            return 1;
        }
        base::RunLoop::main().runMode(base::RunLoopMode::Default, std::chrono::milliseconds(5), true);
        if (!page->isRefreshing() && !page->isLoadingMore() && page->hasNext()) page->loadNextPage();
    }
    host->renderFrame();
    const auto& table = page->tableView();
    const double end = table->contentSize().height - table->bounds().height();
    auto send = [&](ui::PointerEvent::Kind kind, double y) {
        ui::PointerEvent event;
        event.kind = kind;
        event.location = {187, y};
        event.timestamp = base::Clock::now();
        window->handlePointerEvent(event);
    };
    std::vector<double> frames;
    int flings = 0;
    bool down = true;  // flinging towards the end first
    for (int frame = 0; frame < 6000 && flings < 4; ++frame) {
        const auto start = Clock::now();
        clock.advance(kFrame);
        const int at = frame % 30;
        const double from = down ? 600 : 100;
        const double step = down ? -40 : 40;
        if (at == 0) send(ui::PointerEvent::Kind::Down, from);
        if (at > 0 && at <= 4) send(ui::PointerEvent::Kind::Move, from + step * at);
        if (at == 5) send(ui::PointerEvent::Kind::Up, from + step * 5);
        base::RunLoop::main().runPending();
        host->renderFrame();
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        const double y = table->contentOffset().y;
        if (down && y >= end - 1) {
            down = false;
            ++flings;
        } else if (!down && y <= 1) {
            down = true;
            ++flings;
        }
    }
    const double p99 = percentile(frames, 0.99);
    std::printf("200 rows flung end to end %d times: %zu frames, median %.2f ms, p99 %.2f ms, max %.2f ms\n", flings,
                frames.size(), percentile(frames, 0.5), p99, *std::max_element(frames.begin(), frames.end()));
    window->setRootView(nullptr);
    bench_timing::printP99Spread("rows flung", frames);
    std::printf("RATIO discover_first_rows_vs_300ms %.3f\n", median / kFirstRowsBudgetMs);
    std::printf("RATIO discover_scroll_p99_vs_8ms %.3f\n", p99 / kFrameBudgetMs);
    return 0;
}
