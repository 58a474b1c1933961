// The anchor panels in a 375 × 667 offscreen window at 2×. First the
// information tab with 32 guardians: the guardian row is expanded and
// collapsed 100 times, each toggle laid out again, reloaded and composited;
// each toggle's main-thread time goes into the figures and the 99th
// percentile goes against 8 ms. Then the home page with 8 seated guardians:
// for 5 s at 60 Hz the card flips (a tap every second) while a tilt reading
// comes every 0.2 s (the seats and the anchor turn); each frame's figure is
// the main thread's CPU time since the previous frame, p99 against 8 ms.
#include <ctime>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/QVTableView.h"
#include "app/LiveHouse/Views/LHomePageView.h"
#include "app/LiveHouse/Views/LiveHouseActorInfoView.h"
#include "app/LiveHouse/Views/QVInformationPatronusCell.h"
#include "app/LiveHouse/Views/QVInformationView.h"
#include "app/Room/Guardian/LoyalFansInfoObject.h"
#include "app/Room/Guardian/QVPatronusDetailObj.h"
#include "bench/BenchTiming.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/ui/Motion.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

constexpr int kToggles = 100;
constexpr double kFrameBudgetMs = 8;
constexpr auto kFrame = std::chrono::nanoseconds(16'666'667);

using bench_timing::mainThreadCpuMs;
using bench_timing::percentile;

} // namespace

int main() {
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create({0, 0, 375, 667});
    auto root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
    host->setWindow(window);
    window->makeKeyAndVisible();

    // ---- the information tab with 32 guardians
    auto page = QVInformationView::initWithFrame({0, 200, 375, 467}, false);
    root->view()->addSubview(page);
    std::vector<std::shared_ptr<QVPatronusDetailObj>> guardians;
    for (int i = 0; i < 32; ++i) {
        auto entry = std::make_shared<QVPatronusDetailObj>();
        entry->userId = base::String::make(std::to_string(10401 + i));
        entry->nickName = base::String::make("守护者" + std::to_string(i + 1));
        entry->faceUrl = base::String::make("");
        entry->isOnline = i % 3 != 0;
        entry->isSuper = i % 5 == 0;
        guardians.push_back(entry);
    }
    page->setPatronusArray(guardians);
    host->renderFrame();
    std::vector<double> toggles;
    for (int i = 0; i < kToggles; ++i) {
        auto cell = std::dynamic_pointer_cast<QVInformationPatronusCell>(page->visibleCell(1, 0));
        if (!cell) {
            page->tableView()->scrollToRowAtIndexPath({1, 0}, ui::TableViewScrollPosition::Top, false);
            host->renderFrame();
            cell = std::dynamic_pointer_cast<QVInformationPatronusCell>(page->visibleCell(1, 0));
            if (!cell) break;
        }
        const double start = mainThreadCpuMs();
        cell->toggleShowMore();
        window->layoutTree();
        host->renderFrame();
        toggles.push_back(mainThreadCpuMs() - start);
    }
    page->removeFromSuperview();
    const double toggleP99 = percentile(toggles, 0.99);
    std::printf("information tab toggles (%zu, 32 guardians): p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", toggles.size(),
                percentile(toggles, 0.5), toggleP99, toggles.empty() ? 0 : *std::max_element(toggles.begin(), toggles.end()));

    // ---- the home page's flip and tilt with 8 seated guardians
    auto home = LHomePageView::create();
    root->view()->addSubview(home);
    LiveHouseActorInfoView::FansList fans;
    for (int i = 0; i < 8; ++i) {
        auto fan = std::make_shared<LoyalFansInfoObject>();
        fan->userId = base::String::make(std::to_string(10401 + i));
        fan->nickName = base::String::make("守护者" + std::to_string(i + 1));
        fan->faceUrl = base::String::make("");
        fans.push_back(fan);
    }
    auto header = home->liveHouseActorInfoView();
    header->setSuperfans(fans);
    host->renderFrame();
    std::vector<double> busy;
    double cpu = mainThreadCpuMs();
    auto next = Steady::now() + kFrame;
    const auto end = Steady::now() + 5s;
    int frame = 0;
    while (Steady::now() < end) {
        base::RunLoop::main().runUntil([&] { return Steady::now() >= next; }, next - Steady::now());
        if (frame % 60 == 0) header->flip();
        if (frame % 12 == 0) {
            const double angle = frame * 0.05;
            header->motionHandle(std::cos(angle), std::sin(angle));
        }
        window->layoutTree();
        host->renderFrame();
        const double now = mainThreadCpuMs();
        if (frame > 0) busy.push_back(now - cpu);
        cpu = now;
        ++frame;
        next += kFrame;
        if (Steady::now() > next) next = Steady::now() + kFrame;
    }
    header->stopFlip();
    const double animP99 = percentile(busy, 0.99);
    std::printf("home page flip and tilt (%zu frames, 8 seats): p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", busy.size(),
                percentile(busy, 0.5), animP99, busy.empty() ? 0 : *std::max_element(busy.begin(), busy.end()));
    bench_timing::printP99Spread("information tab toggles", toggles);
    bench_timing::printP99Spread("home page flip and tilt", busy);
    std::printf("RATIO info_toggle_p99_vs_8ms %.3f\n", toggleP99 / kFrameBudgetMs);
    std::printf("RATIO home_anim_p99_vs_8ms %.3f\n", animP99 / kFrameBudgetMs);
    return 0;
}
